"""The real program under Wine against someone who can write to the fax folder: entries swapped
while the prompt waits, names the shell sees otherwise than they look, programs by content and by
what is installed, time stamps ahead of the clock, and the program's own files in the folder."""
import os
import shutil
import subprocess
import time
import unittest

from wine import ShellCase, put_file, settings_bytes, wait_for, windows_path

NOW = int(time.time())
IN_2040 = 2208988800  # 2040-01-01, beyond 32 bits


class SettingsModeCase(ShellCase):
    def write_settings(self, last_time, folder=None, check_time=1, path=None):
        with open(path or os.path.join(self.dir, "Velkaron.vlk"), "wb") as file:
            file.write(settings_bytes(folder or self.folder, last_time, check_time))

    def put_program(self, path, stamp):
        """A program that leaves <name>.log beside itself when it runs."""
        shutil.copy(self.helper("Recorder.exe"), path)
        os.utime(path, (stamp, stamp))

    def assert_never_runs(self, log):
        self.assertFalse(wait_for(lambda: os.path.exists(log), timeout=3), "the program ran")


class EntrySwappedWhileThePromptWaits(SettingsModeCase):
    def test_a_program_put_beside_a_file_without_type_is_never_run(self):
        # RECHNUNG sorts between FAX.TIF and ZZ.TIF: zz.tif's launch comes after any of Rechnung's.
        put_file(os.path.join(self.faxes, "fax.tif"), NOW - 100)
        put_file(os.path.join(self.faxes, "Rechnung"), NOW - 100, b"MZ")
        put_file(os.path.join(self.faxes, "zz.tif"), NOW - 100)
        self.write_settings(NOW - 500)
        self.start(self.exe)
        window = self.prompt()
        self.assertIsNotNone(window, "the prompt did not appear")
        os.remove(os.path.join(self.faxes, "Rechnung"))
        self.put_program(os.path.join(self.faxes, "Rechnung.exe"), NOW - 100)
        self.press(window, "Return")
        self.assertEqual(self.wait_opened(2), [self.folder + "fax.tif", self.folder + "zz.tif"])
        self.assert_never_runs(os.path.join(self.faxes, "Rechnung.log"))

    def test_a_folder_replaced_by_a_program_of_its_name_is_never_run(self):
        folder = os.path.join(self.faxes, "Lieferschein.pdf.exe")
        os.mkdir(folder)
        os.utime(folder, (NOW - 100, NOW - 100))
        put_file(os.path.join(self.faxes, "zz.tif"), NOW - 100)
        self.write_settings(NOW - 500)
        self.start(self.exe)
        window = self.prompt()
        self.assertIsNotNone(window, "the prompt did not appear")
        os.rmdir(folder)
        self.put_program(folder, NOW - 100)
        self.press(window, "Return")
        self.assertEqual(self.wait_opened(1), [self.folder + "zz.tif"])
        self.assert_never_runs(os.path.join(self.faxes, "Lieferschein.pdf.log"))


class WhatTheShellIsHanded(SettingsModeCase):
    def setUp(self):
        super().setUp()
        # Wine reads Linux names by the locale's character set, and takes code page 1252 from it:
        # a name ending in Ł is handed to the shell as its short name.
        self.env = {key: value for key, value in self.env.items() if not key.startswith("LC_")}
        self.env["LANG"] = "C.UTF-8"

    def program_outside(self, name):
        """A program outside the fax folder, and the log it leaves when it runs."""
        path = os.path.join(self.dir, name.split(".")[0], name)
        os.makedirs(os.path.dirname(path))
        shutil.copy(self.helper("Recorder.exe"), path)
        return path, os.path.splitext(path)[0] + ".log"

    def logs_in_faxes(self):
        return [name for name in os.listdir(self.faxes) if name.endswith(".log")]

    def test_only_the_fax_is_opened_and_nothing_runs(self):
        put_file(os.path.join(self.faxes, "fax.tif"), NOW - 100)
        self.put_program(os.path.join(self.faxes, "Rechnung.exeŁ"), NOW - 100)
        self.put_program(os.path.join(self.faxes, "Lieferung.xyz"), NOW - 100)
        target, target_log = self.program_outside("Ziel.exe")
        subprocess.run(["wine", self.helper("MakeShortcut.exe"), windows_path(os.path.join(self.faxes, "Paket.lnkŁ")),
                        windows_path(target)], env=self.env, check=True)
        os.utime(os.path.join(self.faxes, "Paket.lnkŁ"), (NOW - 100, NOW - 100))
        # A type that opens with an interpreter once one is installed.
        python, python_log = self.program_outside("python.exe")
        self.reg("add", r"HKCR\.skript", "/ve", "/d", "skriptfile", "/f")
        self.reg("add", r"HKCR\skriptfile\shell\open\command", "/ve", "/d", f'"{windows_path(python)}" "%1"', "/f")
        put_file(os.path.join(self.faxes, "Auftrag.skript"), NOW - 100, b"print('lauf')\n")
        self.write_settings(NOW - 500)
        self.start(self.exe)
        self.answer("Return")
        self.assertEqual(self.wait_opened(1), [self.folder + "fax.tif"])
        def ran():
            return self.logs_in_faxes() + [os.path.basename(log) for log in (target_log, python_log)
                                           if os.path.exists(log)]
        self.assertEqual(wait_for(ran, timeout=5), [], "these programs ran")
        self.assertEqual(self.opened(), [self.folder + "fax.tif"])
        expected = settings_bytes(self.folder, NOW - 100, 1)
        self.assertEqual(self.wait_settings(expected), expected)


class StampsAheadOfTheClock(SettingsModeCase):
    def test_a_program_stamped_hours_ahead_holds_back_no_fax(self):
        self.put_program(os.path.join(self.faxes, "setup.exe"), int(time.time()) + 23 * 3600)
        self.write_settings(int(time.time()) - 60)
        self.start(self.exe)
        self.assertIsNone(self.prompt(timeout=4), "the program was offered")
        stamp = int(time.time())
        put_file(os.path.join(self.faxes, "fax.tif"), stamp)
        self.answer("Return")
        self.assertEqual(self.wait_opened(1), [self.folder + "fax.tif"])
        expected = settings_bytes(self.folder, stamp, 1)
        self.assertEqual(self.wait_settings(expected), expected)

    def test_an_entry_a_day_and_ten_seconds_ahead_is_offered_once_and_a_later_fax_still_is(self):
        put_file(os.path.join(self.faxes, "zukunft.tif"), int(time.time()) + 86410)
        self.write_settings(int(time.time()) - 60)
        self.start(self.exe)
        self.answer("Return")
        self.assertEqual(self.wait_opened(1), [self.folder + "zukunft.tif"])
        self.assertIsNone(self.prompt(timeout=12), "the entry stamped ahead was offered again")
        stamp = int(time.time())
        put_file(os.path.join(self.faxes, "fax0002.tif"), stamp)
        self.answer("Return")
        self.assertEqual(self.wait_opened(2)[1:], [self.folder + "fax0002.tif"])
        expected = settings_bytes(self.folder, stamp, 1)
        self.assertEqual(self.wait_settings(expected), expected)

    def test_a_fax_stamped_2040_and_one_beside_it_are_offered_once_and_a_later_fax_still_is(self):
        put_file(os.path.join(self.faxes, "fax0001.tif"), NOW - 100)
        put_file(os.path.join(self.faxes, "zukunft.tif"), IN_2040)
        self.write_settings(NOW - 500)
        self.start(self.exe)
        self.answer("Return")
        self.assertEqual(self.wait_opened(2), [self.folder + "fax0001.tif", self.folder + "zukunft.tif"])
        expected = settings_bytes(self.folder, NOW - 100, 1)
        self.assertEqual(self.wait_settings(expected), expected)
        self.assertIsNone(self.prompt(timeout=4), "the entry stamped 2040 was offered again")

        put_file(os.path.join(self.faxes, "fax0002.tif"), NOW - 50)
        self.answer("Return")
        self.assertEqual(self.wait_opened(3)[2:], [self.folder + "fax0002.tif"])
        expected = settings_bytes(self.folder, NOW - 50, 1)
        self.assertEqual(self.wait_settings(expected), expected)


class ProgramInTheWatchedFolder(SettingsModeCase):
    CASES = [  # how the settings file spells the folder it lies in
        ("as it is", lambda folder: folder),
        ("with a dot step", lambda folder: folder + ".\\"),
    ]

    def test_one_fax_one_prompt_then_quiet(self):
        exe = self.copy_program(self.faxes)
        os.utime(exe, (NOW - 1000, NOW - 1000))
        settings = os.path.join(self.faxes, "Velkaron.vlk")
        for name, spelling in self.CASES:
            with self.subTest(folder=name):
                self._end_wine()
                for entry in os.listdir(self.faxes):
                    if entry.endswith(".tif"):
                        os.remove(os.path.join(self.faxes, entry))
                dir_ = spelling(self.folder)
                self.write_settings(NOW - 500, folder=dir_, path=settings)
                put_file(os.path.join(self.faxes, f"fax-{len(name)}.tif"), NOW - 100)
                opened_before = len(self.opened())
                self.start(exe, cwd=self.faxes)
                self.answer("Return")
                # Wine's shell hands the viewer the path without the dot step.
                self.assertEqual(self.wait_opened(opened_before + 1)[opened_before:],
                                 [self.folder + f"fax-{len(name)}.tif"])
                expected = settings_bytes(dir_, NOW - 100, 1)
                self.assertEqual(wait_for(lambda: self.read(settings) == expected), True)
                self.assertIsNone(self.prompt(timeout=5), "the settings file was offered as a fax")
                self.assertEqual([n for n in os.listdir(self.faxes) if n.endswith(".tmp")], [])

    @staticmethod
    def read(path):
        with open(path, "rb") as file:
            return file.read()


if __name__ == "__main__":
    unittest.main()
