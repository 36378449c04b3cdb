"""The real program under Wine, woken by the folder's own changes: the prompt within seconds of a
fax however long CheckTime is, never on a fax still being written, and still after the folder was
renamed away and back."""
import os
import subprocess
import threading
import time
import unittest

from wine import ShellCase, put_file, settings_bytes, wait_for

NOW = int(time.time())
HOUR = 3600


class WokenCase(ShellCase):
    def start_watching(self, check_time=HOUR):
        with open(os.path.join(self.dir, "Velkaron.vlk"), "wb") as file:
            file.write(settings_bytes(self.folder, NOW - 500, check_time))
        process = self.start(self.exe)
        # The first pass finds the folder empty and waits on its notification.
        self.assertIsNone(self.prompt(timeout=3))
        return process

    def hold_open_for_writing(self, path):
        """Another Wine process that writes the file in place and holds it until released."""
        holder = subprocess.Popen(["wine", self.helper("HoldOpen.exe"), "Z:" + path.replace("/", "\\"), "writing"],
                                  env=self.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.addCleanup(self._stop, holder)
        self.assertEqual(holder.stdout.readline().strip(), "held")
        return holder


class WokenByTheFolder(WokenCase):
    def test_with_an_hour_between_passes_a_new_fax_raises_the_prompt_within_20_seconds(self):
        self.start_watching()
        put_file(os.path.join(self.faxes, "fax0001.tif"), NOW - 100)
        self.assertIsNotNone(self.prompt(timeout=20), "no prompt within 20 s")
        self.answer("Return")
        self.assertEqual(self.wait_opened(1), [self.folder + "fax0001.tif"])
        expected = settings_bytes(self.folder, NOW - 100, HOUR)
        self.assertEqual(self.wait_settings(expected), expected)

    def test_the_folder_renamed_away_and_back_is_still_watched(self):
        self.start_watching()
        away = self.faxes + ".weg"
        os.rename(self.faxes, away)
        time.sleep(1)  # the folder stays away for a moment, as a user's rename would
        os.rename(away, self.faxes)
        put_file(os.path.join(self.faxes, "fax0001.tif"), NOW - 100)
        self.assertIsNotNone(self.prompt(timeout=20), "no prompt within 20 s")
        self.answer("Return")
        self.assertEqual(self.wait_opened(1), [self.folder + "fax0001.tif"])


class FaxStillBeingWritten(WokenCase):
    def test_no_prompt_while_held_the_complete_one_is_offered_and_the_finished_one_once(self):
        self.start_watching()
        held_path = os.path.join(self.faxes, "fax0001.tif")
        holder = self.hold_open_for_writing(held_path)
        put_file(os.path.join(self.faxes, "fax0002.tif"), NOW - 100)
        self.answer("Return")
        self.assertEqual(self.wait_opened(1), [self.folder + "fax0002.tif"])
        self.assertIsNone(self.prompt(timeout=5), "a prompt for the fax still being written")

        holder.stdin.write("done\n")
        holder.stdin.flush()
        self.assertEqual(holder.wait(timeout=30), 0)
        with open(held_path, "ab") as file:  # the writer's last page
            file.write(b"page 2")
        self.answer("Return")
        self.assertEqual(self.wait_opened(2), [self.folder + "fax0002.tif", self.folder + "fax0001.tif"])
        self.assertIsNone(self.prompt(timeout=5), "the finished fax was offered again")
        self.assertEqual(self.opened(), [self.folder + "fax0002.tif", self.folder + "fax0001.tif"])


class FaxWrittenWithoutASharingMode(WokenCase):
    """A Unix process appends to the fax, as a fax server on Linux writing into a Samba share
    does: nothing holds the file, so only seeing it at rest tells that it is complete."""

    def append_slowly(self, path, steps=50, every=0.2):
        def write():
            for _ in range(steps):
                with open(path, "ab") as file:
                    file.write(b"x")
                time.sleep(every)
            self.writer_done = time.monotonic()
        self.writer_done = None
        writer = threading.Thread(target=write)
        writer.start()
        self.addCleanup(writer.join)
        return writer

    def test_no_prompt_until_it_is_finished_then_one_and_the_complete_fax_beside_it_meanwhile(self):
        self.start_watching()
        growing = os.path.join(self.faxes, "fax0001.tif")
        writer = self.append_slowly(growing)
        time.sleep(1)
        put_file(os.path.join(self.faxes, "fax0002.tif"), NOW - 100)
        self.answer("Return")
        self.assertEqual(self.wait_opened(1), [self.folder + "fax0002.tif"])
        self.assertIsNone(self.writer_done, "the complete fax waited for the writer")

        window = self.prompt()
        self.assertIsNotNone(window, "no prompt for the finished fax")
        self.assertIsNotNone(self.writer_done, "a prompt while the fax was still being written")
        writer.join()
        self.press(window, "Return")
        self.assertEqual(self.wait_opened(2), [self.folder + "fax0002.tif", self.folder + "fax0001.tif"])
        self.assertIsNone(self.prompt(timeout=5), "the finished fax was offered again")
        self.assertEqual(os.path.getsize(growing), 50)


if __name__ == "__main__":
    unittest.main()
