"""Start-up of the real program: the two modes and the end without a settings file."""
import os
import unittest

from wine import WineCase, wait_for, windows_path


class StartUp(WineCase):
    def test_settings_mode_without_settings_file_ends_with_exit_code_1_and_no_window(self):
        process = self.start(self.exe)
        windows_seen = []
        code = wait_for(lambda: windows_seen.extend(self.visible_windows()) or process.poll() is not None)
        self.assertTrue(code, "the program did not end")
        self.assertEqual(process.returncode, 1)
        self.assertEqual(windows_seen, [])
        self.assertFalse(os.path.exists(os.path.join(self.dir, "Velkaron.vlk")))

    def test_one_folder_argument_keeps_running(self):
        faxes = os.path.join(self.dir, "Faxe")
        os.mkdir(faxes)
        process = self.start(self.exe, windows_path(faxes) + "\\")
        self.assertIsNone(wait_for(lambda: process.poll(), timeout=5))
        self.assertIsNone(process.poll(), "the program ended")

    def test_settings_file_beside_the_program_is_read_and_kept(self):
        settings = os.path.join(self.dir, "Velkaron.vlk")
        with open(settings, "wb") as file:
            file.write(b"<Dir>Z:\\nowhere\\</Dir>\r\n<CheckTime>1</CheckTime>\r\n")
        process = self.start(self.exe, "zwei", "Argumente")
        self.assertIsNone(wait_for(lambda: process.poll(), timeout=5))
        self.assertIsNone(process.poll(), "the program ended")
        with open(settings, "rb") as file:
            self.assertEqual(file.read(), b"<Dir>Z:\\nowhere\\</Dir>\r\n<CheckTime>1</CheckTime>\r\n")


if __name__ == "__main__":
    unittest.main()
