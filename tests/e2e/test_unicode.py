"""A fax whose name the ANSI code page (1252, Wine's Western default) cannot hold is offered
with the others, and the associated program receives a path that opens that very file."""
import os
import subprocess
import time
import unittest

from wine import ShellCase, put_file, recorded_paths, settings_bytes, windows_path

NOW = int(time.time())


class NameOutsideTheCodePage(ShellCase):
    def unix_path(self, windows):
        result = subprocess.run(["winepath", "-u", windows], env=self.env, capture_output=True, text=True,
                                check=True)
        return result.stdout.strip()

    def opened_as_given(self):
        """The paths the viewer was given, as the system gave them (an 8-bit viewer sees a
        look-alike of a name its code page cannot hold, which opens nothing)."""
        return recorded_paths(os.path.join(os.path.dirname(self.recorder), "Recorder.utf8.log"), "utf-8")

    def test_is_offered_and_opened_as_that_very_file(self):
        # Wine reads Linux names by the locale's character set, and takes code page 1252 from it.
        self.env = {key: value for key, value in self.env.items() if not key.startswith("LC_")}
        self.env["LANG"] = "C.UTF-8"
        unicode_fax = put_file(os.path.join(self.faxes, "Łódź Angebot.tif"), NOW - 50, b"II*\x00lodz")
        plain_fax = put_file(os.path.join(self.faxes, "fax.tif"), NOW - 100)
        self.start(self.exe, self.folder)
        self.answer("Return")
        self.assertEqual(len(self.wait_opened(2)), 2)
        opened = self.opened_as_given()
        self.assertEqual(sorted(os.path.realpath(self.unix_path(path)) for path in opened),
                         sorted(os.path.realpath(path) for path in (plain_fax, unicode_fax)))
        self.assertEqual(self.settings(), settings_bytes(self.folder, NOW - 50, 30))



class DirOfTheSettingsFileInUtf8(ShellCase):
    """Windows' Editor saves the settings file in UTF-8 once an umlaut is typed into its Dir, with
    or without a byte-order mark. Started without argument, the program watches the folder that
    Dir names, and writes Dir back byte for byte as it was read."""

    def setUp(self):
        super().setUp()
        # Wine reads Linux names by the locale's character set, and takes code page 1252 from it.
        self.env = {key: value for key, value in self.env.items() if not key.startswith("LC_")}
        self.env["LANG"] = "C.UTF-8"

    def unix_path(self, windows):
        result = subprocess.run(["winepath", "-u", windows], env=self.env, capture_output=True, text=True,
                                check=True)
        return os.path.realpath(result.stdout.strip())

    def opened_files(self, count):
        """The files the viewer was given, as Linux paths, once count of them were."""
        log = os.path.join(os.path.dirname(self.recorder), "Recorder.utf8.log")
        self.wait_opened(count)
        return [self.unix_path(path) for path in recorded_paths(log, "utf-8")]

    def offers_from(self, folder_name, dir_bytes, file_start=b"", also=()):
        for name in (folder_name, *also):
            os.mkdir(os.path.join(self.dir, name))
            put_file(os.path.join(self.dir, name, "fax.tif"), NOW - 100)
        content = file_start + settings_bytes("{dir}", NOW - 500, 30).replace(b"{dir}", dir_bytes)
        with open(os.path.join(self.dir, "Velkaron.vlk"), "wb") as file:
            file.write(content)
        self.start(self.exe)
        self.answer("Return")
        self.assertEqual(self.opened_files(1), [os.path.realpath(os.path.join(self.dir, folder_name, "fax.tif"))])
        expected = settings_bytes("{dir}", NOW - 100, 30).replace(b"{dir}", dir_bytes)
        self.assertEqual(self.wait_settings(expected), expected)

    def dir_of(self, name, encoding):
        return (windows_path(os.path.join(self.dir, name)) + "\\").encode(encoding)

    def test_utf8_without_byte_order_mark(self):
        self.offers_from("Fax Eingang Ä", self.dir_of("Fax Eingang Ä", "utf-8"))

    def test_utf8_with_byte_order_mark(self):
        self.offers_from("Fax Eingang Ä", self.dir_of("Fax Eingang Ä", "utf-8"), file_start=b"\xef\xbb\xbf")

    def test_ansi_as_before(self):
        self.offers_from("Fax Eingang Ä", self.dir_of("Fax Eingang Ä", "cp1252"))

    def test_a_folder_that_the_ansi_reading_names_goes_first(self):
        # C3 84, Ä in UTF-8, is Ã„ in code page 1252.
        self.offers_from("Fax Eingang Ã„", self.dir_of("Fax Eingang Ä", "utf-8"), also=["Fax Eingang Ä"])

    def test_utf8_beyond_the_code_page_by_the_short_name(self):
        self.offers_from("Faxe Łódź", self.dir_of("Faxe Łódź", "utf-8"))


if __name__ == "__main__":
    unittest.main()
