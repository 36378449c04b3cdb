"""The real program under Wine when things go wrong around it: killed at any moment, a settings
file it cannot write or that another program holds open, a folder that goes away and comes back,
settings files that are broken."""
import glob
import os
import random
import re
import select
import shutil
import subprocess
import threading
import time
import unittest

from wine import ShellCase, put_file, settings_bytes, wait_for, windows_path

NOW = int(time.time())
KILLS = int(os.environ.get("VELKARON_KILLS", "20"))
KILL_SEED = int(os.environ.get("VELKARON_KILL_SEED", "1971"))


class FaultCase(ShellCase):
    """A ShellCase whose program runs in settings mode with its stderr in a file, so that a crash
    can be seen while the program still runs (under Wine a crash leaves the process alive behind
    winedbg's "Program Error" dialog)."""

    def setUp(self):
        super().setUp()
        self.settings_path = os.path.join(self.dir, "Velkaron.vlk")
        self.runs = 0
        # Not beside the program: that folder may be made unwritable.
        self.logs = os.path.join(self.dir, "stderr")
        os.mkdir(self.logs)

    def temporary_files(self):
        """The program's temporary files beside its settings file, whatever process made them."""
        return sorted(glob.glob(glob.escape(self.settings_path) + "*.tmp"))

    def write_settings(self, content):
        with open(self.settings_path, "wb") as file:
            file.write(content)

    def start_logged(self, cwd=None):
        self.runs += 1
        stderr_path = os.path.join(self.logs, f"{self.runs}.log")
        with open(stderr_path, "wb") as stderr:
            process = subprocess.Popen(["wine", self.exe], env=self.env, cwd=cwd or self.dir,
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=stderr)
        process.stderr_path = stderr_path
        self.addCleanup(self._stop, process)
        self.last_process = process
        return process

    def answer(self, key):
        # A prompt that does not come says little by itself: say what became of the program.
        if self.prompt() is None:
            process = self.last_process
            program = "runs" if process.poll() is None else f"ended with {process.returncode}"
            debugger = "runs" if self.processes_of_this_prefix("winedbg") else "does not run"
            with open(process.stderr_path, encoding="latin-1") as file:
                stderr = file.read()[-2000:]
            self.fail(f"the prompt did not appear; the program {program}, winedbg {debugger}, "
                      f"its stderr: {stderr!r}")
        super().answer(key)

    def processes_of_this_prefix(self, name):
        """Ids of the processes of this case's Wine prefix whose command line holds name."""
        found = []
        prefix = ("WINEPREFIX=" + self.prefix).encode()
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as file:
                    cmdline = file.read()
                if name.lower().encode() not in cmdline.lower():
                    continue
                with open(f"/proc/{pid}/environ", "rb") as file:
                    if prefix in file.read().split(b"\0"):
                        found.append(int(pid))
            except OSError:
                continue
        return found

    def crash_signs(self, process):
        """What shows that the program crashed: Wine's report on stderr, a running winedbg."""
        with open(process.stderr_path, encoding="latin-1") as file:
            signs = [line for line in file.read().splitlines() if "Unhandled" in line]
        if self.processes_of_this_prefix("winedbg"):
            signs.append("winedbg is running")
        return signs

    def assert_running_without_crash(self, process):
        """Still alive a few seconds on (several passes at CheckTime 1), and no sign of a crash."""
        ended_or_crashed = wait_for(lambda: process.poll() is not None or self.crash_signs(process),
                                    timeout=3)
        self.assertEqual(self.crash_signs(process), [])
        self.assertFalse(ended_or_crashed, f"the program ended with {process.returncode}")

    def end_all_wine(self):
        """Ends every Wine process of this case, so that the next row of a table starts afresh."""
        self._end_wine()
        self.assertTrue(wait_for(lambda: not self.processes_of_this_prefix("Velkaron.exe")),
                        "the program outlived wineserver -k")

    def empty_folder(self, folder):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)

    def forget_opened(self):
        log = os.path.join(os.path.dirname(self.recorder), "Recorder.log")
        if os.path.exists(log):
            os.remove(log)

    def last_time_in(self, content, check_time):
        """The LastTime of content if content is exactly what the program writes for this
        folder and check_time, else None."""
        match = re.search(rb"<LastTime>(-?\d+)</LastTime>", content or b"")
        if match and content == settings_bytes(self.folder, int(match[1]), check_time):
            return int(match[1])
        return None


class Arrivals(threading.Thread):
    """Keeps putting program files into a folder, each one second newer than the one before.
    They are never offered, so no prompt stops the program, but each one moves the newest time
    stamp on, so a program with CheckTime 0 rewrites its settings file on nearly every pass. Only the newest few are kept, so that passes stay short."""

    KEEP = 20

    def __init__(self, folder, first_stamp):
        super().__init__(daemon=True)
        self.folder, self.first_stamp = folder, first_stamp
        self.newest = first_stamp  # never below the newest time stamp in the folder
        self.count = 0
        self.failure = None
        self.stopped = threading.Event()

    def run(self):
        try:
            while not self.stopped.is_set():
                self.count += 1
                name = f"x{self.count:07d}.exe"
                stamp = self.first_stamp + self.count
                self.newest = stamp
                put_file(os.path.join(self.folder, name), stamp, b"MZ")
                if self.count > self.KEEP:
                    os.remove(os.path.join(self.folder, f"x{self.count - self.KEEP:07d}.exe"))
                self.stopped.wait(0.002)
        except Exception as error:  # reported by the test, which would otherwise wait in vain
            self.failure = error

    def stop(self):
        self.stopped.set()
        self.join()


class KilledAtRandomMoments(FaultCase):
    def test_settings_file_survives_every_kill_and_a_restart_goes_on_from_it(self):
        rng = random.Random(KILL_SEED)
        first_stamp = NOW - 1_000_000
        self.write_settings(settings_bytes(self.folder, first_stamp, 0))
        arrivals = Arrivals(self.faxes, first_stamp)
        arrivals.start()
        self.addCleanup(arrivals.stop)

        left = first_stamp  # LastTime of the settings file the last kill left
        problems = []
        intact = runs_that_wrote = readings = 0
        for kill in range(1, KILLS + 1):
            process = self.start_logged()
            kill_at = time.monotonic() + rng.uniform(0.3, 2.5)
            seen, found_while_running = left, None
            # While it runs, any reader must find a whole settings file, never an older one.
            while time.monotonic() < kill_at:
                content = self.settings()
                readings += 1
                stamp = self.last_time_in(content, 0)
                if stamp is None or stamp < seen or stamp > arrivals.newest:
                    found_while_running = found_while_running or content
                else:
                    seen = stamp
                time.sleep(0.003)
            if found_while_running is not None:
                problems.append(f"kill {kill}, read while running: {found_while_running!r}")
            process.kill()  # SIGKILL to the Linux process that is Velkaron.exe
            process.wait()
            if not wait_for(lambda: not self.processes_of_this_prefix("Velkaron.exe"), timeout=10):
                problems.append(f"kill {kill}: the program still runs after SIGKILL")
                break

            content = self.settings()
            stamp = self.last_time_in(content, 0)
            if stamp is None or stamp < left or stamp > arrivals.newest:
                problems.append(f"kill {kill}, left after the kill: {content!r} "
                                f"(before: LastTime {left}, newest file {arrivals.newest})")
            else:
                intact += 1
                runs_that_wrote += stamp > left
                left = stamp
            if arrivals.failure:
                break
        print(f"\nkills: {KILLS}, settings files intact: {intact}, runs that moved LastTime on: "
              f"{runs_that_wrote}, readings while running: {readings}, "
              f"temporary files the kills left beside it: {len(self.temporary_files())}, "
              f"seed: {KILL_SEED}", flush=True)
        arrivals.stop()
        self.assertIsNone(arrivals.failure)
        self.assertFalse(problems, f"{len(problems)} problems, the first ones:\n"
                         + "\n".join(problems[:5]))
        self.assertEqual(intact, KILLS)
        # Without runs that write, nothing above was put to the test.
        self.assertGreaterEqual(runs_that_wrote, KILLS // 4)

        # The restart goes on from what the last kill left: a fax older than that LastTime is
        # not offered, a newer one is, once.
        put_file(os.path.join(self.faxes, "alt.tif"), left - 1)
        process = self.start_logged()
        self.assertIsNone(self.prompt(timeout=5), "a fax older than LastTime was offered")
        newest = arrivals.newest + 10
        put_file(os.path.join(self.faxes, "neu.tif"), newest)
        self.answer("Return")
        self.assertEqual(self.wait_opened(1), [self.folder + "neu.tif"])
        expected = settings_bytes(self.folder, newest, 0)
        self.assertEqual(self.wait_settings(expected), expected)
        self.assertIsNone(self.prompt(timeout=3), "the new fax was offered again")
        self.assertEqual(self.opened(), [self.folder + "neu.tif"])
        self.assertEqual(self.crash_signs(process), [])


class SettingsFileCannotBeWritten(FaultCase):
    # Running as root, Wine writes and replaces files without write permission bits, so the
    # immutable attribute is what makes a file (or the folder beside the program) unwritable.
    CASES = [  # what is made unwritable
        ("the settings file", False),
        ("the settings file and the folder it is in", True),
    ]

    def make_immutable(self, path):
        if os.path.isfile(path):
            os.chmod(path, 0o444)
        subprocess.run(["chattr", "+i", path], check=True)
        self.addCleanup(self.make_writable, path)

    @staticmethod
    def make_writable(path):
        if os.path.exists(path):
            subprocess.run(["chattr", "-i", path], check=True)

    def test_keeps_running_offers_nothing_twice_and_leaves_the_file_as_it_was(self):
        old = (b"<?xml version=\"1.0\"?>\r\n <Velkaron>\r\n"
               + f"  <Dir>{self.folder}</Dir>\r\n".encode()
               + f"  <LastTime>{NOW - 500}</LastTime>\r\n".encode()
               + b"  <CheckTime>1</CheckTime>\r\n </Velkaron>\r\n")
        for name, folder_too in self.CASES:
            with self.subTest(unwritable=name):
                self.end_all_wine()
                self.make_writable(self.dir)
                self.make_writable(self.settings_path)
                self.empty_folder(self.faxes)
                self.forget_opened()
                self.write_settings(old)
                self.make_immutable(self.settings_path)
                if folder_too:
                    self.make_immutable(self.dir)
                put_file(os.path.join(self.faxes, "fax0001.tif"), NOW - 100)
                process = self.start_logged()

                self.answer("Escape")
                self.assertIsNone(self.prompt(timeout=5), "the same fax was offered again")
                self.assertEqual(self.settings(), old)
                self.assertEqual(self.temporary_files(), [])

                put_file(os.path.join(self.faxes, "fax0002.tif"), NOW - 50)
                self.answer("Return")
                self.assertEqual(self.wait_opened(1), [self.folder + "fax0002.tif"])
                self.assertIsNone(self.prompt(timeout=4), "the same fax was offered again")
                self.assertEqual(self.opened(), [self.folder + "fax0002.tif"])
                self.assertEqual(self.settings(), old)
                self.assertEqual(self.temporary_files(), [])
                self.assert_running_without_crash(process)


class SettingsFileHeldOpen(FaultCase):
    """Another program holds the settings file open without delete sharing, as programs on a
    share and virus scanners do: it cannot be replaced, but it can be written in place."""

    CASES = [  # name, the DOS attributes that Wine keeps for the file (None: none set)
        ("a plain settings file", None),
        # One that the program would replace keeping its attributes, if it could.
        ("a hidden settings file", b"0x2"),
    ]

    def hold(self, path, mode):
        """HoldOpen.exe holding path in mode, once it says so."""
        holder = subprocess.Popen(["wine", self.helper("HoldOpen.exe"), windows_path(path), mode],
                                  env=self.env, cwd=self.dir, stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(self._stop, holder)
        said = select.select([holder.stdout], [], [], 30)[0] and holder.stdout.readline()
        self.assertEqual(said, "held\n", f"HoldOpen.exe {mode}")
        return holder

    def release(self, holder):
        holder.communicate("\n", timeout=30)
        self.assertEqual(holder.returncode, 0)

    def test_settings_file_is_written_in_place_and_nothing_is_left_beside_it(self):
        for name, dos_attributes in self.CASES:
            with self.subTest(settings=name):
                self.end_all_wine()
                self.empty_folder(self.faxes)
                self.forget_opened()
                self.write_settings(settings_bytes(self.folder, NOW - 500, 1))
                if dos_attributes:
                    os.setxattr(self.settings_path, "user.DOSATTRIB", dos_attributes)
                beside = sorted(os.listdir(self.dir))
                written_in_place = os.stat(self.settings_path).st_ino
                holder = self.hold(self.settings_path, "nodelete")
                put_file(os.path.join(self.faxes, "fax0001.tif"), NOW - 100)
                process = self.start_logged()

                self.answer("Return")
                self.assertEqual(self.wait_opened(1), [self.folder + "fax0001.tif"])
                expected = settings_bytes(self.folder, NOW - 100, 1)
                self.assertEqual(self.wait_settings(expected), expected)
                self.assertIsNone(self.prompt(timeout=4), "the fax was offered again")
                self.assertEqual(self.temporary_files(), [])
                self.assertEqual(sorted(os.listdir(self.dir)), beside)
                self.assertEqual(os.stat(self.settings_path).st_ino, written_in_place,
                                 "the file was replaced: the hold did not hold")
                if dos_attributes:
                    self.assertEqual(os.getxattr(self.settings_path, "user.DOSATTRIB"),
                                     dos_attributes)
                self.assert_running_without_crash(process)
                self.release(holder)


class FolderGoesAwayAndComesBack(FaultCase):
    CASES = [  # name, the new fax's time stamp, the LastTime it leaves
        ("a second after the old fax", NOW - 99, NOW - 99),
        ("in the same second as the old fax", NOW - 100, NOW - 100),
    ]

    def test_while_away_nothing_is_offered_and_once_back_only_the_new_fax(self):
        away = self.faxes + ".weg"
        for name, stamp, last_time in self.CASES:
            with self.subTest(new_fax=name):
                self.end_all_wine()
                shutil.rmtree(away, ignore_errors=True)
                self.empty_folder(self.faxes)
                self.forget_opened()
                self.write_settings(settings_bytes(self.folder, NOW - 500, 1))
                put_file(os.path.join(self.faxes, "fax0001.tif"), NOW - 100)
                process = self.start_logged()
                self.answer("Return")
                self.assertEqual(self.wait_opened(1), [self.folder + "fax0001.tif"])
                recorded = settings_bytes(self.folder, NOW - 100, 1)
                self.assertEqual(self.wait_settings(recorded), recorded)

                os.rename(self.faxes, away)
                self.assertIsNone(self.prompt(timeout=5), "a prompt while the folder was away")
                self.assert_running_without_crash(process)
                self.assertEqual(self.settings(), recorded)

                put_file(os.path.join(away, "fax0002.tif"), stamp)
                os.rename(away, self.faxes)
                self.answer("Return")
                self.assertEqual(self.wait_opened(2),
                                 [self.folder + "fax0001.tif", self.folder + "fax0002.tif"])
                expected = settings_bytes(self.folder, last_time, 1)
                self.assertEqual(self.wait_settings(expected), expected)
                self.assertIsNone(self.prompt(timeout=4), "a fax was offered again")
                self.assertEqual(self.opened(),
                                 [self.folder + "fax0001.tif", self.folder + "fax0002.tif"])
                self.assert_running_without_crash(process)


RANDOM_BYTES = bytes(random.Random(4711).getrandbits(8) for _ in range(4096))
CWD, FAXES = "the working folder", "the fax folder"
BAD_SETTINGS = [
    # name, file ({dir}: the fax folder, {last}: an older LastTime),
    # the folder whose fax is offered (None: nothing is listed), CheckTime then written
    ("empty", b"", CWD, 30),
    ("random bytes", RANDOM_BYTES, CWD, 30),
    ("a <Dir> followed by 10,000 characters",
     b"<Dir>" + b"A" * 10000 + b"\r\n<CheckTime>1</CheckTime>\r\n", None, None),
    ("10,000 characters after a whole Dir",
     b"<Dir>{dir}</Dir>" + b"A" * 10000
     + b"\r\n<LastTime>{last}</LastTime>\r\n<CheckTime>1</CheckTime>\r\n", FAXES, 1),
    ("NUL bytes inside lines",  # a NUL ends what a line says
     b"<?xml version=\"1.0\"?>\n <Velkaron>\n  <Dir>{dir}\x00Z:\\anderswo\\</Dir>\n"
     b"  <LastTime>{last}</LastTime>\x00<LastTime>0</LastTime>\n"
     b"  \x00<CheckTime>1</CheckTime>\n <Velkaron>\n", FAXES, 30),
    ("a <Dir> without its closing tag, CR LF",
     b"<Dir>{dir}\r\n<LastTime>{last}</LastTime>\r\n<CheckTime>1</CheckTime>\r\n", None, None),
    ("a <Dir> without its closing tag, LF",
     b"<Dir>{dir}\n<LastTime>{last}</LastTime>\n<CheckTime>1</CheckTime>\n", None, None),
    ("a <Dir> without its closing tag at the end of the file",
     b"<LastTime>{last}</LastTime>\n<CheckTime>1</CheckTime>\n<Dir>{dir}", FAXES, 1),
]


class SettingsFileCutOff(FaultCase):
    def test_the_complete_temporary_file_beside_it_is_read(self):
        recorded = settings_bytes(self.folder, NOW - 500, 1)
        self.write_settings(recorded[:recorded.index(b"<Dir>") + 12])
        with open(self.settings_path + ".4242.tmp", "wb") as file:
            file.write(recorded)
        put_file(os.path.join(self.faxes, "alt.tif"), NOW - 1000)
        put_file(os.path.join(self.faxes, "fax.tif"), NOW - 100)
        self.start_logged()
        self.answer("Return")
        self.assertEqual(self.wait_opened(1), [self.folder + "fax.tif"])
        expected = settings_bytes(self.folder, NOW - 100, 1)
        self.assertEqual(self.wait_settings(expected), expected)

    def test_a_hand_made_file_without_last_time_is_read_as_it_is_beside_a_stray_temporary_file(self):
        elsewhere = os.path.join(self.dir, "Anderswo")
        os.mkdir(elsewhere)
        put_file(os.path.join(elsewhere, "fremd.tif"), NOW - 100)
        stray = settings_bytes(windows_path(elsewhere) + "\\", NOW - 500, 1)
        with open(self.settings_path + ".4242.tmp", "wb") as file:
            file.write(stray)
        self.write_settings(f"<Dir>{self.folder}</Dir>\r\n<CheckTime>1</CheckTime>\r\n".encode())
        put_file(os.path.join(self.faxes, "fax.tif"), NOW - 100)
        self.start_logged()
        self.answer("Return")
        self.assertEqual(self.wait_opened(1), [self.folder + "fax.tif"])
        expected = settings_bytes(self.folder, NOW - 100, 1)
        self.assertEqual(self.wait_settings(expected), expected)


class LinksAtTheTemporaryNames(FaultCase):
    """Whoever can write beside the settings file plants links at the names its temporary file
    took before: the process ids that Wine hands out (multiples of 4, from 0x20 on), to a file of
    the user's and to one that does not exist yet."""

    def test_no_file_but_the_settings_file_changes(self):
        letter = os.path.join(self.dir, "Brief.txt")
        with open(letter, "wb") as file:
            file.write(b"Sehr geehrte Damen und Herren")
        missing = os.path.join(self.dir, "Neu.txt")
        links = {}
        for pid in range(0x20, 0x2020, 4):
            link = f"{self.settings_path}.{pid}.tmp"
            os.symlink(missing if pid % 8 == 4 else letter, link)
            links[link] = os.readlink(link)
        put_file(os.path.join(self.faxes, "fax.tif"), NOW - 100)
        self.start(self.exe, self.folder)
        self.answer("Return")
        self.assertEqual(self.wait_opened(1), [self.folder + "fax.tif"])
        expected = settings_bytes(self.folder, NOW - 100, 30)
        self.assertEqual(self.wait_settings(expected), expected)
        with open(letter, "rb") as file:
            self.assertEqual(file.read(), b"Sehr geehrte Damen und Herren")
        self.assertFalse(os.path.lexists(missing))
        self.assertEqual({link: os.readlink(link) for link in self.temporary_files()}, links)


class BadSettingsFiles(FaultCase):
    def test_program_does_not_crash_and_reads_what_the_line_scanner_finds(self):
        tags = (b"<dir>", b"<lasttime>", b"<checktime>")
        self.assertFalse([tag for tag in tags if tag in RANDOM_BYTES.lower()],
                         "the random bytes hold a tag; the row expects none")
        working = os.path.join(self.dir, "Arbeitsordner")
        for name, template, listed, check_time in BAD_SETTINGS:
            with self.subTest(settings=name):
                self.end_all_wine()
                self.empty_folder(self.faxes)
                self.empty_folder(working)
                self.forget_opened()
                put_file(os.path.join(working, "alt.tif"), NOW - 1000)
                put_file(os.path.join(self.faxes, "alt.tif"), NOW - 1000)
                put_file(os.path.join(self.faxes, "fax0001.tif"), NOW - 100)
                content = (template.replace(b"{dir}", self.folder.encode())
                           .replace(b"{last}", str(NOW - 500).encode()))
                self.write_settings(content)
                process = self.start_logged(cwd=working)

                if listed is None:
                    self.assertIsNone(self.prompt(timeout=5), "a fax was offered")
                    self.assert_running_without_crash(process)
                    self.assertEqual(self.settings(), content)
                    self.assertEqual(self.opened(), [])
                    continue
                self.answer("Return")
                if listed == CWD:  # Dir "": the pattern "*" lists the working folder
                    opened = windows_path(working) + "\\alt.tif"
                    written = settings_bytes("", NOW - 1000, check_time)
                else:
                    opened = self.folder + "fax0001.tif"
                    written = settings_bytes(self.folder, NOW - 100, check_time)
                self.assertEqual(self.wait_opened(1), [opened])
                self.assertEqual(self.wait_settings(written), written)
                self.assert_running_without_crash(process)
                self.assertEqual(self.opened(), [opened])


if __name__ == "__main__":
    unittest.main()
