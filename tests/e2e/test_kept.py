"""The real program under Wine keeps what it could not show: a fax that another program held,
sharing nothing, while "Anzeigen" was answered is offered again once it is let go, and opened
once; a fax in the second the program recorded, the program ended right after that pass, is
offered after the restart."""
import os
import subprocess
import time
import unittest

from wine import ShellCase, put_file, settings_bytes, wait_for

NOW = int(time.time())


class KeptCase(ShellCase):
    def write_settings(self, last_time, check_time):
        with open(os.path.join(self.dir, "Velkaron.vlk"), "wb") as file:
            file.write(settings_bytes(self.folder, last_time, check_time))

    def hold(self, path, mode):
        holder = subprocess.Popen(["wine", self.helper("HoldOpen.exe"), "Z:" + path.replace("/", "\\"), mode],
                                  env=self.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.addCleanup(self._stop, holder)
        self.assertEqual(holder.stdout.readline().strip(), "held")
        return holder


class HeldWhileAnswered(KeptCase):
    def test_is_offered_again_once_let_go_and_opened_once(self):
        self.write_settings(NOW - 500, 5)
        self.start(self.exe)
        self.assertIsNone(self.prompt(timeout=3))
        fax = put_file(os.path.join(self.faxes, "fax0001.tif"), NOW - 100)
        window = self.prompt(timeout=20)
        self.assertIsNotNone(window, "no prompt within 20 s")
        holder = self.hold(fax, "exclusive")
        self.press(window, "Return")
        self.assertTrue(wait_for(lambda: not self.is_visible(window)), "the prompt stayed")
        time.sleep(3)
        self.assertEqual(self.opened(), [], "opened while held")
        holder.stdin.write("done\n")
        holder.stdin.flush()
        self.assertEqual(holder.wait(timeout=30), 0)
        self.assertIsNotNone(self.prompt(timeout=20), "not offered again after it was let go")
        self.answer("Return")
        self.assertEqual(self.wait_opened(1), [self.folder + "fax0001.tif"])
        self.assertIsNone(self.prompt(timeout=8), "offered once more")
        self.assertEqual(self.opened(), [self.folder + "fax0001.tif"])


class StoppedRightAfterThePass(KeptCase):
    """The pass that meets an entry stamped in its own second keeps that second open in the
    settings file: a fax stamped in it, as one that came right after the pass, is newer than the
    record after a restart. A sub-folder is what counts in its own second (no writer is looked
    for); it is stamped a few seconds ahead, so that the pass of that second is the one that
    counts it, and each pass comes a second after the last (CheckTime 1)."""

    def put_folder(self, name, stamp):
        staged = os.path.join(self.faxes, "." + name)
        os.mkdir(staged)
        os.utime(staged, (stamp, stamp))
        os.rename(staged, os.path.join(self.faxes, name))
        return os.path.join(self.faxes, name)

    def pass_in_its_own_second(self, process, attempt):
        """Kills the program right after a pass recorded in the second that it counted a folder
        stamped in; the folder and that second, or None where no pass came in that second."""
        second = int(time.time()) + 5
        folder = self.put_folder("Scans%d" % attempt, second)
        self.answer("Escape")  # stamped ahead: offered at once, not counted until the clock is there
        before = self.settings()
        changed = wait_for(lambda: self.settings() != before and int(time.time()), 15, 0.002)
        if changed == second:
            process.kill()
            process.communicate()
            return folder, second
        return None

    def test_a_fax_stamped_in_that_second_is_offered_after_the_restart(self):
        self.write_settings(NOW - 500, 1)
        process = self.start(self.exe)
        self.assertIsNone(self.prompt(timeout=3))
        for attempt in range(1, 6):
            killed = self.pass_in_its_own_second(process, attempt)
            if killed:
                break
        self.assertIsNotNone(killed, "no pass came in the second of the folder's stamp")
        folder, second = killed
        self.assertEqual(self.settings(), settings_bytes(self.folder, second - 1, 1))
        os.rmdir(folder)
        put_file(os.path.join(self.faxes, "fax0001.tif"), second)
        self.start(self.exe)
        self.assertIsNotNone(self.prompt(timeout=20), "the fax of the recorded second was not offered")
        self.answer("Return")
        self.assertEqual(self.wait_opened(1), [self.folder + "fax0001.tif"])


if __name__ == "__main__":
    unittest.main()
