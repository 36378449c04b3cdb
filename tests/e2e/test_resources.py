"""The resources of the built Velkaron.exe: the prompt dialog, the icon and the version block;
and the DLLs it needs.

They are read out of the exe with pefile and cross-checked with icoutils' wrestool, two readers
that are not ours, and the binary layouts are decoded here byte by byte, as Windows reads them.
"""
import functools
import os
import re
import struct
import subprocess
import unittest

import pefile

from wine import PROMPT_TITLE

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.environ.get("VELKARON_WINDOWS_BUILD", os.path.join(TOP, "build", "windows"))
EXE = os.path.join(BUILD, "Velkaron.exe")
ICO = os.path.join(TOP, "res", "Velkaron.ico")

RT_ICON, RT_DIALOG, RT_GROUP_ICON, RT_VERSION = 3, 5, 14, 16
GERMAN = 1031
DS_SETFONT = 0x40
BUTTON, STATIC = 0x0080, 0x0082

PROMPT = {
    "dlgVer": 1, "signature": 0xFFFF,
    "style": 0x90C800C0, "exStyle": 0x00040000,
    "x": 0, "y": 0, "cx": 320, "cy": 58,
    "menu": None, "windowClass": None, "title": PROMPT_TITLE,
    "pointsize": 8, "weight": 0, "italic": 0, "charset": 1, "typeface": "MS Sans Serif",
}
PROMPT_CONTROLS = [
    {"id": 1, "windowClass": BUTTON, "title": "Anzeigen",
     "x": 260, "y": 7, "cx": 50, "cy": 14, "style": 0x50010001, "exStyle": 0},
    {"id": 2, "windowClass": BUTTON, "title": "Ignorieren",
     "x": 260, "y": 23, "cx": 50, "cy": 14, "style": 0x50010000, "exStyle": 0},
    {"id": -1, "windowClass": STATIC, "title": "Sollen die Faxe angezeigt werden?",
     "x": 27, "y": 21, "cx": 200, "cy": 8, "style": 0x50020000, "exStyle": 0},
]
# (width, height, bColorCount, wPlanes, wBitCount), in the group's order, and their RT_ICON ids.
ICON_IMAGES = [(32, 32, 16, 1, 4), (16, 16, 16, 1, 4)]
ICON_IDS = [1, 2]
# Only DLLs that every Windows has; ole32 for COM, which the shell may need.
IMPORTED_DLLS = ["ADVAPI32.DLL", "KERNEL32.DLL", "MSVCRT.DLL", "OLE32.DLL", "SHELL32.DLL", "USER32.DLL"]
VERSION_NUMBERS = {"FileVersion": (1, 0, 0, 1), "ProductVersion": (1, 0, 0, 1)}
# VOS__WINDOWS32, VFT_APP.
VERSION_FIELDS = {"FileFlagsMask": 0x3F, "FileFlags": 0, "FileOS": 4, "FileType": 1, "FileSubtype": 0}
VERSION_STRINGS = {
    "CompanyName": "",
    "FileDescription": "MFC-Anwendung Velkaron",
    "FileVersion": "1, 0, 0, 1",
    "InternalName": "Velkaron",
    "LegalTrademarks": "",
    "OriginalFilename": "Velkaron.EXE",
    "ProductName": "Anwendung Velkaron",
    "ProductVersion": "1, 0, 0, 1",
}


class Reader:
    """Little-endian fields from a resource, front to back."""

    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, layout):
        values = struct.unpack_from("<" + layout, self.data, self.at)
        self.at += struct.calcsize("<" + layout)
        return values

    def text(self):
        end = self.at
        while self.data[end:end + 2] != b"\0\0":
            end += 2
        text = self.data[self.at:end].decode("utf-16-le")
        self.at = end + 2
        return text

    def text_or_ordinal(self):
        """None for an absent name, an int for the 0xFFFF-ordinal form, else the string."""
        (first,) = struct.unpack_from("<H", self.data, self.at)
        if first == 0:
            self.at += 2
            return None
        if first == 0xFFFF:
            return self.take("HH")[1]
        return self.text()

    def align(self):
        self.at += -self.at % 4

    def left(self):
        return len(self.data) - self.at


def parse_dialog(data):
    """A DLGTEMPLATEEX and its DLGITEMTEMPLATEEX controls, as dicts of their fields."""
    read = Reader(data)
    dialog = dict(zip(("dlgVer", "signature", "helpID", "exStyle", "style", "cDlgItems",
                       "x", "y", "cx", "cy"), read.take("HHIIIHhhhh")))
    dialog["menu"] = read.text_or_ordinal()
    dialog["windowClass"] = read.text_or_ordinal()
    dialog["title"] = read.text()
    if dialog["style"] & DS_SETFONT:
        dialog.update(zip(("pointsize", "weight", "italic", "charset"), read.take("HHBB")))
        dialog["typeface"] = read.text()
    controls = []
    for _ in range(dialog.pop("cDlgItems")):
        read.align()
        control = dict(zip(("helpID", "exStyle", "style", "x", "y", "cx", "cy", "id"),
                           read.take("IIIhhhhi")))
        control["windowClass"] = read.text_or_ordinal()
        control["title"] = read.text_or_ordinal()
        (extra,) = read.take("H")
        read.at += extra
        controls.append(control)
    return dialog, controls, read.left()


def icon_directory(data, entry_layout):
    """The header and entries of an ICONDIR (file) or GRPICONDIR (resource)."""
    read = Reader(data)
    reserved, kind, count = read.take("HHH")
    return (reserved, kind), [read.take(entry_layout) for _ in range(count)]


def ico_images(data):
    """An .ico file's images: ((width, height, colours, planes, bits), image bytes) each."""
    _, entries = icon_directory(data, "BBBBHHII")
    return [((w or 256, h or 256, colours, planes, bits), data[offset:offset + size])
            for w, h, colours, _, planes, bits, size, offset in entries]


def bitmap_header(image):
    """(biSize, biWidth, biHeight, biPlanes, biBitCount) of an icon image."""
    return struct.unpack_from("<IiiHH", image)


@functools.lru_cache(maxsize=None)
def exe_resources():
    """{(type, name, language): bytes} of every resource in the exe, as pefile reads them."""
    pe = pefile.PE(EXE)
    resources = {}
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for name in kind.directory.entries:
            for language in name.directory.entries:
                entry = language.data.struct
                key = (kind.id if kind.name is None else str(kind.name),
                       name.id if name.name is None else str(name.name), language.id)
                resources[key] = pe.get_data(entry.OffsetToData, entry.Size)
    return resources


def of_type(kind):
    return {key[1:]: data for key, data in exe_resources().items() if key[0] == kind}


def wrestool(*args):
    return subprocess.run(["wrestool", *args, EXE], check=True, capture_output=True).stdout


def wrestool_listing():
    """(type, name, language) of each resource `wrestool -l` lists."""
    def value(text):
        return int(text) if text.lstrip("-").isdigit() else text.strip("'")
    listing = re.findall(r"--type=(\S+) --name=(\S+) --language=(\S+)", wrestool("-l").decode())
    return [tuple(value(field) for field in row) for row in listing]


class Listing(unittest.TestCase):
    def test_wrestool_finds_the_same_resources_with_the_same_bytes(self):
        listing = wrestool_listing()
        self.assertEqual(sorted(listing, key=str), sorted(exe_resources(), key=str))
        for kind, name, language in listing:
            with self.subTest(type=kind, name=name, language=language):
                raw = wrestool("-x", "--raw", f"--type={kind}", f"--name={name}",
                               f"--language={language}")
                self.assertEqual(raw, exe_resources()[kind, name, language])


class PromptDialog(unittest.TestCase):
    def test_prompt_is_a_german_extended_template_with_its_three_controls_in_order(self):
        self.assertEqual(list(of_type(RT_DIALOG)), [(102, GERMAN)])
        dialog, controls, left = parse_dialog(of_type(RT_DIALOG)[102, GERMAN])
        self.assertEqual({key: dialog.get(key) for key in PROMPT}, PROMPT)
        self.assertEqual([{key: control[key] for key in PROMPT_CONTROLS[0]} for control in controls],
                         PROMPT_CONTROLS)
        self.assertEqual(left, 0, "bytes after the last control")


class Icon(unittest.TestCase):
    def group_entries(self):
        groups = of_type(RT_GROUP_ICON)
        self.assertEqual(list(groups), [(128, GERMAN)])
        header, entries = icon_directory(groups[128, GERMAN], "BBBBHHIH")
        self.assertEqual(header, (0, 1))
        return entries

    def group_images(self):
        """The group's entries with the RT_ICON image each one names."""
        icons = of_type(RT_ICON)
        images = []
        for w, h, colours, _, planes, bits, size, icon_id in self.group_entries():
            self.assertIn((icon_id, GERMAN), icons)
            image = icons[icon_id, GERMAN]
            self.assertEqual(len(image), size)
            images.append(((w or 256, h or 256, colours, planes, bits), image))
        return images

    def test_one_group_of_a_32_and_a_16_pixel_image_in_16_colours(self):
        self.assertEqual([entry[-1] for entry in self.group_entries()], ICON_IDS)
        self.assertEqual(sorted(of_type(RT_ICON)), [(icon_id, GERMAN) for icon_id in ICON_IDS])
        images = self.group_images()
        self.assertEqual([entry for entry, _ in images], ICON_IMAGES)
        self.assertEqual([bitmap_header(image) for _, image in images],
                         [(40, w, 2 * h, planes, bits) for w, h, _, planes, bits in ICON_IMAGES])

    def test_icon_is_res_velkaron_ico_and_wrestool_extracts_the_same(self):
        images = self.group_images()
        with open(ICO, "rb") as file:
            self.assertEqual(ico_images(file.read()), images)
        extracted = wrestool("-x", f"--type={RT_GROUP_ICON}", "--name=128", f"--language={GERMAN}")
        self.assertEqual(ico_images(extracted), images)


class Imports(unittest.TestCase):
    def test_only_dlls_that_every_windows_has(self):
        pe = pefile.PE(EXE)
        dlls = sorted(entry.dll.decode().upper() for entry in pe.DIRECTORY_ENTRY_IMPORT)
        self.assertEqual(dlls, IMPORTED_DLLS)


class Version(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(EXE)

    def test_one_german_version_block_with_the_fixed_part(self):
        self.assertEqual(list(of_type(RT_VERSION)), [(1, GERMAN)])
        (fixed,) = self.pe.VS_FIXEDFILEINFO
        self.assertEqual(fixed.Signature, 0xFEEF04BD)
        numbers = {}
        for name in VERSION_NUMBERS:
            ms, ls = getattr(fixed, name + "MS"), getattr(fixed, name + "LS")
            numbers[name] = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
        self.assertEqual(numbers, VERSION_NUMBERS)
        self.assertEqual({name: getattr(fixed, name) for name in VERSION_FIELDS}, VERSION_FIELDS)

    def test_strings_in_one_german_unicode_table_and_the_translation(self):
        blocks = [block for info in self.pe.FileInfo for block in info]
        self.assertEqual(sorted(block.Key for block in blocks), [b"StringFileInfo", b"VarFileInfo"])
        blocks = {block.Key: block for block in blocks}

        (table,) = blocks[b"StringFileInfo"].StringTable
        lang_id = table.LangID.decode() if isinstance(table.LangID, bytes) else table.LangID
        self.assertEqual(lang_id.upper(), "040704B0")
        strings = {key.decode(): value.decode() for key, value in table.entries.items()}
        copyright_text = strings.pop("LegalCopyright", "")
        self.assertIn("Copyright", copyright_text)
        self.assertEqual(strings, VERSION_STRINGS)

        (var,) = blocks[b"VarFileInfo"].Var
        self.assertEqual(list(var.entry), [b"Translation"])
        words = [int(word, 16) for word in var.entry[b"Translation"].split()]
        self.assertEqual(words, [0x0407, 0x04B0])


if __name__ == "__main__":
    unittest.main()
