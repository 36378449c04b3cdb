"""tools/run as a newcomer meets it: without a desktop the prompt comes to the terminal and is
answered there; with one, "Anzeigen" hands faxes and folders to the desktop's own viewer, and a
type the desktop has no viewer for is said in one line. Either way the paths the shell was asked
to open are printed, folders and names beyond the code page too, and a fax that holds a program
is said not to be opened. A start from the settings file goes on where the last run left off. A
second run on the same build/run is refused, and Ctrl+C ends a run quietly with exit code 0."""
import os
import pty
import re
import select
import shutil
import signal
import stat
import subprocess
import tempfile
import threading
import time
import unittest

from wine import (PROMPT_TITLE, TOP, WITHOUT_SERVICES, end_wine, prompt_window, put_file, start_display, wait_for,
                  xdotool)

RUN = os.path.join(TOP, "tools", "run")
QUESTION = "Sollen die Faxe angezeigt werden?"
CHOICES = "[a] Anzeigen (Enter)   [i] Ignorieren (Esc)"
# One file of each type that the run's prefix opens.
FAX_TYPES = [".tif", ".tiff", ".pdf", ".png", ".jpg", ".jpeg", ".gif", ".bmp", ".txt"]


def windows(path):
    return "Z:" + path.replace("/", "\\")


def opened_line(path):
    """The line tools/run prints for a path the shell was asked to open."""
    return re.compile(r"^run: \d\d:\d\d:\d\d opened " + re.escape(windows(path)) + r"\r?$", re.MULTILINE)


# What Wine and Xlib print where a program outlives its display, or the display its programs.
NOISE = re.compile(r"X connection to|XIO:|fatal IO error|Read access denied|err:|fixme:")


class RunCase(unittest.TestCase):
    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="velkaron-run-")
        self.addCleanup(shutil.rmtree, self.home, ignore_errors=True)
        self.addCleanup(self._end_what_the_runs_left)
        self.addCleanup(self._end_wine)
        self.faxes = os.path.join(self.home, "Faxe")
        self.env = dict(os.environ, VELKARON_RUN_HOME=self.home, WINEDLLOVERRIDES=WITHOUT_SERVICES)
        self.env.pop("DISPLAY", None)

    def _end_wine(self):
        end_wine(dict(self.env, WINEPREFIX=os.path.join(self.home, "build", "run", "prefix")))

    def _end_what_the_runs_left(self):
        """A run that had to be killed leaves its display (a session of its own) and what Wine
        had started: seen still running long after the case, holding what it had inherited."""
        mark = ("VELKARON_RUN_HOME=" + self.home).encode()
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/environ", "rb") as file:
                    if mark in file.read().split(b"\0"):
                        os.kill(int(pid), signal.SIGKILL)
            except OSError:
                continue

    def drop(self, name):
        return put_file(os.path.join(self.faxes, name), time.time())


class Terminal:
    """tools/run on a pseudo-terminal of its own, as someone at a terminal starts it."""

    def __init__(self, env, *args):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execve(RUN, [RUN, *args], env)
        self.output = ""
        self.seen = 0
        self.closed = False  # once every process that had the terminal has let go of it
        self.status = None  # as os.waitpid gives it, once tools/run has exited

    def read_for(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if select.select([self.fd], [], [], 0.1)[0]:
                try:
                    self.output += os.read(self.fd, 4096).decode("utf-8", "replace")
                except OSError:  # the program has ended and closed the terminal
                    self.closed = True
                    return

    def wait_for(self, pattern, timeout=120.0):
        """The first match of pattern in what came after the last match waited for; None when
        it does not come in time."""
        deadline = time.monotonic() + timeout
        while True:
            found = re.compile(pattern, re.MULTILINE).search(self.output, self.seen)
            if found or time.monotonic() >= deadline:
                if found:
                    self.seen = found.end()
                return found
            self.read_for(0.2)

    def type(self, keys):
        os.write(self.fd, keys)

    def end(self):
        """Ctrl+C, as the user ends it; True once tools/run has exited."""
        if self.pid is None:
            return True
        self.type(b"\x03")
        # A minute at most: on a loaded machine, Wine that is still starting takes long to end, and
        # a Ctrl+C that comes while it starts may be lost, so it is typed again, as a user would.
        for tick in range(600):
            if tick and tick % 200 == 0:
                self.type(b"\x03")
            finished, self.status = os.waitpid(self.pid, os.WNOHANG)
            if finished:
                self.pid = None
                self.read_for(0.5)
                return True
            self.read_for(0.1)
            if self.closed:  # tools/run is exiting; under load it may take a moment to be reaped
                time.sleep(0.1)
        os.killpg(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)
        self.pid = None
        return False

    def assert_ended_quietly(self, case):
        """After end(): exit code 0, not death by a signal, and no word from Wine or X."""
        case.assertTrue(os.WIFEXITED(self.status), f"ended by a signal: {self.status}\n{self.output}")
        case.assertEqual(os.WEXITSTATUS(self.status), 0, self.output)
        case.assertIsNone(NOISE.search(self.output), self.output)
        case.assertRegex(self.output, r"run: ended\r?\n?$")


class WithoutADesktop(RunCase):
    def setUp(self):
        super().setUp()
        self.terminal = Terminal(self.env)
        self.addCleanup(self.terminal.end)
        self.assertTrue(self.terminal.wait_for(r"^run: no \$DISPLAY; the prompt comes to this terminal"),
                        self.terminal.output)

    def ask(self):
        """Waits for the question in the terminal, as the dialog has it."""
        shown = self.terminal.wait_for(r"run: \d\d:\d\d:\d\d " + re.escape(PROMPT_TITLE) + r"\r\n"
                                       r" +" + re.escape(QUESTION) + r"\r\n +" + re.escape(CHOICES))
        self.assertTrue(shown, "the question did not come to the terminal:\n" + self.terminal.output)

    def answer(self, key, choice):
        self.terminal.type(key)
        self.assertTrue(self.terminal.wait_for(r"^run: " + choice + r"\r?$", 30),
                        f"{key!r} did not answer {choice}:\n" + self.terminal.output)

    def wait_opened(self, paths):
        """Waits until tools/run has printed each of paths as opened, in any order."""
        for path in paths:
            self.assertTrue(wait_for(lambda: opened_line(path).search(self.terminal.output, self.terminal.seen)
                                     or self.terminal.read_for(0.2), 60),
                            f"{path} was not opened:\n" + self.terminal.output)
        self.terminal.seen = len(self.terminal.output)

    def test_the_prompt_is_answered_with_its_keys_and_each_opened_fax_is_printed(self):
        # A key typed before the question answers nothing.
        self.terminal.type(b"a")
        ignored = self.drop("ignoriert.tif")
        self.ask()
        self.answer(b"i", "Ignorieren")

        shown = [self.drop("fax" + extension) for extension in FAX_TYPES]
        self.ask()
        self.answer(b"\r", "Anzeigen")
        self.wait_opened(shown)

        self.drop("escape.tif")
        self.ask()
        self.answer(b"\x1b", "Ignorieren")
        last = self.drop("zuletzt.pdf")
        self.ask()
        self.answer(b"a", "Anzeigen")
        self.wait_opened([last])

        self.assertTrue(self.terminal.end())
        opened = re.findall(r"^run: \d\d:\d\d:\d\d opened (.*?)\r?$", self.terminal.output, re.MULTILINE)
        self.assertCountEqual(opened[:len(shown)], [windows(path) for path in shown])
        self.assertEqual(opened[len(shown):], [windows(last)])
        self.assertNotIn(windows(ignored), self.terminal.output)
        self.terminal.assert_ended_quietly(self)

    def test_a_folder_and_a_name_beyond_the_code_page_are_printed_as_opened(self):
        scans = os.path.join(self.faxes, "Scans")
        os.mkdir(scans)
        beyond = self.drop("Łódź.pdf")
        self.ask()
        self.answer(b"a", "Anzeigen")
        self.wait_opened([scans + "/"])
        # Handed over by its short name, which the line names first.
        by_own_name = re.compile(r"^run: \d\d:\d\d:\d\d opened Z:\\.*\\[^\\]*~[^\\]* \(Łódź\.pdf\)\r?$",
                                 re.MULTILINE)
        self.assertTrue(wait_for(lambda: by_own_name.search(self.terminal.output)
                                 or self.terminal.read_for(0.2), 60),
                        f"{beyond} was not printed by its own name:\n" + self.terminal.output)
        self.assertTrue(self.terminal.end())
        self.terminal.assert_ended_quietly(self)

    def test_a_second_run_on_the_same_build_run_is_refused_and_leaves_the_first_alone(self):
        second = subprocess.run([RUN], env=self.env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                timeout=300)
        self.assertEqual(second.returncode, 1, second.stdout + second.stderr)
        run = os.path.join(self.home, "build", "run")
        self.assertIn(f"run: another tools/run is already running from {run}", second.stderr)
        self.assertIn("VELKARON_RUN_HOME=", second.stderr)
        self.assertEqual(second.stdout, "")

        fax = self.drop("fax.tif")
        self.ask()
        self.answer(b"a", "Anzeigen")
        self.wait_opened([fax])
        self.assertTrue(self.terminal.end())
        self.terminal.assert_ended_quietly(self)

        # Once the first has ended, the next run starts.
        again = Terminal(self.env)
        self.addCleanup(again.end)
        self.assertTrue(again.wait_for(r"^run: no \$DISPLAY"), again.output)
        self.assertTrue(again.end())
        again.assert_ended_quietly(self)


    def test_a_start_from_the_settings_file_offers_only_what_came_since(self):
        dealt_with = self.drop("erledigt.tif")
        self.ask()
        self.answer(b"a", "Anzeigen")
        self.wait_opened([dealt_with])
        self.assertTrue(self.terminal.end())

        again = Terminal(self.env, "--from-settings")
        self.addCleanup(again.end)
        settings = os.path.join(self.home, "build", "run", "Velkaron.vlk")
        self.assertTrue(again.wait_for(r"^run: watching " + re.escape(self.faxes) + r"/?, from the settings file "
                                       + re.escape(settings)), again.output)
        self.terminal = again
        new = self.drop("neu.tif")
        self.ask()
        self.answer(b"a", "Anzeigen")
        self.wait_opened([new])
        self.assertTrue(again.end())
        self.assertNotIn(windows(dealt_with), again.output)
        again.assert_ended_quietly(self)


class Arguments(RunCase):
    """A file stands for its folder, as for Velkaron itself; a missing folder is made, and said."""

    def run_on(self, argument):
        terminal = Terminal(self.env, argument)
        self.addCleanup(terminal.end)
        self.assertTrue(terminal.wait_for(r"^run: watching "), terminal.output)
        self.assertTrue(terminal.end())
        return terminal.output

    def test_a_file_watches_its_folder_and_a_missing_folder_is_made(self):
        missing = os.path.join(self.home, "Neu", "Faxe")
        output = self.run_on(missing)
        self.assertIn(f"run: made the folder {missing}, which was missing", output)
        self.assertIn(f"run: watching {missing} (Ctrl+C ends it)", output)
        self.assertTrue(os.path.isdir(missing))

        fax = put_file(os.path.join(missing, "fax.tif"), time.time())
        output = self.run_on(fax)
        self.assertIn(f"run: {fax} is a file; Velkaron watches the folder it is in", output)
        self.assertIn(f"run: watching {missing} (Ctrl+C ends it)", output)
        self.assertNotIn("mkdir", output)

    def test_a_start_from_the_settings_file_before_there_is_one_says_what_to_do_first(self):
        done = subprocess.run([RUN, "--from-settings"], env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, timeout=300)
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        settings = os.path.join(self.home, "build", "run", "Velkaron.vlk")
        self.assertIn(f"run: there is no settings file {settings} yet: start tools/run once with a folder",
                      done.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.home, "build", "run", "prefix")))


class WithADesktop(RunCase):
    """The desktop's viewer is a stand-in xdg-open on the PATH that notes what it was given and
    talks on stderr as the real one does; the desktop's settings, of the case's own, have a
    viewer for PDF files and folders and none for TIFF files."""

    def setUp(self):
        super().setUp()
        self.display = start_display(self)
        viewers = os.path.join(self.home, "bin")
        os.mkdir(viewers)
        self.handed = os.path.join(self.home, "xdg-open.log")
        viewer = os.path.join(viewers, "xdg-open")
        with open(viewer, "w") as file:
            file.write(f"#!/bin/sh\nprintf '%s\\n' \"$*\" >> '{self.handed}'\n"
                       "echo 'xdg-open: firefox: not found' >&2\n")
        os.chmod(viewer, os.stat(viewer).st_mode | stat.S_IXUSR)
        desktop = os.path.join(self.home, "desktop")
        os.makedirs(os.path.join(desktop, "applications"))
        with open(os.path.join(desktop, "mimeapps.list"), "w") as file:
            file.write("[Default Applications]\napplication/pdf=viewer.desktop\ninode/directory=viewer.desktop\n")
        with open(os.path.join(desktop, "applications", "viewer.desktop"), "w") as file:
            file.write(f"[Desktop Entry]\nType=Application\nName=Viewer\nExec={viewer} %f\n")
        for name in ("XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"):
            self.env.pop(name, None)
        self.env.update(DISPLAY=self.display, PATH=viewers + os.pathsep + os.environ["PATH"],
                        XDG_CONFIG_HOME=desktop, XDG_CONFIG_DIRS=desktop, XDG_DATA_HOME=desktop,
                        XDG_DATA_DIRS=desktop)
        self.run = subprocess.Popen([RUN], env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                    stderr=subprocess.STDOUT, text=True, start_new_session=True)
        self.addCleanup(self.run.stdout.close)
        self.addCleanup(self.run.wait)
        self.addCleanup(lambda: self.run.poll() is None and os.killpg(self.run.pid, signal.SIGINT))
        self.printed = []
        self.reader = threading.Thread(target=lambda: self.printed.extend(self.run.stdout), daemon=True)
        self.reader.start()
        os.makedirs(self.faxes, exist_ok=True)

    def output(self):
        return "".join(self.printed)

    def handed_over(self):
        if not os.path.exists(self.handed):
            return []
        with open(self.handed) as file:
            return sorted(file.read().splitlines())

    def show(self):
        prompt = prompt_window(self.env, 120)
        self.assertTrue(prompt, "the prompt did not show on the desktop")
        xdotool(self.env, "key", "--window", prompt, "Return")

    def end(self):
        """Ctrl+C; what tools/run printed, once it has ended quietly."""
        os.killpg(self.run.pid, signal.SIGINT)
        self.run.wait(60)
        self.reader.join(60)
        output = self.output()
        self.assertEqual(self.run.returncode, 0, output)
        self.assertIsNone(NOISE.search(output), output)
        self.assertNotIn("xdg-open:", output)
        return output

    def test_show_hands_faxes_and_folders_to_the_desktops_viewer_and_prints_them(self):
        # Beside the /tmp the case lives in, a folder whose Windows path holds "\r" as well: the
        # path reaches the viewer as it is, with no escape taken for a tab or a line end.
        folder = os.path.join(self.faxes, "rechnungen")
        os.mkdir(folder)
        fax = put_file(os.path.join(self.faxes, "fax.pdf"), time.time(), b"%PDF-1.4\n")
        self.show()
        self.assertEqual(wait_for(lambda: len(self.handed_over()) == 2 and self.handed_over(), 60),
                         sorted([fax, folder + "/"]), self.handed_over())
        output = self.end()
        self.assertRegex(output, opened_line(fax))
        self.assertRegex(output, opened_line(folder + "/"))
        self.assertNotIn("cannot show", output)

    def test_a_type_without_a_viewer_and_a_program_in_a_faxs_name_are_each_said_in_one_line(self):
        scan = self.drop("scan.tif")
        program = put_file(os.path.join(self.faxes, "rechnung.pdf"), time.time(), b"MZ\x90\x00")
        self.show()
        cannot_show = re.compile(r"^run: \d\d:\d\d:\d\d cannot show " + re.escape(windows(scan)) +
                                 r": this desktop has no viewer for image/tiff; install .*evince.*$", re.MULTILINE)
        self.assertTrue(wait_for(lambda: cannot_show.search(self.output()), 60), self.output())
        output = self.end()
        self.assertEqual(len(cannot_show.findall(output)), 1, output)
        self.assertEqual(self.handed_over(), [])
        self.assertRegex(output, r"(?m)^run: \d\d:\d\d:\d\d rechnung\.pdf will not be opened: it holds a program")
        self.assertNotIn(windows(program), output)


if __name__ == "__main__":
    unittest.main()
