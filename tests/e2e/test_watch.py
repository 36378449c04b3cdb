"""The watch loop of the real program under Wine: real files, a real file association whose
handler records what it was asked to open, and the prompt answered with keys."""
import os
import shutil
import time
import unittest

from wine import ShellCase, put_file, settings_bytes

NOW = int(time.time())


class FolderMode(ShellCase):
    def test_enter_opens_every_new_fax_in_listing_order_and_records_the_newest(self):
        put_file(os.path.join(self.faxes, "fax0002.tif"), NOW - 50)
        put_file(os.path.join(self.faxes, "fax0001.tif"), NOW - 100)
        put_file(os.path.join(self.faxes, ".notes"), NOW + 100)
        self.start(self.exe, self.folder)
        self.answer("Return")
        self.assertEqual(self.wait_opened(2), [self.folder + "fax0001.tif", self.folder + "fax0002.tif"])
        expected = settings_bytes(self.folder, NOW - 50, 30)
        self.assertEqual(self.wait_settings(expected), expected)

    def test_a_dropped_program_is_never_run(self):
        # Wine lists by upper-cased name, so the dropped program would be started before the
        # viewer is asked for Scan0001.tif. Both are the recorder: once the viewer has logged
        # Scan0001.tif, the dropped program would have logged too.
        put_file(os.path.join(self.faxes, "fax0001.tif"), NOW - 100)
        dropped = os.path.join(self.faxes, "Rechnung.pdf.exe")
        shutil.copy(self.helper("Recorder.exe"), dropped)
        os.utime(dropped, (NOW - 10, NOW - 10))
        put_file(os.path.join(self.faxes, "Scan0001.tif"), NOW - 50)
        self.start(self.exe, self.folder)
        self.answer("Return")
        self.assertEqual(self.wait_opened(2), [self.folder + "fax0001.tif", self.folder + "Scan0001.tif"])
        # On a loaded machine the program may not yet be known to be at rest at the pass that
        # opens: LastTime passes it at the latest with the pass that CheckTime brings.
        expected = settings_bytes(self.folder, NOW - 10, 30)
        self.assertEqual(self.wait_settings(expected, timeout=45.0), expected)
        self.assertFalse(os.path.exists(os.path.join(self.faxes, "Rechnung.pdf.log")), "the dropped program ran")


class SettingsMode(ShellCase):
    def write_settings(self, last_time):
        with open(os.path.join(self.dir, "Velkaron.vlk"), "wb") as file:
            file.write(b"<?xml version=\"1.0\"?>\r\n <Velkaron>\r\n"
                       + f"  <Dir>{self.folder}</Dir>\r\n".encode()
                       + f"  <LastTime>{last_time}</LastTime>\r\n".encode()
                       + b"  <CheckTime>1</CheckTime>\r\n </Velkaron>\r\n")

    def test_each_pass_asks_once_for_its_new_faxes_and_never_twice_for_the_same(self):
        put_file(os.path.join(self.faxes, "alt.tif"), NOW - 1000)
        put_file(os.path.join(self.faxes, "fax0001.tif"), NOW - 100)
        self.write_settings(NOW - 500)
        self.start(self.exe)

        self.answer("Escape")
        expected = settings_bytes(self.folder, NOW - 100, 1)
        self.assertEqual(self.wait_settings(expected), expected)
        self.assertIsNone(self.prompt(timeout=4), "the same fax was offered again")

        put_file(os.path.join(self.faxes, "fax0002.tif"), NOW - 50)
        self.answer("alt+F4")
        expected = settings_bytes(self.folder, NOW - 50, 1)
        self.assertEqual(self.wait_settings(expected), expected)

        put_file(os.path.join(self.faxes, "fax0003.tif"), NOW - 10)
        put_file(os.path.join(self.faxes, "fax0004.tif"), NOW - 5)
        self.answer("Return")
        self.assertEqual(self.wait_opened(2), [self.folder + "fax0003.tif", self.folder + "fax0004.tif"])
        self.assertIsNone(self.prompt(timeout=4), "the same faxes were offered again")
        self.assertEqual(self.opened(), [self.folder + "fax0003.tif", self.folder + "fax0004.tif"])
        self.assertEqual(self.settings(), settings_bytes(self.folder, NOW - 5, 1))


if __name__ == "__main__":
    unittest.main()
