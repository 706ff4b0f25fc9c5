"""Whole runs in the page, compared with the headless host for the same keys at the same times:
the canvas against its screenshots, pixel for pixel, and the page's speaker log against its
--speaker-log, call for call; one tune also in real time, its notes within a frame of their
lengths on the page's clock and exact on the sound device's, however late the browser wakes the
page."""

import os
import time
import unittest

from page_driver import DATA_DIR, PageTestCase, play_and_compare

START_COLOUR_SOUND = "@0 <SPACE>1YY<SPACE>\n"
WHIZZ = {"engl.lex": b"WHIZZ\r\n"}
# One frame of a 60 Hz display: how far a note's length in the page may stray.
FRAME_MS = 1000 / 60
# How far it may stray on the sound device's clock, where the speaker's changes are scheduled
# 15 ms ahead so that a wait that ends that late still keeps every length: well under that. A
# busy machine (a whole suite running beside it) may wake the page later than that now and then:
# a few notes may stray more, but no further than a frame. Without the lead some fifty of the
# tune's notes stray, so a handful allowed still tells the two apart.
SOUND_SLACK_MS = 2
SOUND_STRAYS = 8
# Each of the page's timers late by one of these in turn, as a busy browser wakes a page: more
# than the slack, within the lead.
LATE_TIMERS = """
    const onTime = window.setTimeout, lateMs = [0, 6, 3];
    let count = 0;
    window.setTimeout = (callback, ms, ...rest) =>
        onTime(callback, (ms || 0) + lateMs[count++ % lateMs.length], ...rest);"""


class RunsMatchTheHeadlessHost(PageTestCase, unittest.TestCase):
    def compare(self, script, captures, lexicons=None, until_ms=None, headless_lexicons=None):
        headless = self.headless(script, captures, headless_lexicons or lexicons, until_ms)
        self.open_with(lexicons)
        differing = play_and_compare(self.page, headless, script, captures, until_ms)
        self.assertEqual(differing, {at: 0 for at in captures})
        self.assertEqual(self.page.speaker_log(), headless.speaker_log())
        return headless

    def test_title_and_the_board_in_colour(self):
        # The title as it stands at once, the start-up's screens, the intro, the board.
        self.compare(START_COLOUR_SOUND, [0, 2001, 5001, 12001, 20001], until_ms=21001)

    def test_a_solved_word_with_its_tune_the_tree_and_the_map(self):
        script = START_COLOUR_SOUND + "@20001 WHIZ\n"
        self.compare(script, [20003, 21501, 24001, 30001, 40001], WHIZZ, until_ms=45001)

    def test_a_word_lost_to_the_timer(self):
        self.compare("@0 <SPACE>1NN<SPACE>\n", [30001, 49001, 52001], until_ms=55001)

    def test_a_word_lost_to_six_wrong_letters(self):
        self.compare("@0 <SPACE>1YN<SPACE>\n@20001 QJXKVB\n", [21001, 23001, 26001], WHIZZ,
                     until_ms=28001)

    def test_a_language_without_the_players_lexicon_plays_the_shipped_one(self):
        # The player's own English lexicon alone, and Indonesian asked for: each lexicon is
        # looked up on its own, the player's first, as the desktop game looks them up.
        with open(os.path.join(DATA_DIR, "indo.lex"), "rb") as shipped:
            both = dict(WHIZZ, **{"indo.lex": shipped.read()})
        script = "@0 <SPACE>2NN<SPACE>\n@20001 <ESC>\n"
        self.compare(script, [20001, "end"], WHIZZ, headless_lexicons=both)
        self.assertEqual(self.page.element("#note").text,
                         "English plays your engl.lex, Indonesian the shipped indo.lex.")
        self.assertTrue(self.page.element("#shipped").is_displayed())

    def test_a_flight_to_arrival_ends_the_run(self):
        # The deepest waits of the game: the victory tune inside the route map inside the solved
        # word, and Halt unwinding from there to the page's main.
        script = "@0 <SPACE>1NY<SPACE>\n+20001 WHIZ\n" + "".join(
            "+30000 WHIZ\n" for _ in range(19))
        self.compare(script, [100001, 300001, "end"], WHIZZ)
        self.assertEqual(self.page.js("return zirkopanTest.state();"), "ended")

    def test_ctrl_c_in_the_tune_ends_the_run_from_its_wait(self):
        self.compare("@0 <SPACE>1NY<SPACE>\n@20001 WHIZ<CTRL-C>\n", ["end"], WHIZZ)

    def test_a_key_after_the_end_starts_a_new_run(self):
        self.compare("@0 <SPACE>1NN<SPACE>\n@20001 <ESC>\n", ["end"], WHIZZ)
        self.page.type("<SPACE>")
        # The new run plays with the same lexicons; its title waits for its first key.
        held = self.page.run_to(5001)
        self.assertEqual(held, {"now_ms": 100, "waiting": True})
        self.assertEqual(self.page.speaker_log()[-2:], ["0 sound 1000", "100 nosound"])


class TuneInRealTime(PageTestCase, unittest.TestCase):
    SCRIPT = START_COLOUR_SOUND + "@20001 WHIZ\n"

    def play_to_the_tune(self):
        """The solved word on the virtual clock, up to its tune: the headless run to compare with
        and how many speaker calls came before the tune."""
        headless = self.headless(self.SCRIPT, (), WHIZZ, until_ms=24001)
        self.open_with(WHIZZ)
        play_and_compare(self.page, headless, self.SCRIPT, [])
        return headless, len(self.page.speaker_log())

    def assert_lengths_kept(self, changes, ms_per_unit, slack_ms=FRAME_MS, strays=0):
        """Each change as far from the next as on the machine's clock, within slack_ms but for
        up to strays of them, which keep within a frame: changes are (machine ms, Hz, time), their
        times in units of ms_per_unit milliseconds."""
        errors = [(next_at - at) * ms_per_unit - (next_machine_ms - machine_ms)
                  for (machine_ms, _, at), (next_machine_ms, _, next_at)
                  in zip(changes, changes[1:])]
        self.assertLessEqual(max(map(abs, errors)), FRAME_MS, errors)
        self.assertLessEqual(len([e for e in errors if abs(e) > slack_ms]), strays, errors)

    def test_the_solved_tune_keeps_its_notes_lengths(self):
        headless, logged_before = self.play_to_the_tune()
        self.page.wait_until("zirkopanTest.audioState().state === 'suspended'", 5)
        self.page.js(LATE_TIMERS)
        self.page.real_time_to(24001)
        self.assertEqual(self.page.speaker_log(), headless.speaker_log())
        tune = self.page.speaker_wall_log()[logged_before:]
        self.assertGreater(len(tune), 20)
        self.assert_lengths_kept(tune, 1)
        # On the sound device's clock every note keeps its length: the tune began with the
        # device at rest after the board's silence, and the notes that woke it are as late as
        # the notes after them.
        self.assertEqual(self.page.js("return zirkopanTest.speakerSoundStates();")[logged_before],
                         "resting")
        sounded = [entry for entry in self.page.js("return zirkopanTest.speakerSoundLog();")
                   if entry[0] >= tune[0][0]]
        self.assertEqual([entry[:2] for entry in sounded], [entry[:2] for entry in tune])
        self.assert_lengths_kept(sounded, 1000, SOUND_SLACK_MS, SOUND_STRAYS)
        # And no drift: the whole tune as long in wall time as on the machine's clock.
        self.assertAlmostEqual(tune[-1][2] - tune[0][2], tune[-1][0] - tune[0][0], delta=FRAME_MS)

    def test_a_hidden_tab_silences_the_tune_and_it_plays_on_at_return(self):
        headless, logged_before = self.play_to_the_tune()
        self.page.js("window.held = null; zirkopanTest.realTimeTo(24001).then(h => held = h);")
        # Hidden in one of the tune's long notes: the sound device stops, and the machine makes no
        # sound while it waits.
        self.page.wait_until("""(() => { const log = zirkopanTest.speakerLog();
            if (log.length <= %d || !log[log.length - 1].endsWith(' sound 550')) return false;
            zirkopanTest.setHidden(true);
            return true; })()""" % logged_before)
        self.page.wait_until("zirkopanTest.audioState().state === 'suspended'", 5)
        hidden_at = len(self.page.speaker_log())
        time.sleep(1)
        self.assertEqual(len(self.page.speaker_log()), hidden_at)
        self.assertEqual(self.page.js("return zirkopanTest.audioState().state;"), "suspended")
        # Back: the note sounds again at once (its wait starts again), the tune plays on from
        # there, and every note after the return sounds on the device with its length.
        self.page.js("zirkopanTest.setHidden(false);")
        self.page.wait_until("zirkopanTest.audioState().state === 'running' && "
                             "zirkopanTest.audioState().level > 0.01", 5)
        self.assertEqual(len(self.page.speaker_log()), hidden_at)
        self.page.wait_until("window.held !== null")
        self.assertEqual(self.page.speaker_log(), headless.speaker_log())
        after = self.page.js(
            "return Zirkopan.driver.log.slice(arguments[0]).map(e => [e[0], e[1], e[5]]);",
            hidden_at)
        self.assertGreater(len(after), 2)
        self.assertNotIn(None, [entry[2] for entry in after])
        self.assert_lengths_kept(after, 1000)


if __name__ == "__main__":
    unittest.main()
