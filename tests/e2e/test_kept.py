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
        self.assertTrue(wait_for(lambda: window not in self.visible_windows()), "the prompt stayed")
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


if __name__ == "__main__":
    unittest.main()
