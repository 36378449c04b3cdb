"""A fax whose name the ANSI code page (1252, Wine's Western default) cannot hold is offered
with the others, and the associated program receives a path that opens that very file."""
import os
import subprocess
import time
import unittest

from wine import ShellCase, put_file, recorded_paths, settings_bytes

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


if __name__ == "__main__":
    unittest.main()
