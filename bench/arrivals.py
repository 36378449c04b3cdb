#!/usr/bin/env python3
"""The time from a fax's arrival to its prompt: Velkaron.exe, woken by the folder's change
notification, beside VelkaronPolling.exe, the same program whose notification can never be set up,
so that it finds a fax only at its next plain pass.

Both run at once, so that both see the same load: each in settings mode with CheckTime 30, from a
copy beside its settings file, in a Wine prefix and on an Xvfb display of its own, watching a
folder of its own. For each, a fax is put into the folder at a random moment; the prompt's window
is looked for every 50 ms; once seen, it is answered with Return, and once it is gone and the
settings file has moved on to the fax, the next fax comes after a random wait.

Then the woken program gets faxes written over 10 s, a byte every 200 ms by a process that holds no
sharing mode, as a fax server on Linux writing into a Samba share does: the time from the last
write to the prompt, and whether a prompt came while the fax was still being written.

usage: arrivals.py WORK_FOLDER, with the programs and the Wine prefix of the end-to-end tests
(tests/e2e/wine.py: VELKARON_WINDOWS_BUILD, VELKARON_WINEPREFIX).
VELKARON_ARRIVALS: arrivals of the polling program (default 24); the woken one goes on as long.
VELKARON_SEED: the seed of the random waits, to run the same waits again (default: the clock's).
"""
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import threading
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(TOP, "tests", "e2e"))
from wine import (BUILD, PROMPT_TITLE_PATTERN, TEMPLATE_PREFIX, end_wine, open_display, wait_for,
                  wine_env, windows_path, xdotool)

CHECK_TIME = 30
LOOK_EVERY = 0.05
# Longer than any pass takes to come, even the plain one.
PROMPT_WITHIN = CHECK_TIME + 30
# Without a window manager, Wine's dialog takes about 2 s to close.
ANSWER_DONE_WITHIN = 30
# Wine's start and the first pass, over the empty folder, are behind by then.
START_UP = 5
WOKEN_GOAL_MEDIAN = 2.0
WOKEN_GOAL_MAXIMUM = 5.0
SLOW_FAXES = 3
SLOW_STEPS = 50
SLOW_EVERY = 0.2


class Side:
    """One program with its prefix, display, folder and settings file."""

    def __init__(self, label, program, work, waits):
        self.label = label
        self.name = os.path.basename(program)
        self.waits = waits  # (shortest, longest) wait before a fax, s
        self.dir = os.path.join(work, label)
        self.faxes = os.path.join(self.dir, "Faxe")
        os.makedirs(self.faxes)
        self.exe = os.path.join(self.dir, self.name)
        shutil.copy(program, self.exe)
        self.settings = os.path.splitext(self.exe)[0] + ".vlk"
        with open(self.settings, "w") as file:
            file.write(f"<Dir>{windows_path(self.faxes)}\\</Dir>\n<CheckTime>{CHECK_TIME}</CheckTime>\n")
        self.prefix = os.path.join(self.dir, "prefix")
        shutil.copytree(TEMPLATE_PREFIX, self.prefix, symlinks=True)
        self.xvfb = None
        self.process = None
        self.latencies = []
        self.after_last_write = []
        self.failure = None

    def start(self):
        self.xvfb, display = open_display()
        self.env = wine_env(self.prefix, display)
        self.process = subprocess.Popen(["wine", self.exe], env=self.env, cwd=self.dir,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop(self):
        if self.process:
            end_wine(self.env)
            self.process.wait()
        if self.xvfb:
            self.xvfb.kill()
            self.xvfb.wait()

    def prompt(self):
        found = xdotool(self.env, "search", "--onlyvisible", "--name", PROMPT_TITLE_PATTERN)
        return found[0] if found else None

    def wait_prompt(self):
        return wait_for(self.prompt, PROMPT_WITHIN, LOOK_EVERY)

    def answer(self, window, number, stamp):
        """Return on the prompt of fax number, whose time stamp LastTime is to reach."""
        xdotool(self.env, "key", "--window", window, "Return")
        def done():
            return self.prompt() is None and (self.last_time() or 0) >= stamp
        if not wait_for(done, ANSWER_DONE_WITHIN, LOOK_EVERY):
            raise RuntimeError(f"the prompt of fax {number} stayed, or LastTime did not reach it")

    def last_time(self):
        try:
            with open(self.settings) as file:
                found = re.search(r"<LastTime>(-?\d+)</LastTime>", file.read())
        except OSError:
            return None
        return int(found.group(1)) if found else None

    def arrive(self, number):
        """Puts one fax into the folder; its time stamp, which LastTime is to reach."""
        path = os.path.join(self.faxes, f"fax{number:04d}.tif")
        with open(path, "wb") as file:
            file.write(b"II*\x00fax")
        return int(os.stat(path).st_mtime)

    def one_arrival(self, number):
        arrived = time.monotonic()
        stamp = self.arrive(number)
        window = self.wait_prompt()
        seen = time.monotonic()
        if not window:
            raise RuntimeError(f"no prompt within {PROMPT_WITHIN} s of fax {number}")
        self.latencies.append(seen - arrived)
        print(f"  {self.label:<8} fax {number:3d}: prompt after {seen - arrived:6.2f} s", flush=True)
        self.answer(window, number, stamp)

    def one_slow_arrival(self, number):
        """A fax written a byte at a time; no prompt may come before its last byte."""
        path = os.path.join(self.faxes, f"fax{number:04d}.tif")
        for _ in range(SLOW_STEPS):
            with open(path, "ab") as file:
                file.write(b"x")
            if self.prompt():
                raise RuntimeError(f"a prompt while fax {number} was still being written")
            time.sleep(SLOW_EVERY)
        last_write = time.monotonic() - SLOW_EVERY
        window = self.wait_prompt()
        if not window:
            raise RuntimeError(f"no prompt within {PROMPT_WITHIN} s of the last write of fax {number}")
        self.after_last_write.append(time.monotonic() - last_write)
        print(f"  {self.label:<8} fax {number:3d}, written over {SLOW_STEPS * SLOW_EVERY:.0f} s: prompt"
              f" {self.after_last_write[-1]:6.2f} s after its last write", flush=True)
        stamp = int(os.stat(path).st_mtime)
        self.answer(window, number, stamp)

    def run_slow(self, rng, first):
        try:
            for number in range(first, first + SLOW_FAXES):
                time.sleep(rng.uniform(*self.waits))
                self.one_slow_arrival(number)
        except RuntimeError as error:
            self.failure = str(error)

    def run(self, rng, keep_going, arrivals):
        """Arrivals until there were as many as asked and keep_going() says no more."""
        try:
            number = 1
            while number <= arrivals or keep_going():
                time.sleep(rng.uniform(*self.waits))
                self.one_arrival(number)
                number += 1
        except RuntimeError as error:
            self.failure = str(error)


def report(sides, seed):
    print(f"\nTime from a fax's arrival to its prompt, s (both programs at once, CheckTime {CHECK_TIME},"
          f" seed {seed})")
    print("  program               waits for its pass on       waits  arrivals   median  maximum  minimum")
    for side, woken_by in sides:
        if side.latencies:
            print(f"  {side.name:<20}  {woken_by:<26} {side.waits[0]:2.0f}..{side.waits[1]:2.0f}  {len(side.latencies):8d}"
                  f"  {statistics.median(side.latencies):7.2f}  {max(side.latencies):7.2f}"
                  f"  {min(side.latencies):7.2f}")
        if side.failure:
            print(f"  {side.name}: FAILED: {side.failure}")
    print("  (waits: the random wait before each fax, s, from the end of the last answer)")
    woken = sides[0][0]
    met = (not woken.failure and woken.latencies and statistics.median(woken.latencies) <= WOKEN_GOAL_MEDIAN
           and max(woken.latencies) <= WOKEN_GOAL_MAXIMUM)
    print(f"  goal for the woken pass: median <= {WOKEN_GOAL_MEDIAN:.0f} s, maximum <= {WOKEN_GOAL_MAXIMUM:.0f} s:"
          f" {'met' if met else 'NOT met'}")
    if woken.after_last_write:
        print(f"\nA fax written over {SLOW_STEPS * SLOW_EVERY:.0f} s ({SLOW_STEPS} bytes, one every {SLOW_EVERY} s, no sharing"
              f" mode), {woken.name}: {len(woken.after_last_write)} faxes, no prompt before the last write;"
              f" from the last write to the prompt, s: median {statistics.median(woken.after_last_write):.2f},"
              f" maximum {max(woken.after_last_write):.2f}")
    return all(not side.failure for side, _ in sides)


def main(work):
    arrivals = int(os.environ.get("VELKARON_ARRIVALS", "24"))
    seed = int(os.environ.get("VELKARON_SEED", str(time.time_ns() % 1000000)))
    # The plain pass comes CheckTime after the last one ended, so its waits span all of CheckTime:
    # a fax then comes at any moment of its interval, not only early in it.
    woken = Side("woken", os.path.join(BUILD, "Velkaron.exe"), work, (1, 10))
    polling = Side("polling", os.path.join(BUILD, "bench", "VelkaronPolling.exe"), work, (1, CHECK_TIME))
    polling_done = threading.Event()

    def run_woken():
        rng = random.Random(f"{seed} woken")
        woken.run(rng, lambda: not polling_done.is_set(), arrivals)
        if not woken.failure:
            woken.run_slow(rng, len(woken.latencies) + 1)

    def run_polling():
        try:
            polling.run(random.Random(f"{seed} polling"), lambda: False, arrivals)
        finally:
            polling_done.set()

    runs = [threading.Thread(target=run_woken), threading.Thread(target=run_polling)]
    print(f"Arrivals: {arrivals} for {polling.name}, as many for {woken.name} meanwhile (seed {seed})")
    try:
        for side in (woken, polling):
            side.start()
        time.sleep(START_UP)
        for run in runs:
            run.start()
        for run in runs:
            run.join()
    finally:
        polling_done.set()
        for side in (woken, polling):
            side.stop()
    return 0 if report([(woken, "the folder's notification"), (polling, f"a plain sleep of {CHECK_TIME} s")], seed) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
