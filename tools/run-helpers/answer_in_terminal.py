"""Brings the program's prompt to this terminal, for tools/run where no desktop shows it.

answer_in_terminal.py RELAY PROGRAM PID runs RELAY (PromptRelay.exe) under Wine for the Windows
path PROGRAM, prints each dialog it reports as the dialog has it, and presses the button the key
names: Enter the default button and Escape "cancel", as in the dialog itself, a letter the
button whose text starts with it. It ends when the process PID (the program's wine) has ended.
"""
import os
import select
import subprocess
import sys
import termios
import time
import tty

IDCANCEL = 2
ESCAPE, ENTERS = b"\x1b", (b"\r", b"\n")


class Dialog:
    def __init__(self):
        self.title = ""
        self.texts = []
        self.choices = []  # (id, text)
        self.default = None

    def add(self, line):
        kind, _, rest = line.partition(" ")
        if kind == "title":
            self.title = rest
        elif kind == "text":
            self.texts.append(rest)
        elif kind == "choice":
            number, _, text = rest.partition(" ")
            self.choices.append((int(number), text.replace("&", "")))
        elif kind == "default":
            self.default = int(rest)

    def show(self):
        keys = []
        for number, text in self.choices:
            named = " (Enter)" if number == self.default else " (Esc)" if number == IDCANCEL else ""
            keys.append(f"[{text[:1].lower()}] {text}{named}")
        print(f"run: {time.strftime('%H:%M:%S')} {self.title}")
        for text in self.texts:
            print(f"     {text}")
        print("     " + "   ".join(keys), flush=True)

    def choice_for(self, key):
        """The id of the button that key presses, or None."""
        if key in ENTERS:
            return self.default
        if key == ESCAPE:
            return IDCANCEL if any(number == IDCANCEL for number, _ in self.choices) else None
        letter = key.decode("latin-1").lower()
        for number, text in self.choices:
            if text[:1].lower() == letter:
                return number
        return None

    def text_of(self, number):
        return next(text for choice, text in self.choices if choice == number)


def alive(pid):
    try:
        os.kill(pid, 0)
        return True
    except ProcessLookupError:
        return False


def read_key(terminal, pid):
    """One key from the terminal; an escape sequence (an arrow key, say) is read whole and given
    as None, so that only Escape itself means Escape. Gives b"" when the input has ended or the
    program is gone."""
    while alive(pid):
        if not select.select([terminal], [], [], 0.5)[0]:
            continue
        key = os.read(terminal, 1)
        if key != ESCAPE:
            return key
        if select.select([terminal], [], [], 0.05)[0]:
            os.read(terminal, 16)
            return None
        return key
    return b""


class Relay:
    def __init__(self, relay, program):
        self.process = subprocess.Popen(["wine", relay, program], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.pending = b""

    def next_dialog(self, pid):
        """The next dialog the relay reports; None once the program is gone."""
        dialog = Dialog()
        while alive(pid):
            while b"\n" in self.pending:
                line, self.pending = self.pending.split(b"\n", 1)
                text = line.decode("utf-8", "replace")
                if text == "end":
                    return dialog
                dialog.add(text)
            if select.select([self.process.stdout], [], [], 0.5)[0]:
                chunk = os.read(self.process.stdout.fileno(), 4096)
                if not chunk:
                    return None
                self.pending += chunk
        return None

    def press(self, number):
        self.process.stdin.write(b"%d\n" % number)
        self.process.stdin.flush()

    def end(self):
        self.process.kill()
        self.process.wait()


def answer(relay, dialog, terminal, pid):
    """Waits for a key that names a button and presses it; False when no answer can come."""
    if os.isatty(terminal):
        termios.tcflush(terminal, termios.TCIFLUSH)  # keys typed before the question answer nothing
    while True:
        key = read_key(terminal, pid)
        if key == b"":
            return False
        number = dialog.choice_for(key) if key else None
        if number is not None:
            relay.press(number)
            print(f"run: {dialog.text_of(number)}", flush=True)
            return True


def main(relay_program, program, pid):
    pid = int(pid)
    terminal = sys.stdin.fileno()
    saved = termios.tcgetattr(terminal) if os.isatty(terminal) else None
    relay = Relay(relay_program, program)
    try:
        if saved:
            tty.setcbreak(terminal)
        while True:
            dialog = relay.next_dialog(pid)
            if dialog is None:
                return
            dialog.show()
            if not answer(relay, dialog, terminal, pid):
                return
    except KeyboardInterrupt:
        pass
    finally:
        relay.end()
        if saved:
            termios.tcsetattr(terminal, termios.TCSADRAIN, saved)


if __name__ == "__main__":
    main(*sys.argv[1:])
