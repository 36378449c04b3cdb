"""A fax whose name the ANSI code page (1252, Wine's Western default) cannot hold is offered
with the others, and the associated program receives a path that opens that very file."""
import os
import subprocess
import time
import unittest

from wine import ShellCase, put_file, settings_bytes

NOW = int(time.time())


class NameOutsideTheCodePage(ShellCase):
    def unix_path(self, windows):
        result = subprocess.run(["winepath", "-u", windows], env=self.env, capture_output=True, text=True,
                                check=True)
        return result.stdout.strip()

    def test_is_offered_and_opened_as_that_very_file(self):
        env = dict(self.env)
        env.pop("LANG", None)
        env.pop("LC_ALL", None)
        self.env = dict(env, LANG="de_DE.UTF-8")
        unicode_fax = put_file(os.path.join(self.faxes, "Łódź Angebot.tif"), NOW - 50, b"II*\x00lodz")
        plain_fax = put_file(os.path.join(self.faxes, "fax.tif"), NOW - 100)
        self.start(self.exe, self.folder)
        self.answer("Return")
        opened = self.wait_opened(2)
        self.assertEqual(len(opened), 2, opened)
        self.assertEqual(sorted(os.path.realpath(self.unix_path(path)) for path in opened),
                         sorted(os.path.realpath(path) for path in (plain_fax, unicode_fax)))
        self.assertEqual(self.settings(), settings_bytes(self.folder, NOW - 50, 30))


if __name__ == "__main__":
    unittest.main()
