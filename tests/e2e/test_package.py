"""tools/package: the zip that an office gets holds the Velkaron.exe that the tests run and the
README's German section as LIESMICH.txt, plain text written for Windows' Notepad.

The version and the section are worked out here on their own, not with the tool's code.
"""
import os
import re
import subprocess
import unittest
import zipfile

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.environ.get("VELKARON_WINDOWS_BUILD", os.path.join(TOP, "build", "windows"))
BOM = b"\xef\xbb\xbf"


def version():
    with open(os.path.join(TOP, "res", "Version.h"), encoding="ascii") as file:
        numbers = re.search(r"^#define VELKARON_VERSION ([0-9, ]+)$", file.read(), re.MULTILINE).group(1)
    return ".".join(number.strip() for number in numbers.split(","))


def german_section():
    with open(os.path.join(TOP, "README.md"), encoding="utf-8") as file:
        readme = file.read()
    return re.search(r"^## Anleitung\n.*?(?=^## |\Z)", readme, re.MULTILINE | re.DOTALL).group(0)


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.zip = os.path.join(TOP, "dist", f"Velkaron-{version()}.zip")
        # A zip from an earlier run must not stand in for the one this run writes.
        if os.path.exists(cls.zip):
            os.remove(cls.zip)
        done = subprocess.run([os.path.join(TOP, "tools", "package")], capture_output=True, text=True)
        if done.returncode != 0:
            raise AssertionError(f"tools/package failed ({done.returncode}):\n{done.stdout}{done.stderr}")
        cls.printed = done.stdout
        with zipfile.ZipFile(cls.zip) as archive:
            cls.names = archive.namelist()
            cls.files = {name: archive.read(name) for name in cls.names}
            cls.infos = {info.filename: info for info in archive.infolist()}

    def test_prints_the_path_it_wrote(self):
        self.assertIn(self.zip, self.printed)

    def test_holds_exactly_the_program_and_the_readme_at_its_top(self):
        self.assertEqual(sorted(self.names), ["LIESMICH.txt", "Velkaron.exe"])

    def test_program_is_the_one_the_tests_run(self):
        with open(os.path.join(BUILD, "Velkaron.exe"), "rb") as file:
            tested = file.read()
        self.assertTrue(self.files["Velkaron.exe"] == tested,
                        f"the zip's Velkaron.exe differs from {BUILD}/Velkaron.exe")

    def test_readme_can_be_read_by_everyone_once_unpacked(self):
        mode = self.infos["LIESMICH.txt"].external_attr >> 16
        self.assertEqual(mode & 0o777, 0o644, oct(mode))

    def test_readme_is_utf8_with_a_byte_order_mark_and_crlf_line_ends(self):
        readme = self.files["LIESMICH.txt"]
        self.assertTrue(readme.startswith(BOM), readme[:16])
        self.assertIsNone(re.search(rb"\r(?!\n)|(?<!\r)\n", readme), "a line end other than CRLF")

    def text(self):
        return self.files["LIESMICH.txt"][len(BOM):].decode("utf-8").replace("\r\n", "\n")

    def test_readme_is_plain_text_with_lines_that_fit_notepad(self):
        for number, line in enumerate(self.text().split("\n"), 1):
            with self.subTest(line=number):
                self.assertLessEqual(len(line), 78, line)
                self.assertIsNone(re.search(r"^#+ |\*\*|`", line), line)

    def test_readme_begins_with_a_title_with_the_version(self):
        title, underline = self.text().split("\n")[:2]
        self.assertEqual(title, f"Velkaron {version()}: Anleitung")
        self.assertEqual(underline, "=" * len(title))

    def test_readme_has_every_word_of_the_german_section_in_its_order(self):
        section = re.sub(r"^```.*$|^#+ |\*\*|`", "", german_section(), flags=re.MULTILINE).split()
        lines = self.text().split("\n")[2:]
        text = " ".join(line for line in lines if not re.fullmatch(r"[-=~]+", line)).split()
        self.assertEqual(text, section[1:])


if __name__ == "__main__":
    unittest.main()
