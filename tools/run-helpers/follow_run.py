"""Tells the terminal what became of the faxes, for tools/run.

follow_run.py LOG PID DESKTOP [FOLDER] prints each line the opener appends to LOG as "run: <line>"
until the process PID (the program's wine) has ended. Where DESKTOP is 1 it hands each path the
opener names on a "show" line to the desktop's own viewer (xdg-open), from outside Wine: there it
can find out first whether the desktop has a viewer for the type at all, and say in one line what
to install where it has none, in place of xdg-open's search through every browser it knows. What
xdg-open prints goes to xdg-open.log beside LOG, not to the terminal.

With FOLDER it also says of each file there that holds a program that it will not be opened: the
program offers such a file under a fax's name and then opens nothing, which looks like a fault.
"""
import os
import shutil
import subprocess
import sys
import threading
import time

LONGEST_HANDOVER_S = 30
LOOK_EVERY_S = 0.2
SCAN_EVERY_S = 1.0

# What to install for the types a fax folder holds, by the start of their MIME type.
VIEWERS = [
    ("application/pdf", "a PDF viewer, such as evince (sudo apt-get install evince)"),
    ("image/tiff", "a TIFF viewer, such as evince (sudo apt-get install evince)"),
    ("image/", "an image viewer, such as eog (sudo apt-get install eog)"),
    ("text/", "a text editor, such as mousepad (sudo apt-get install mousepad)"),
    ("inode/directory", "a file manager, such as thunar (sudo apt-get install thunar)"),
]

_printing = threading.Lock()


def say(text):
    with _printing:
        print("run: " + text, flush=True)


def now():
    return time.strftime("%H:%M:%S")


def alive(pid):
    try:
        os.kill(pid, 0)
        return True
    except ProcessLookupError:
        return False


def query(*words):
    done = subprocess.run(["xdg-mime", "query", *words], capture_output=True, text=True)
    return done.stdout.strip().split(";")[0] if done.returncode == 0 else ""


def what_to_install(mime):
    return next((viewer for start, viewer in VIEWERS if mime.startswith(start)), f"a program for {mime}")


class Desktop:
    def __init__(self, log):
        self.noise = os.path.join(os.path.dirname(log), "xdg-open.log")
        self.missing = [tool for tool in ("xdg-open", "xdg-mime") if not shutil.which(tool)]

    def show(self, path, shown_as):
        """Hands path to the desktop's viewer, in the background; says so where it cannot."""
        why_not = self._why_it_cannot_show(path)
        if why_not:
            say(f"{now()} cannot show {shown_as}: {why_not}")
        else:
            threading.Thread(target=self._open, args=(path, shown_as), daemon=True).start()

    def _why_it_cannot_show(self, path):
        if self.missing:
            verb = "is" if len(self.missing) == 1 else "are"
            return f"{' and '.join(self.missing)} {verb} missing (sudo apt-get install xdg-utils)"
        mime = query("filetype", path)
        if not mime:
            return "its type is not known to this desktop"
        if not query("default", mime):
            return f"this desktop has no viewer for {mime}; install {what_to_install(mime)}"
        return None

    def _open(self, path, shown_as):
        with open(self.noise, "ab") as noise:
            viewer = subprocess.Popen(["xdg-open", path], stdin=subprocess.DEVNULL, stdout=noise,
                                      stderr=noise, start_new_session=True)
        try:
            code = viewer.wait(LONGEST_HANDOVER_S)
        except subprocess.TimeoutExpired:
            return  # a viewer that stays in the foreground has started
        if code != 0:
            say(f"{now()} cannot show {shown_as}: xdg-open ended with {code} (its messages: {self.noise})")


class ProgramsInFolder:
    """Says once of each file in the folder that begins as a program does ("MZ") that it will not
    be opened; again only after it has held something else. Dot names are passed over, as the
    program passes them over."""

    def __init__(self, folder):
        self.folder = folder
        self.seen = {}  # name: the change time it was looked at with
        self.told = set()

    def scan(self):
        try:
            entries = list(os.scandir(self.folder))
        except OSError:
            return
        for entry in entries:
            try:
                if entry.name.startswith(".") or not entry.is_file() or self.seen.get(entry.name) == entry.stat().st_ctime_ns:
                    continue
                self.seen[entry.name] = entry.stat().st_ctime_ns
                with open(entry.path, "rb") as file:
                    holds_program = file.read(2) == b"MZ"
            except OSError:
                continue
            if holds_program and entry.name not in self.told:
                self.told.add(entry.name)
                say(f"{now()} {entry.name} will not be opened: it holds a program (it begins with \"MZ\"), "
                    f"and Velkaron opens no program, whatever its name")
            elif not holds_program:
                self.told.discard(entry.name)


def follow(log, pid, desktop, programs):
    shown_as = ""
    pending = b""
    next_scan = 0.0
    with open(log, "rb") as lines:
        while True:
            running = alive(pid)
            if programs and time.monotonic() >= next_scan:
                programs.scan()
                next_scan = time.monotonic() + SCAN_EVERY_S
            pending += lines.read()
            while b"\n" in pending:
                line, pending = pending.split(b"\n", 1)
                text = line.decode("utf-8", "replace")
                if text.startswith("show "):
                    if desktop:
                        desktop.show(os.fsdecode(line[len("show "):]), shown_as)
                else:
                    shown_as = text.split(" opened ", 1)[-1]
                    say(text)
            if not running:
                return
            time.sleep(LOOK_EVERY_S)


def main(log, pid, on_desktop, folder=None):
    try:
        follow(log, int(pid), Desktop(log) if on_desktop == "1" else None,
               ProgramsInFolder(folder) if folder else None)
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main(*sys.argv[1:])
