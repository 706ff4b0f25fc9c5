"""What the page says for a player who cannot see the screen, read from Chromium's accessibility
tree as a screen reader reads it: the live region says what the headless host's --announcements
says for the same keys, each once the machine's clock has reached it, on the virtual clock and in
real time; Alt+R reads the screen's words as --words has them, and is no key of the game's; and
a game played from what is said alone, in English and in Indonesian."""

import os
import unittest

import page_driver
from blind_player import BlindPlayer
from page_driver import PageTestCase

HERE = os.path.dirname(os.path.abspath(__file__))
START = "@0 <SPACE>1NN<SPACE>\n"


def golden(case, name):
    with open(os.path.join(HERE, "..", "..", "golden", case, name), "rb") as kept:
        return kept.read()


class SaidAsTheHeadlessHostSaysIt(PageTestCase, unittest.TestCase):
    def headless_said(self, script, lexicons=None):
        """The headless host's announcements for the script: (ms, text)."""
        path = os.path.join(self.folder, "announcements.txt")
        run = page_driver.HeadlessRun(script, (), lexicons, ["--announcements", path])
        self.addCleanup(run.remove)
        with open(path, encoding="utf-8") as said:
            return [(int(ms), text) for ms, _, text in
                    (line.rstrip("\n").partition(" ") for line in said)]

    def play(self, script, looks, lexicons=None):
        """Types the script through the page on the virtual clock, and at each time of looks
        (and at the end) the lines said so far."""
        events = [(at, 1, keys) for at, keys in page_driver.script_events(script)]
        events += [(at, 0, None) for at in looks]
        events.sort(key=lambda event: event[:2])
        self.open_with(lexicons)
        seen = {}
        for at, is_keys, keys in events:
            self.assertFalse(self.page.run_to(at).get("ended"), at)
            if is_keys:
                self.page.type(keys)
            else:
                seen[at] = self.page.said()
        self.assertTrue(self.page.run_to(10 ** 9).get("ended"))
        seen["end"] = self.page.said()
        return seen

    def test_each_announcement_comes_when_the_clock_reaches_it(self):
        # A letter found, a letter missed, the timer's steps between, ESC: and two whole runs,
        # an arrival and a flight out of fuel. Looked at a millisecond before an announcement's
        # time and at it: every one for the short run, every seventh for the whole ones.
        arrival = golden("english_arrival", "keys").decode()
        out_of_fuel = golden("indonesian_out_of_fuel", "keys").decode()
        cases = {
            "a found letter and a miss": (START + "@21001 E\n@25001 Q\n@29001 <ESC>\n", None, 1),
            "arrival": (arrival, {"engl.lex": golden("english_arrival", "engl.lex")}, 7),
            "out of fuel": (out_of_fuel, {"indo.lex": golden("indonesian_out_of_fuel",
                                                               "indo.lex")}, 7),
        }
        for case, (script, lexicons, every) in cases.items():
            with self.subTest(case):
                said = self.headless_said(script, lexicons)
                self.assertGreater(len(said), 5)
                # (The last screen's are said at the run's end, not at their times.)
                looks = sorted({at for ms, _ in said[::every] for at in (ms - 1, ms)
                                if ms < said[-1][0] - 2000})
                seen = self.play(script, looks, lexicons)
                for at in looks:
                    self.assertEqual(seen[at], [text for ms, text in said if ms <= at], at)
                # The page's own words for the next run follow the last screen's.
                self.assertEqual(seen["end"],
                                 [text for _, text in said] + ["press a key or tap to play again"])

    def test_a_wait_for_a_key_is_said_as_it_stands_in_real_time(self):
        # The title waits for a key, the language question for its answer among its blinks:
        # each is said while the page waits on the wall clock, before any key.
        said = [text for _, text in self.headless_said("@3000 <SPACE>\n@9000 1NN<SPACE>\n")]
        self.open_with()
        self.page.js("zirkopanTest.realTimeTo(10 ** 9);")
        self.page.wait_until("document.getElementById('said').childElementCount >= 1")
        self.assertEqual(self.page.said(), said[:1])
        self.page.type("<SPACE>")
        self.page.wait_until("document.getElementById('said').childElementCount >= 2")
        self.assertEqual(self.page.said(), said[:2])
        self.assertIn("ENGLISH or INDONESIAN", said[1])

    def test_a_new_run_says_its_own_screens_alone(self):
        self.play(START + "@20001 <ESC>\n", [])
        self.page.type("<SPACE>")
        held = self.page.run_to(5001)
        self.assertEqual(held, {"now_ms": 100, "waiting": True})
        said = self.headless_said("@6000 <SPACE>\n")
        self.assertEqual(self.page.said(), [text for ms, text in said if ms <= 5001])


def alt_r(page):
    chain = page_driver.ActionChains(page.driver)
    chain.key_down(page_driver.Keys.ALT).send_keys("r").key_up(page_driver.Keys.ALT).perform()


class ReadOnDemand(PageTestCase, unittest.TestCase):
    def test_alt_r_reads_the_screens_words_as_the_headless_host_has_them(self):
        cases = {
            "en": (START + "@21001 E\n@25001 Q\n@29001 <ESC>\n", [1, 5001, 20001, 21501, 27001]),
            "id": (START.replace("1NN", "2NN") + "@21001 A\n@25001 Q\n@29001 <ESC>\n",
                   [5001, 20001, 27001]),
        }
        for language, (script, looks) in cases.items():
            with self.subTest(language):
                shown = {at: os.path.join(self.folder, "%s-%d.txt" % (language, at))
                         for at in looks}
                extra = []
                for at in looks:
                    extra += ["--words", "%d:%s" % (at, shown[at])]
                run = page_driver.HeadlessRun(script, (), None, extra)
                self.addCleanup(run.remove)
                self.open_with(query="test&clock=43200&lang=" + language)
                events = sorted([(at, 1, keys) for at, keys in page_driver.script_events(script)]
                                + [(at, 0, None) for at in looks], key=lambda e: e[:2])
                for at, is_keys, keys in events:
                    self.page.run_to(at)
                    if is_keys:
                        self.page.type(keys)
                        continue
                    waiting = self.page.js("return zirkopanTest.keysWaiting();")
                    alt_r(self.page)
                    with open(shown[at], encoding="utf-8") as words:
                        self.assertEqual(self.page.reading(), words.read().splitlines(), at)
                    # Alt+R is no key of the game's.
                    self.assertEqual(self.page.js("return zirkopanTest.keysWaiting();"), waiting)
                self.assertTrue(self.page.run_to(10 ** 9).get("ended"))
                alt_r(self.page)
                again = {"en": "press a key or tap to play again",
                         "id": "tekan tombol atau sentuh untuk main lagi"}[language]
                self.assertEqual(self.page.reading()[-1], again)

    def test_the_card_reads_its_own_words_and_alt_r_starts_no_run(self):
        self.page.open()
        alt_r(self.page)
        self.assertEqual(self.page.reading(), ["press a key or tap to start"])
        self.assertEqual(self.page.js("return zirkopanTest.state();"), "card")
        # The button reads the same, and the same screen read twice is read twice: a new part of
        # the region each time.
        self.page.element("#read").click()
        self.assertEqual(self.page.reading(), ["press a key or tap to start"])


class PlayedWithTheScreenOff(PageTestCase, unittest.TestCase):
    def test_a_game_played_from_what_is_said_alone(self):
        for language in ("en", "id"):
            with self.subTest(language):
                self.page.open("test&clock=43200&lang=en")
                player = BlindPlayer(self.page, language)
                ended = player.play(words_to_play=3)
                self.assertEqual(ended, {"ended": True, "exitCode": 0, "message": ""})
                answered = [because for _, _, because in player.typed if because != "board"]
                self.assertEqual(answered, ["any key", "language", "colour", "sound", "any key",
                                            "enough words"])
                self.assertGreater(player.boards, 3)
                letters = [keys for _, keys, because in player.typed if because == "board"]
                self.assertGreater(len(letters), 6)
                texts = [text for _, text in player.heard]
                # One change, one announcement: the same words are never said twice running.
                repeated = [a for a, b in zip(texts, texts[1:]) if a == b]
                self.assertEqual(repeated, [])


if __name__ == "__main__":
    unittest.main()
