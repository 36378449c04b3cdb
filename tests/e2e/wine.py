"""Runs the real Velkaron.exe under Wine on a private virtual display.

Each case gets a copy of the template Wine prefix, its own Xvfb and its own folder, and ends its
Wine processes and its display when it is over.
"""
import errno
import os
import re
import shutil
import struct
import subprocess
import tempfile
import time
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.environ.get("VELKARON_WINDOWS_BUILD", os.path.join(TOP, "build", "windows"))
TEMPLATE_PREFIX = os.environ.get("VELKARON_WINEPREFIX", os.path.join(TOP, "build", "wineprefix"))
PROMPT_TITLE = "neue(s) Fax vorhanden"
# xdotool's --name takes a regular expression.
PROMPT_TITLE_PATTERN = re.escape(PROMPT_TITLE)


def wait_for(predicate, timeout=30.0, interval=0.1):
    """Polls until predicate gives something true, and gives that; None when time runs out."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(interval)


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def is_64_bit(program):
    """Whether a Windows program is built for x86-64, from the machine field of its PE header."""
    with open(program, "rb") as file:
        header = file.read(4096)
    (pe_offset,) = struct.unpack_from("<I", header, 0x3C)
    (machine,) = struct.unpack_from("<H", header, pe_offset + 4)
    return machine == 0x8664


def prefix_is_32_bit_only(prefix):
    with open(os.path.join(prefix, "system.reg"), encoding="latin-1") as file:
        return any(line.strip() == "#arch=win32" for line in file)


def open_display():
    """A private Xvfb display of its own: its process, and its name. It never resets: by default
    Xvfb resets once its last client has left, and a client that connects during the reset is
    refused. The cases' xdotool calls come and go before Wine holds a connection of its own, and
    an explorer.exe refused so is left without its display driver, and every window of the
    program with it."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as announced:
        number = announced.readline().strip()
    return xvfb, ":" + number


def start_display(case):
    """A private Xvfb display for case, ended when the case is over; its name."""
    xvfb, name = open_display()
    case.addCleanup(xvfb.wait)
    case.addCleanup(xvfb.kill)
    return name


# Wine's own programs and libraries in a prefix, 1.2 GB that it only reads once the prefix is made.
PREFIX_LIBRARIES = [os.path.join("drive_c", "windows", folder) for folder in ("system32", "syswow64", "winsxs")]


def copy_prefix(template, prefix):
    """A prefix of its own, from template: its libraries linked, as copying them took seconds of
    each case; what Wine writes (the registry, the profile, the folders of temporary files)
    copied, and the libraries too where prefix is on another file system."""
    libraries = [os.path.join(template, folder) + os.sep for folder in PREFIX_LIBRARIES]

    def copy_or_link(source, target):
        if any(source.startswith(folder) for folder in libraries):
            try:
                os.link(source, target)
                return
            except OSError as error:
                if error.errno != errno.EXDEV:
                    raise
        shutil.copy2(source, target)

    shutil.copytree(template, prefix, symlinks=True, copy_function=copy_or_link)


def registry_string(text):
    """text as Wine's registry files hold a string: backslash and quote escaped, and a character
    beyond ASCII as \\x with four hex digits."""
    escaped = text.replace("\\", "\\\\").replace('"', '\\"')
    return "".join(char if " " <= char <= "~" else f"\\x{ord(char):04x}" for char in escaped)


# Where HKEY_CLASSES_ROOT's keys are in the registry file of the machine.
CLASSES = "Software\\Classes\\"


def set_classes(prefix, commands, deleted=()):
    """Sets the default values of keys below HKEY_CLASSES_ROOT (commands: key to value) in the
    registry file of prefix, and deletes the keys in deleted with all below them, as `wine reg`
    does, without its Wine start of a second each. Only before Wine has started on prefix: its
    server reads the file when it starts, and writes it back when it ends."""
    path = os.path.join(prefix, "system.reg")
    with open(path, encoding="latin-1", newline="") as file:
        text = file.read()
    for key in deleted:
        # A key's section: its name in brackets, its lines, and the blank line after them.
        name = re.escape(registry_string(CLASSES + key))
        text = re.sub(r"^\[" + name + r"(\\\\[^\]]*)?\].*\n(.+\n)*\n?", "", text,
                      flags=re.MULTILINE | re.IGNORECASE)
    stamp = int(time.time())
    for key, value in commands.items():
        text += f"\n[{registry_string(CLASSES + key)}] {stamp}\n@=\"{registry_string(value)}\"\n"
    with open(path, "w", encoding="latin-1", newline="") as file:
        file.write(text)


# The WINEDLLOVERRIDES of the cases' Wine. Each Wine start runs Wine's services (its event log,
# network, device and mount managers) and winemenubuilder, which hands the prefix's file types and
# menus to the Linux desktop; the program needs none of them, and they took more CPU than the
# case's own programs, so they are left off.
WITHOUT_SERVICES = "services.exe=d;winemenubuilder.exe=d"


def wine_env(prefix, display, **more):
    return dict(os.environ, WINEPREFIX=prefix, DISPLAY=display, WINEDEBUG="-all",
                WINEDLLOVERRIDES=WITHOUT_SERVICES, **more)


def end_wine(env):
    """Ends every Wine process of env's prefix and waits until they are gone."""
    subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-w"], env=env, stderr=subprocess.DEVNULL)


def xdotool(env, *args):
    """What xdotool printed, split into words; nothing where it failed (no window found). Where a
    window went away while xdotool asked about it, it ends with an X error: it is asked again."""
    for _ in range(5):
        result = subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True)
        if "X Error of failed request" not in result.stderr:
            break
    return result.stdout.split() if result.returncode == 0 else []


def prompt_window(env, timeout):
    """The prompt's window on env's display, once it is shown; None when it does not come within
    timeout seconds. xdotool waits itself, looking twice a second: one process for the wait, where
    one for each look cost more CPU than Wine did. It ends at once with an X error where a window
    goes away while it asks about it (Wine's short-lived windows at a start): then it waits again.
    A last look at the end covers its last half second."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            result = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", PROMPT_TITLE_PATTERN],
                                    env=env, capture_output=True, text=True, timeout=deadline - time.monotonic())
        except subprocess.TimeoutExpired:
            break
        found = result.stdout.split() if result.returncode == 0 else []
        if found:
            return found[0]
        time.sleep(0.5)
    found = xdotool(env, "search", "--onlyvisible", "--name", PROMPT_TITLE_PATTERN)
    return found[0] if found else None


class WineCase(unittest.TestCase):
    # The Unix locale that Wine takes its code pages from, such as "ja_JP.UTF-8"; None keeps the
    # one the tests run under.
    locale = None

    def setUp(self):
        if is_64_bit(os.path.join(BUILD, "Velkaron.exe")) and prefix_is_32_bit_only(TEMPLATE_PREFIX):
            self.fail(f"the Wine prefix {TEMPLATE_PREFIX} is 32-bit only and cannot run 64-bit programs "
                      "(tools/setup makes one that runs both)")
        self.dir = tempfile.mkdtemp(prefix="velkaron-e2e-")
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)
        self.prefix = os.path.join(self.dir, "prefix")
        copy_prefix(TEMPLATE_PREFIX, self.prefix)
        self.display = start_display(self)
        self.env = wine_env(self.prefix, self.display, **self._locale_env())
        self.addCleanup(self._end_wine)
        self.display_windows = set(self.xdotool("search", "--onlyvisible", "--name", ""))
        self.exe = self.copy_program(self.dir)

    def _locale_env(self):
        """The environment that gives Wine self.locale. The machine need not have the locale
        installed: it is compiled from glibc's sources into the case's folder and found there."""
        if not self.locale:
            return {}
        locales = os.path.join(self.dir, "locale")
        os.mkdir(locales)
        language, charset = self.locale.split(".")
        subprocess.run(["localedef", "-i", language, "-f", charset, os.path.join(locales, self.locale)],
                       check=True, stdout=subprocess.DEVNULL)
        return {"LOCPATH": locales, "LC_ALL": self.locale, "LANG": self.locale}

    def _end_wine(self):
        end_wine(self.env)

    def copy_program(self, folder, name="Velkaron.exe"):
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, name)
        shutil.copy(os.path.join(BUILD, "Velkaron.exe"), path)
        return path

    def helper(self, name):
        return os.path.join(BUILD, "tests", name)

    def start(self, program, *args, cwd=None, session_of_its_own=False):
        """program under Wine. One that the case stops (SIGSTOP) needs a session of its own: in
        the process group of the tests, the kernel ends it with SIGHUP once a shell that started
        them ends, as the group is then orphaned and holds a stopped process."""
        process = subprocess.Popen(["wine", program, *args], env=self.env, cwd=cwd or self.dir,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                   start_new_session=session_of_its_own)
        self.addCleanup(self._stop, process)
        return process

    def _stop(self, process):
        """Ends process and reads its output to the end. Wine's server keeps the output of the
        program that started it open until it ends, so where that output is a pipe the case's
        Wine ends first: a program that had ended before the others would be waited for without
        end."""
        if process.poll() is None:
            process.kill()
        if process.stdout or process.stderr:
            self._end_wine()
        process.communicate()

    def xdotool(self, *args):
        return xdotool(self.env, *args)

    def visible_windows(self):
        """Visible windows, without the display's own and the 1 x 1 helpers that Wine keeps."""
        return [window for window in self.xdotool("search", "--onlyvisible", "--name", "")
                if self._is_shown(window)]

    def is_visible(self, window):
        """Whether window is shown on the display, in one xdotool, for the waits until an answered
        prompt has gone; visible_windows() also leaves out the 1 x 1 helpers, which such a window
        is not."""
        return window in self.xdotool("search", "--onlyvisible", "--name", "")

    def _is_shown(self, window):
        if window in self.display_windows:
            return False
        geometry = subprocess.run(["xdotool", "getwindowgeometry", window], env=self.env,
                                  capture_output=True, text=True).stdout
        return "Geometry: 1x1" not in geometry

    def prompt(self, timeout=60.0):
        """The prompt's window, once it is shown; None when it does not come. The default wait is long
        enough for a Wine start on two loaded cores; a wait for no prompt names its own."""
        return prompt_window(self.env, timeout)

    def press(self, window, key):
        self.xdotool("key", "--window", window, key)


def settings_bytes(folder, last_time, check_time):
    """The settings file exactly as the program writes it."""
    return ("<?xml version=\"1.0\"?>\n"
            " <Velkaron>\n"
            " <!-- Time of last Fax, Path and how often the program should check for new faxes -->\n"
            f"  <Dir>{folder}</Dir>\n"
            f"  <LastTime>{last_time}</LastTime>\n"
            f"  <CheckTime>{check_time}</CheckTime>\n"
            " </Velkaron>\n").encode()


def recorded_paths(log, encoding):
    """The paths that recorders logged in log, in the order they were started (each line begins
    with the moment its recorder was made); none where it does not exist."""
    if not os.path.exists(log):
        return []
    with open(log, encoding=encoding) as file:
        lines = [line.rstrip("\n").split(" ", 1) for line in file if line.strip()]
    return [command.split('" "', 1)[1].rstrip('"') for _, command in sorted(lines, key=lambda line: line[0])]


def put_file(path, stamp, content=b"II*\x00fax"):
    """A file whose modification (and, under Wine, creation) time is stamp. It is made under a
    dot name, which the program passes over, and renamed when its time stamp is set: a pass
    that met it while it still had the time it was made would take that time for LastTime."""
    folder, name = os.path.split(path)
    staged = os.path.join(folder, "." + name + ".part")
    with open(staged, "wb") as file:
        file.write(content)
    os.utime(staged, (stamp, stamp))
    os.rename(staged, path)
    return path


class ShellCase(WineCase):
    """A case whose prefix opens .tif files with the recorder, which logs what it was given."""

    def setUp(self):
        super().setUp()
        self.recorder = os.path.join(self.dir, "viewer", "Recorder.exe")
        os.makedirs(os.path.dirname(self.recorder))
        shutil.copy(self.helper("Recorder.exe"), self.recorder)
        self.set_classes({".tif": "faxfile", r"faxfile\shell\open\command": self.command(self.recorder)})
        self.faxes = os.path.join(self.dir, "Faxe")
        os.mkdir(self.faxes)
        self.folder = windows_path(self.faxes) + "\\"

    def set_classes(self, commands, deleted=()):
        """Sets keys below HKEY_CLASSES_ROOT in the case's prefix; before its first Wine start."""
        set_classes(self.prefix, commands, deleted)

    @staticmethod
    def command(program):
        """The command that opens a file with program."""
        return f'"{windows_path(program)}" "%1"'

    def opened(self, log=None, encoding="latin-1"):
        """The files the viewer was asked to open, in order; the log holds them in the ANSI code
        page."""
        log = log or os.path.join(os.path.dirname(self.recorder), "Recorder.log")
        return recorded_paths(log, encoding)

    def wait_opened(self, count, encoding="latin-1"):
        def opened():
            return self.opened(encoding=encoding)
        return wait_for(lambda: len(opened()) >= count and opened()) or opened()

    def answer(self, key):
        window = self.prompt()
        self.assertIsNotNone(window, "the prompt did not appear")
        self.press(window, key)
        self.assertTrue(wait_for(lambda: not self.is_visible(window)), "the prompt stayed")

    def settings(self):
        path = os.path.join(self.dir, "Velkaron.vlk")
        if not os.path.exists(path):
            return None
        with open(path, "rb") as file:
            return file.read()

    def wait_settings(self, expected, timeout=30.0):
        """The settings file once it holds expected, or as it is when time runs out."""
        wait_for(lambda: self.settings() == expected, timeout)
        return self.settings()
