"""The real prompt dialog under Wine, answered with keys as a user would."""
import os
import shutil
import struct
import subprocess
import unittest

from wine import TOP, WineCase, wait_for

KEYS = [  # key, code the dialog ends with
    ("Return", 1),   # the default button "Anzeigen": IDOK
    ("Escape", 2),   # IDCANCEL
    ("alt+F4", 2),   # the close box: WM_CLOSE, then IDCANCEL
]


def ico_image_argb(path, size):
    """The ARGB pixels of one image of a 4-bit .ico, top row first, as X11 icons carry them."""
    with open(path, "rb") as file:
        data = file.read()
    count = struct.unpack_from("<H", data, 4)[0]
    for index in range(count):
        width, _, _, _, _, _, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * index)
        if width == size:
            break
    else:
        raise AssertionError(f"no {size} x {size} image")
    header_size = struct.unpack_from("<I", data, offset)[0]
    palette = [struct.unpack_from("<BBBB", data, offset + header_size + 4 * i) for i in range(16)]
    pixels_at = offset + header_size + 64
    row_bytes = (size * 4 + 31) // 32 * 4
    mask_at = pixels_at + row_bytes * size
    mask_row_bytes = (size + 31) // 32 * 4
    argb = []
    for y in reversed(range(size)):  # bottom-up
        for x in range(size):
            byte = data[pixels_at + y * row_bytes + x // 2]
            blue, green, red, _ = palette[byte >> 4 if x % 2 == 0 else byte & 0x0F]
            transparent = data[mask_at + y * mask_row_bytes + x // 8] >> (7 - x % 8) & 1
            argb.append(0 if transparent else 0xFF000000 | red << 16 | green << 8 | blue)
    return argb


class Prompt(WineCase):
    def show_prompt(self):
        process = self.start(self.helper("ShowPrompt.exe"))
        window = self.prompt()
        self.assertIsNotNone(window, "the prompt did not appear")
        return process, window

    def test_keys_choose_show_or_ignore(self):
        for key, code in KEYS:
            with self.subTest(key=key):
                process, window = self.show_prompt()
                self.press(window, key)
                self.assertTrue(wait_for(lambda: process.poll() is not None), "the prompt stayed")
                self.assertEqual(process.returncode, code)
                self.assertEqual(self.visible_windows(), [])

    def test_prompt_is_centred_and_carries_the_program_icon(self):
        process, window = self.show_prompt()
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=self.env,
                                  capture_output=True, text=True, check=True).stdout
        place = dict(line.split("=") for line in geometry.split())
        self.assertAlmostEqual(int(place["X"]) + int(place["WIDTH"]) / 2, 512, delta=2)
        # Without a window manager the title bar is not drawn, but the dialog was centred with it.
        self.assertAlmostEqual(int(place["Y"]) + int(place["HEIGHT"]) / 2, 384, delta=12)

        icon = subprocess.run(["xprop", "-notype", "-id", window, "32c", "_NET_WM_ICON"], env=self.env,
                              capture_output=True, text=True, check=True).stdout
        values = [int(value) for value in icon.split("=", 1)[1].replace(",", " ").split()]
        self.assertEqual(values[:2], [32, 32], "the icon set is the large one")
        self.assertEqual(values[2:2 + 32 * 32], ico_image_argb(os.path.join(TOP, "res", "Velkaron.ico"), 32))
        self.assertEqual(process.poll(), None)


class PromptBesideTyping(WineCase):
    """The prompt of a program in the background comes up above the window the user types in,
    and the keys typed there stay there: none of them answers it."""

    def setUp(self):
        super().setUp()
        typist = os.path.join(self.dir, "Typist.exe")
        shutil.copy(self.helper("Typist.exe"), typist)
        self.typed_log = os.path.join(self.dir, "Typist.log")
        self.start(typist)
        found = wait_for(lambda: self.xdotool("search", "--onlyvisible", "--name", "Schreibfenster"))
        self.assertTrue(found, "the window to type in did not appear")
        self.typist = found[0]
        self.xdotool("windowfocus", "--sync", self.typist)
        self.type_and_see("a")

    def typed(self):
        if not os.path.exists(self.typed_log):
            return b""
        with open(self.typed_log, "rb") as file:
            return file.read()

    def type_and_see(self, text):
        """Types text as the user does, into the window with the keyboard focus, and waits until
        the window to type in has it."""
        before = self.typed()
        self.xdotool("type", "--delay", "50", text)
        self.assertTrue(wait_for(lambda: self.typed() == before + text.encode(), timeout=10),
                        f"the window to type in got {self.typed()!r}, not {text!r} after {before!r}")

    def stacking(self):
        """The display's windows, top first."""
        tree = subprocess.run(["xwininfo", "-root", "-children"], env=self.env, capture_output=True,
                              text=True, check=True).stdout
        return [line.split()[0] for line in tree.splitlines() if line.strip().startswith("0x")]

    def test_keys_typed_elsewhere_do_not_answer_it(self):
        process = self.start(self.helper("ShowPrompt.exe"))
        window = self.prompt()
        self.assertIsNotNone(window, "the prompt did not appear")
        order = [int(w, 16) for w in self.stacking()]
        self.assertLess(order.index(int(window)), order.index(int(self.typist)),
                        "the prompt is below the window typed in")
        state = subprocess.run(["xprop", "-id", window, "_NET_WM_STATE"], env=self.env, capture_output=True,
                               text=True, check=True).stdout
        self.assertIn("_NET_WM_STATE_ABOVE", state, "the prompt is not kept above other windows")
        self.type_and_see("\rx ")
        self.xdotool("key", "Escape")
        # A dialog takes about 2 s to close: long enough to see that it stays.
        self.assertFalse(wait_for(lambda: process.poll() is not None, timeout=4),
                         "a key typed elsewhere answered the prompt")

        # Brought forward by a click, it takes keys: Return chooses the default button.
        self.xdotool("mousemove", "--window", window, "4", "4", "click", "1")
        self.press(window, "Return")
        self.assertTrue(wait_for(lambda: process.poll() is not None), "the prompt stayed")
        self.assertEqual(process.returncode, 1, "Return sent to the prompt chooses Anzeigen")


if __name__ == "__main__":
    unittest.main()
