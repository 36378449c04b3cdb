"""Start-up of the real program: the two modes and the end without a settings file."""
import os
import time
import unittest

from wine import ShellCase, WineCase, put_file, settings_bytes, wait_for, windows_path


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
        # Started in an empty folder, so that only the settings file's Dir has a fax to offer.
        faxes = os.path.join(self.dir, "Faxe")
        os.mkdir(faxes)
        put_file(os.path.join(faxes, "fax0001.tif"), int(time.time()) - 100)
        empty = os.path.join(self.dir, "leer")
        os.mkdir(empty)
        settings = os.path.join(self.dir, "Velkaron.vlk")
        content = f"<Dir>{windows_path(faxes)}\\</Dir>\r\n<CheckTime>1</CheckTime>\r\n".encode()
        with open(settings, "wb") as file:
            file.write(content)
        process = self.start(self.exe, "zwei", "Argumente", cwd=empty)
        self.assertIsNotNone(self.prompt(), "the fax in the settings file's Dir raised no prompt")
        self.assertIsNone(process.poll(), "the program ended")
        with open(settings, "rb") as file:
            self.assertEqual(file.read(), content)


class FolderModeAtSetUp(ShellCase):
    """The set-up starts the program once with the folder, so that the autostart without argument
    finds it in the settings file."""

    def settings_file(self):
        return os.path.join(self.dir, "Velkaron.vlk")

    def test_an_empty_folder_is_recorded_and_a_start_without_argument_watches_it(self):
        self.start(self.exe, self.folder)
        expected = settings_bytes(self.folder, 0, 30)
        self.assertEqual(self.wait_settings(expected), expected)
        self._end_wine()
        self.start(self.exe)
        put_file(os.path.join(self.faxes, "fax.tif"), int(time.time()) - 10)
        self.answer("Return")
        self.assertEqual(self.wait_opened(1), [self.folder + "fax.tif"])

    def test_a_folder_that_cannot_be_listed_writes_nothing(self):
        process = self.start(self.exe, self.folder + "fehlt\\")
        self.assertFalse(wait_for(lambda: os.path.exists(self.settings_file()), timeout=5))
        self.assertIsNone(process.poll(), "the program ended")


class DoubleByteFolder(ShellCase):
    """Under a Japanese code page (932) the folder name "Faxeソ" ends in the bytes 0x83 0x5C:
    the trail byte of ソ is the backslash's, and it must not be taken for one."""
    locale = "ja_JP.UTF-8"

    def test_a_folder_ending_in_a_double_byte_character_is_watched(self):
        faxes = os.path.join(self.dir, "Faxeソ")
        os.mkdir(faxes)
        put_file(os.path.join(faxes, "fax0001.tif"), int(time.time()) - 100)
        folder = windows_path(faxes) + "\\"
        # The folder itself, and a file in it whose name also ends in ソ, so that the last byte
        # 0x5C of the argument is a trail byte and the folder part ends before it.
        for argument in (folder, folder + "ソ.tif"):
            with self.subTest(argument=argument):
                opened_before = len(self.opened(encoding="cp932"))
                process = self.start(self.exe, argument)
                self.answer("Return")
                opened = self.wait_opened(opened_before + 1, encoding="cp932")
                self.assertEqual(opened[opened_before:], [folder + "fax0001.tif"])
                process.kill()
                process.wait()


if __name__ == "__main__":
    unittest.main()
