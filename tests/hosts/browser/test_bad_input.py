"""What the page makes of bad input: a player's lexicon that is binary, a single 10 MiB line, too
large or wrongly named, and what the lexicon checker finds in one before the run; a flood of taps
on the on-screen keyboard; the tab hidden while a word's timer runs; the page reloaded in the
middle of a tune."""

import random
import subprocess
import time
import unittest

from page_driver import NATIVE_BINARY, PageTestCase, play_and_compare

START = "@0 <SPACE>1NN<SPACE>\n"


class BadLexicons(PageTestCase, unittest.TestCase):
    def test_strange_lexicons_play_as_the_desktop_game_plays_them(self):
        cases = {
            "binary": bytes(range(256)) * 64,
            "one 10 MiB line": b"CAT\r\n" + b"X" * (10 * 1024 * 1024) + b"\r\n",
        }
        for name, data in cases.items():
            with self.subTest(name):
                lexicons = {"engl.lex": data}
                script = START + "@20001 AEIOU\n"
                headless = self.headless(script, [9001, 20003, 22001], lexicons, 22001)
                self.open_with(lexicons)
                differing = play_and_compare(self.page, headless, script, [9001, 20003, 22001],
                                             22001)
                self.assertEqual(differing, {9001: 0, 20003: 0, 22001: 0})
                self.assertEqual(self.page.speaker_log(), headless.speaker_log())

    def test_a_refused_file_changes_nothing(self):
        cases = {
            "larger than 16 MiB": ("engl.lex", 16 * 1024 * 1024 + 1, "larger than 16 MiB"),
            "wrongly named": ("words.txt", 10, "named engl.lex (English) or indo.lex"),
        }
        for name, (file_name, size, said) in cases.items():
            with self.subTest(name):
                self.page.open()
                self.write(file_name, b"A" * size)
                self.assertIn(said, self.page.use_own_lexicons(self.folder, [file_name]))
                self.page.start()
                # The run plays with the shipped lexicons: no offer to go back to them.
                self.assertEqual(self.page.run_to(5001), {"now_ms": 100, "waiting": True})
                self.assertNotIn("your lexicon", self.page.element("#note").text.lower())


class CheckedLexicons(PageTestCase, unittest.TestCase):
    def shown_checks(self):
        """The start card's lexicon panel: [summary, findings] of each file, and whether it says
        that the game plays the file as it is."""
        return self.page.js("""
            const panel = document.getElementById('lexicons');
            if (panel.hidden || !document.getElementById('card').contains(panel)) return null;
            const checks = [];
            for (const child of document.getElementById('checks').children) {
              if (child.tagName === 'P') checks.push([child.textContent, []]);
              else checks[checks.length - 1][1] = Array.from(child.children, li => li.textContent);
            }
            return [checks, !document.getElementById('findings-note').hidden];""")

    def checked_natively(self, name, data):
        """What zirkopan --check-lexicon says of the file: [summary, findings]."""
        self.write(name, data)
        done = subprocess.run([NATIVE_BINARY, "--check-lexicon", name], cwd=self.folder,
                              capture_output=True, text=True, timeout=30)
        lines = done.stdout.splitlines()
        return [lines[-1], lines[:-1]]

    def test_a_chosen_lexicon_is_checked_before_the_run_as_the_desktop_checks_it(self):
        noise = random.Random(7)
        cases = {
            "empty": b"",
            "random bytes": bytes(noise.randrange(256) for _ in range(3000)),
            "LF-only lines": b"CAT\nDOG\nWHALE\n",
            "a hundred entries no key can fill": b"C4T\r\n" * 100,
            "sound": b"WHIZZ\r\nCAT\r\n",
        }
        for case, data in cases.items():
            with self.subTest(case):
                self.page.open()
                native = self.checked_natively("engl.lex", data)
                self.page.use_own_lexicons(self.folder, ["engl.lex"])
                checks, says_plays_as_is = self.shown_checks()
                self.assertEqual(len(checks), 1)
                summary, findings = checks[0]
                self.assertEqual(summary, native[0])
                self.assertEqual(findings[:40], native[1][:40])
                if len(native[1]) > 40:
                    self.assertEqual(findings[40:],
                                     ["\u2026 and %d more" % (len(native[1]) - 40)])
                self.assertEqual(says_plays_as_is, case != "sound")
                self.assertEqual(bool(native[1]), case != "sound")

    def test_the_start_card_leads_back_to_the_shipped_lexicons(self):
        self.page.open()
        self.write("indo.lex", b"")
        self.page.use_own_lexicons(self.folder, ["indo.lex"])
        self.assertIsNotNone(self.shown_checks())
        self.page.element("#shipped").click()
        self.assertIsNone(self.shown_checks())
        self.assertEqual(self.page.element("#note").text, "")
        self.assertEqual(self.page.js("return zirkopanTest.state();"), "card")
        script = "@0 <SPACE>2NN<SPACE>\n"
        headless = self.headless(script, [20001], until_ms=20001)
        self.page.start()
        self.assertEqual(play_and_compare(self.page, headless, script, [20001]), {20001: 0})


class KeyFlood(PageTestCase, unittest.TestCase):
    def test_a_flood_of_taps_keeps_fifteen_keys_as_the_pc_did(self):
        taps = 10000
        script = START + "@20001 " + "Q" * taps + "\n"
        headless = self.headless(script, [22001, 26001], until_ms=26001)
        self.open_with(query="test&clock=43200&lang=en&keyboard")
        play_and_compare(self.page, headless, START, [], 20001)
        self.page.js("""
            const button = document.querySelector('#keyboard button[data-key="q"]');
            for (let i = 0; i < arguments[0]; ++i) {
              button.dispatchEvent(new PointerEvent('pointerdown', {bubbles: true}));
            }""", taps)
        differing = play_and_compare(self.page, headless, "", [22001, 26001], 26001)
        self.assertEqual(differing, {22001: 0, 26001: 0})
        self.assertEqual(self.page.speaker_log(), headless.speaker_log())


class HiddenTab(PageTestCase, unittest.TestCase):
    def test_a_hidden_tab_holds_the_words_timer(self):
        hidden_s = 6
        headless = self.headless(START, [46001, 52001], until_ms=52001)
        self.open_with()
        play_and_compare(self.page, headless, START, [], 44001)
        # Two seconds of the timer in real time, with the tab hidden for six in between: had the
        # pause counted, the word would be lost by the end.
        started = time.monotonic()
        self.page.js("window.held = null; zirkopanTest.realTimeTo(46001).then(h => held = h);")
        time.sleep(0.5)
        self.page.js("zirkopanTest.setHidden(true);")
        suspended = self.page.js("return zirkopanTest.audioState();")
        time.sleep(hidden_s)
        self.page.js("zirkopanTest.setHidden(false);")
        self.page.wait_until("window.held !== null")
        self.assertGreater(time.monotonic() - started, hidden_s + 1.5)
        self.assertEqual(self.page.differing_pixels(headless.screenshot(46001))["differing"], 0)
        differing = play_and_compare(self.page, headless, "", [52001], 52001)
        self.assertEqual(differing, {52001: 0})
        self.assertEqual(self.page.speaker_log(), headless.speaker_log())
        self.assertIn(suspended["state"], ("suspended", "running"))


class ReloadMidTune(PageTestCase, unittest.TestCase):
    def test_a_reload_in_the_tune_leaves_no_sound(self):
        self.open_with({"engl.lex": b"WHIZZ\r\n"})
        play_and_compare(self.page, None, "@0 <SPACE>1NY<SPACE>\n@20001 WHIZ\n", [], 20003)
        self.page.js("window.held = null; zirkopanTest.realTimeTo(30001).then(h => held = h);")
        self.page.wait_until(
            "zirkopanTest.speakerLog().filter(entry => entry.includes(' sound ')).length > 1", 10)
        tones = [entry for entry in self.page.speaker_log() if " sound " in entry]
        self.assertGreater(len(tones), 1)
        self.driver.refresh()
        self.page.wait_until("window.zirkopanTest !== undefined")
        self.assertEqual(self.page.js("return sessionStorage.getItem('zirkopan-sound-at-exit');"),
                         "closed")
        # The new page makes no sound of its own before its start card's key.
        self.assertIn(self.page.js("return zirkopanTest.audioState();"),
                      (None, {"state": "suspended", "level": 0}, {"state": "running", "level": 0}))
        self.assertEqual(self.page.speaker_log(), [])
        self.assertEqual(self.page.js("return zirkopanTest.state();"), "card")


if __name__ == "__main__":
    unittest.main()
