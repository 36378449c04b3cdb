"""Start-up of the real program: the two modes and the end without a settings file."""
import os
import signal
import subprocess
import time
import unittest

from wine import (PROMPT_TITLE_PATTERN, ShellCase, WineCase, put_file, settings_bytes, start_display, wait_for,
                  windows_path)


class CaseDisplay(unittest.TestCase):
    """A case's display keeps what its last client left on it. A display that reset once its last
    client had gone would refuse a client that connected meanwhile, such as the explorer.exe of a
    Wine start beside the case's own xdotool calls, and the program would show no window."""

    def test_what_a_client_set_is_still_there_after_it_went(self):
        env = dict(os.environ, DISPLAY=start_display(self))
        subprocess.run(["xprop", "-root", "-f", "VELKARON_MARK", "8s", "-set", "VELKARON_MARK", "left"], env=env,
                       check=True)
        shown = subprocess.run(["xprop", "-root", "VELKARON_MARK"], env=env, capture_output=True, text=True)
        self.assertEqual(shown.stdout.strip(), 'VELKARON_MARK(STRING) = "left"', shown.stderr)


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


class SecondStart(ShellCase):
    """A second start on the folder already watched takes over: the first ends once its pass has
    recorded what it offered, and the second goes on from that record. A start on another folder
    watches beside it."""

    def prompts(self):
        return self.xdotool("search", "--onlyvisible", "--name", PROMPT_TITLE_PATTERN)

    def answer_the_only_prompt(self):
        self.assertIsNotNone(self.prompt(), "the prompt did not appear")
        self.assertEqual(len(self.prompts()), 1, "more than one prompt for the same faxes")
        self.answer("Return")
        self.assertIsNone(self.prompt(timeout=5), "a second prompt for the same faxes")

    @staticmethod
    def processes_running(program):
        """The Unix processes that run program, a file of this case's own: a 64-bit program runs
        in a process apart from the one that started it."""
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as file:
                    command = file.read().split(b"\0")
            except OSError:
                continue
            if windows_path(program).encode() in command or program.encode() in command:
                found.append(int(pid))
        return found

    def assert_ends_with_0(self, process):
        self.assertTrue(wait_for(lambda: process.poll() is not None, 60), "the first one kept running")
        self.assertEqual(process.returncode, 0)

    def test_without_a_folder_while_the_first_one_asks_goes_on_from_its_record(self):
        now = int(time.time())
        put_file(os.path.join(self.faxes, "fax1.tif"), now - 300)
        first = self.start(self.exe, self.folder)
        self.answer_the_only_prompt()
        self.wait_settings(settings_bytes(self.folder, now - 300, 30))

        put_file(os.path.join(self.faxes, "fax2.tif"), now - 200)
        self.assertIsNotNone(self.prompt(), "the prompt for fax2 did not appear")
        second = self.start(self.exe)
        self.assertIsNone(wait_for(lambda: first.poll(), timeout=3), "the first one ended in its pass")
        self.answer_the_only_prompt()
        self.assert_ends_with_0(first)
        self.assertIsNone(second.poll(), "the second one ended")

        put_file(os.path.join(self.faxes, "fax3.tif"), now - 100)
        self.answer_the_only_prompt()
        self.assertEqual(self.wait_opened(3), 
                         [self.folder + name for name in ("fax1.tif", "fax2.tif", "fax3.tif")])
        expected = settings_bytes(self.folder, now - 100, 30)
        self.assertEqual(self.wait_settings(expected), expected)

    def test_on_the_same_folder_spelled_another_way_takes_over_with_one_prompt_a_fax(self):
        now = int(time.time())
        put_file(os.path.join(self.faxes, "alt.tif"), now - 300)
        with open(os.path.join(self.dir, "Velkaron.vlk"), "wb") as file:
            file.write(settings_bytes(self.folder, now - 400, 30))
        first = self.start(self.exe)
        self.answer_the_only_prompt()  # the first one watches
        self.wait_settings(settings_bytes(self.folder, now - 300, 30))
        # The program through a link and the folder through a file in it: other paths, one folder.
        os.symlink(self.dir, os.path.join(self.dir, "Verweis"))
        second = self.start(os.path.join(self.dir, "Verweis", "Velkaron.exe"), self.folder + "alt.tif")
        self.assert_ends_with_0(first)
        self.answer_the_only_prompt()  # a start with a folder offers what is in it again

        put_file(os.path.join(self.faxes, "neu.tif"), now - 100)
        self.answer_the_only_prompt()
        self.assertEqual(self.wait_opened(3), [self.folder + name for name in ("alt.tif", "alt.tif", "neu.tif")])
        expected = settings_bytes(self.folder, now - 100, 30)
        self.assertEqual(self.wait_settings(expected), expected)
        self.assertIsNone(second.poll(), "the second one ended")

    def test_on_another_folder_both_watch_and_each_offers_its_own_faxes_once(self):
        now = int(time.time())
        other_faxes = os.path.join(self.dir, "Faxe2")
        os.mkdir(other_faxes)
        other_folder = windows_path(other_faxes) + "\\"
        first = self.start(self.exe, self.folder)
        second = self.start(self.exe, other_folder)
        self.assertTrue(wait_for(lambda: self.settings() is not None), "neither recorded its folder")
        put_file(os.path.join(self.faxes, "fax1.tif"), now - 200)
        self.answer_the_only_prompt()
        self.assertEqual(self.wait_opened(1), [self.folder + "fax1.tif"])
        put_file(os.path.join(other_faxes, "fax2.tif"), now - 100)
        self.answer_the_only_prompt()
        self.assertEqual(self.wait_opened(2), [self.folder + "fax1.tif", other_folder + "fax2.tif"])
        self.assertIsNone(first.poll(), "the first one ended")
        self.assertIsNone(second.poll(), "the second one ended")
        # Both write the one settings file: it holds the record of the one that wrote last.
        expected = settings_bytes(other_folder, now - 100, 30)
        self.assertEqual(self.wait_settings(expected), expected)

    def test_behind_one_that_never_yields_the_folder_is_watched_after_a_minute(self):
        first = self.start(self.exe, self.folder, session_of_its_own=True)
        self.assertTrue(wait_for(lambda: self.settings() is not None), "the first one did not watch")
        stopped = self.processes_running(self.exe)
        self.assertTrue(stopped, "the first one's process was not found")
        for pid in stopped:  # holds the turn and never yields it
            os.kill(pid, signal.SIGSTOP)
            self.addCleanup(os.kill, pid, signal.SIGCONT)
        second = self.start(self.exe, self.folder)
        put_file(os.path.join(self.faxes, "fax1.tif"), int(time.time()) - 100)
        self.assertIsNone(self.prompt(timeout=40), "the second one did not wait for the turn")
        self.assertIsNotNone(self.prompt(timeout=60), "the second one waits without end")
        self.answer_the_only_prompt()
        self.assertEqual(self.wait_opened(1), [self.folder + "fax1.tif"])
        self.assertIsNone(second.poll(), "the second one ended")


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
