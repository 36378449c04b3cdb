"""The real program under Wine, told by the folder's notification what came: a fax moved in or
renamed into place keeps its old time stamps and is offered all the same, once; a fax renamed
after it was opened is not offered again, one renamed while its prompt was up is opened under its
new name; a share whose clock runs ahead has its faxes recorded by that clock."""
import os
import time
import unittest

from wine import ShellCase, put_file, settings_bytes, wait_for

NOW = int(time.time())
HOUR = 3600


class NamesCase(ShellCase):
    def start_watching(self, last_time):
        with open(os.path.join(self.dir, "Velkaron.vlk"), "wb") as file:
            file.write(settings_bytes(self.folder, last_time, HOUR))
        process = self.start(self.exe)
        # The first pass finds nothing new and waits on the notification.
        self.assertIsNone(self.prompt(timeout=3))
        return process

    def offered_and_opened_once(self, name):
        self.assertIsNotNone(self.prompt(timeout=20), "no prompt within 20 s")
        self.answer("Return")
        self.assertEqual(self.wait_opened(1), [self.folder + name])
        self.assertIsNone(self.prompt(timeout=5), "offered again")
        self.assertEqual(self.opened(), [self.folder + name])


class MovedOrRenamedIn(NamesCase):
    def test_a_fax_moved_in_from_a_folder_beside_it_stamped_two_hours_ago(self):
        beside = os.path.join(self.dir, "Ablage")
        os.mkdir(beside)
        put_file(os.path.join(beside, "fax0001.tif"), NOW - 2 * HOUR)
        self.start_watching(NOW - 500)
        os.rename(os.path.join(beside, "fax0001.tif"), os.path.join(self.faxes, "fax0001.tif"))
        self.offered_and_opened_once("fax0001.tif")
        expected = settings_bytes(self.folder, NOW - 500, HOUR)
        self.assertEqual(self.settings(), expected, "old stamps moved LastTime")

    def test_a_fax_renamed_from_a_dot_name_stamped_two_minutes_ago(self):
        staged = os.path.join(self.faxes, ".fax0001.tif.part")
        with open(staged, "wb") as file:
            file.write(b"II*\x00fax")
        os.utime(staged, (NOW - 120, NOW - 120))
        self.start_watching(NOW - 30)
        os.rename(staged, os.path.join(self.faxes, "fax0001.tif"))
        self.offered_and_opened_once("fax0001.tif")

    def test_renaming_the_opened_fax_offers_nothing(self):
        self.start_watching(NOW - 500)
        put_file(os.path.join(self.faxes, "fax0001.tif"), NOW - 100)
        self.offered_and_opened_once("fax0001.tif")
        os.rename(os.path.join(self.faxes, "fax0001.tif"), os.path.join(self.faxes, "fax0001-erledigt.tif"))
        self.assertIsNone(self.prompt(timeout=8), "the renamed fax was offered again")
        self.assertEqual(self.opened(), [self.folder + "fax0001.tif"])

    def test_a_fax_renamed_while_its_prompt_is_up_is_opened_under_its_new_name(self):
        self.start_watching(NOW - 500)
        fax = put_file(os.path.join(self.faxes, "fax0001.tif"), int(time.time()))
        window = self.prompt(timeout=20)
        self.assertIsNotNone(window, "no prompt within 20 s")
        os.rename(fax, os.path.join(self.faxes, "fax0001-neu.tif"))
        time.sleep(1)
        self.press(window, "Return")
        self.assertTrue(wait_for(lambda: not self.is_visible(window)), "the prompt stayed")
        self.offered_and_opened_once("fax0001-neu.tif")


class ShareClockAhead(NamesCase):
    def test_faxes_stamped_three_minutes_ahead_are_recorded_by_the_shares_clock(self):
        beside = os.path.join(self.dir, "Ablage")
        os.mkdir(beside)
        self.start_watching(int(time.time()) - 500)
        opened = []
        for number in range(1, 5):
            name = "fax%04d.tif" % number
            stamp = int(time.time()) + 180  # as a server whose clock runs three minutes ahead
            put_file(os.path.join(beside, name), stamp)
            os.rename(os.path.join(beside, name), os.path.join(self.faxes, name))
            self.assertIsNotNone(self.prompt(timeout=20), "no prompt for %s within 20 s" % name)
            self.answer("Return")
            opened.append(self.folder + name)
            self.assertEqual(self.wait_opened(number), opened)
            time.sleep(1.5)  # the next one comes in another second
        recorded = settings_bytes(self.folder, stamp, HOUR)
        self.assertTrue(wait_for(lambda: self.settings() == recorded, 10),
                        "LastTime is not the newest fax's stamp: %r" % self.settings())
        self.assertIsNone(self.prompt(timeout=3), "offered again")
        self.assertEqual(self.opened(), opened)


if __name__ == "__main__":
    unittest.main()
