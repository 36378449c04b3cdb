"""The real program under Wine against someone who can write to the fax folder: entries swapped
while the prompt waits, names the shell sees otherwise than they look, programs by content and by
what is installed, time stamps ahead of the clock, and the program's own files in the folder."""
import os
import pwd
import shutil
import stat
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
        # A type that opens with an interpreter once one is installed.
        python, python_log = self.program_outside("python.exe")
        self.set_classes({".skript": "skriptfile", r"skriptfile\shell\open\command": self.command(python)})
        subprocess.run(["wine", self.helper("MakeShortcut.exe"), windows_path(os.path.join(self.faxes, "Paket.lnkŁ")),
                        windows_path(target)], env=self.env, check=True)
        os.utime(os.path.join(self.faxes, "Paket.lnkŁ"), (NOW - 100, NOW - 100))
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


# A Linux program that leaves the file that MARKER names when it runs.
MARKER_PROGRAM = r"""
#include <stdio.h>
int main(void) { FILE* f = fopen(MARKER, "w"); return f ? fclose(f) : 1; }
"""


def executable(path):
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)
    return path


class WhatTheShellRuns(SettingsModeCase):
    """Wine's shell runs every file with the Unix execute bit that it is handed by its path alone,
    whatever its type, and expands environment variables in that path."""

    def script(self, path, marker):
        with open(path, "w") as file:
            file.write(f"#!/bin/sh\ntouch '{marker}'\n")
        os.utime(path, (NOW - 100, NOW - 100))
        return executable(path)

    def elf(self, path, marker):
        source = os.path.join(self.dir, "marker.c")
        with open(source, "w") as file:
            file.write(MARKER_PROGRAM)
        subprocess.run(["cc", f'-DMARKER="{marker}"', "-o", path, source], check=True)
        os.utime(path, (NOW - 100, NOW - 100))
        return executable(path)

    def test_no_executable_runs_whatever_its_type_and_the_fax_beside_them_opens(self):
        ran = os.path.join(self.dir, "ran")
        os.mkdir(ran)
        put_file(os.path.join(self.faxes, "fax.tif"), NOW - 100)
        self.script(os.path.join(self.faxes, "fax0002.tif"), os.path.join(ran, "fax0002.tif"))
        self.script(os.path.join(self.faxes, "Lieferung.xyz"), os.path.join(ran, "Lieferung.xyz"))
        self.elf(os.path.join(self.faxes, "Paket.dat"), os.path.join(ran, "Paket.dat"))
        program = self.elf(os.path.join(self.dir, "programm"), os.path.join(ran, "Scan.tif"))
        os.symlink(program, os.path.join(self.faxes, "Scan.tif"))
        os.utime(os.path.join(self.faxes, "Scan.tif"), (NOW - 100, NOW - 100))
        self.write_settings(NOW - 500)
        self.start(self.exe)
        self.answer("Return")
        # The script and the link under a fax's type go to its viewer, which runs nothing.
        expected = [self.folder + name for name in ("fax.tif", "fax0002.tif", "Scan.tif")]
        self.assertEqual(self.wait_opened(3), expected)
        self.assertEqual(wait_for(lambda: os.listdir(ran), timeout=5), [], "these ran")
        self.assertEqual(self.opened(), expected)

    def test_names_with_percent_signs_are_opened_as_they_are(self):
        # An old program named after the user, beside a new fax whose name names the user.
        user = pwd.getpwuid(os.getuid()).pw_name
        old = os.path.join(self.faxes, user + ".tif")
        self.put_program(old, NOW - 1000)
        executable(old)
        put_file(os.path.join(self.faxes, "%USERNAME%.tif"), NOW - 100)
        put_file(os.path.join(self.faxes, "%WINDIR%.tif"), NOW - 100)
        self.write_settings(NOW - 500)
        self.start(self.exe)
        self.answer("Return")
        expected = [self.folder + "%USERNAME%.tif", self.folder + "%WINDIR%.tif"]
        self.assertEqual(self.wait_opened(2), expected)
        self.assert_never_runs(os.path.join(self.faxes, user + ".log"))
        self.assertEqual(self.opened(), expected)


class FoldersOpenedByTheRecorder(SettingsModeCase):
    def setUp(self):
        super().setUp()
        # The shell's class of folders opens with the recorder too, as tools/run's prefix has it.
        self.set_classes({r"Folder\shell\open\command": self.command(self.recorder)},
                         deleted=[r"Folder\shell\open\ddeexec"])

    def put_folder(self, name, holding=()):
        path = os.path.join(self.faxes, name)
        os.mkdir(path)
        for inside in holding:
            with open(os.path.join(path, inside), "w") as file:
                file.write("[.ShellClassInfo]\nCLSID2={21EC2020-3AEA-1069-A2DD-08002B30309D}\n")
        os.utime(path, (NOW - 100, NOW - 100))


class ShellObjects(FoldersOpenedByTheRecorder):
    def test_a_folder_named_after_a_class_or_holding_a_desktop_ini_is_never_opened(self):
        put_file(os.path.join(self.faxes, "fax.tif"), NOW - 100)
        self.put_folder("Akten.{21EC2020-3AEA-1069-A2DD-08002B30309D}")
        self.put_folder("Ablage", ["Desktop.ini"])
        self.put_folder("Post", ["desktop.ini.txt"])
        self.write_settings(NOW - 500)
        self.start(self.exe)
        self.answer("Return")
        expected = [self.folder + "fax.tif", self.folder + "Post\\"]
        self.assertEqual(self.wait_opened(2), expected)
        self.assertIsNone(wait_for(lambda: len(self.opened()) > 2 or None, timeout=5), "a shell object was opened")


class ManyFilesInOneAnswer(FoldersOpenedByTheRecorder):
    def test_three_hundred_files_open_ten_viewers_and_then_the_folder(self):
        names = [f"fax{number:03}.tif" for number in range(300)]
        for name in names:
            put_file(os.path.join(self.faxes, name), NOW - 100)
        self.write_settings(NOW - 500)
        self.start(self.exe)
        self.answer("Return")
        expected = [self.folder + name for name in names[:10]] + [self.folder]
        self.assertEqual(self.wait_opened(11), expected)
        self.assertIsNone(wait_for(lambda: len(self.opened()) > 11 or None, timeout=5), "more were opened")
        settings = settings_bytes(self.folder, NOW - 100, 1)
        self.assertEqual(self.wait_settings(settings), settings)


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
