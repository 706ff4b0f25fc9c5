"""The page as a player who cannot see it meets it: axe-core (installed from the npm registry with
npm ci, from axe/package-lock.json) finds no fault at the start card, a text screen, the board and
the last screen of a whole run, in English and in Indonesian, on a desktop and on a phone; the
game's screen, the page's controls and the on-screen keys have the names a screen reader says;
and a key that a screen reader presses on the on-screen keyboard is typed once."""

import filecmp
import os
import shutil
import subprocess
import tempfile
import unittest

import page_driver
from page_driver import PageTestCase

HERE = os.path.dirname(os.path.abspath(__file__))
AXE_PACKAGE = os.path.join(HERE, "axe")
AXE = None  # the text of axe.min.js, once installed


def install_axe():
    """npm ci in a folder of the build (ZIRKOPAN_NPM_DIR) from the committed package files:
    the version the lock names, checked against its hash."""
    folder = os.environ.get("ZIRKOPAN_NPM_DIR") or tempfile.mkdtemp(prefix="zirkopan-npm-")
    os.makedirs(folder, exist_ok=True)
    for name in ("package.json", "package-lock.json"):
        source, kept = os.path.join(AXE_PACKAGE, name), os.path.join(folder, name)
        if not os.path.exists(kept) or not filecmp.cmp(source, kept, shallow=False):
            shutil.copy(source, kept)
    npm = shutil.which("npm")
    if npm is None:
        raise AssertionError("npm is not installed: tools/deps.sh test installs it")
    done = subprocess.run([npm, "ci", "--ignore-scripts", "--no-audit", "--no-fund",
                           "--prefer-offline"], cwd=folder, capture_output=True, timeout=240)
    if done.returncode != 0:
        raise AssertionError("npm ci in %s failed: %s" % (folder, (done.stdout + done.stderr)
                                                         .decode(errors="replace")))
    with open(os.path.join(folder, "node_modules", "axe-core", "axe.min.js")) as axe:
        return axe.read()


def setUpModule():
    global AXE
    AXE = install_axe()


def faults(page):
    """axe-core's findings on the page as it stands, all its rules (best practices too): each
    [rule, impact, the elements]; and how many rules the page passed, so that a check that never
    ran shows."""
    page.js(AXE)
    result = page.driver.execute_async_script("""
        axe.run(document, {resultTypes: ['violations']}).then(r => arguments[0]({
            violations: r.violations.map(v => [v.id, v.impact,
                                               v.nodes.map(n => n.target.join(' '))]),
            passed: r.passes.length}));""")
    return result["violations"], result["passed"]


def golden(case, name):
    with open(os.path.join(HERE, "..", "..", "golden", case, name), "rb") as kept:
        return kept.read()


class AxeFindsNoFault(unittest.TestCase):
    # A whole run each to its last screen: twenty words to arrival in English, to running out
    # of fuel in Indonesian, each the golden replay's keys and lexicon.
    RUNS = [
        ("english_arrival", "engl.lex", "en", {}),
        ("indonesian_out_of_fuel", "indo.lex", "id", {"width": 360, "height": 640,
                                                      "mobile": True}),
    ]

    def test_no_fault_at_the_card_a_text_screen_the_board_and_the_last_screen(self):
        with page_driver.serve(page_driver.PAGE_DIR) as url:
            for case, lexicon, language, browser in self.RUNS:
                driver = page_driver.start_browser(**browser)
                self.addCleanup(driver.quit)
                page = page_driver.Page(driver, url)
                page.open("test&clock=43200&lang=" + language)
                folder = tempfile.mkdtemp(prefix="zirkopan-access-")
                self.addCleanup(shutil.rmtree, folder, True)
                with open(os.path.join(folder, lexicon), "wb") as out:
                    out.write(golden(case, lexicon))
                page.use_own_lexicons(folder, [lexicon])
                events = page_driver.script_events(golden(case, "keys").decode())
                moments = {"card": None, "title": 1, "instructions": events[0][0] + 1,
                           "board": events[1][0] + 1}
                page.start()
                played = 0
                for moment, at in moments.items():
                    while at is not None and played < len(events) and events[played][0] < at:
                        page.run_to(events[played][0])
                        page.type(events[played][1])
                        played += 1
                    if at is not None:
                        page.run_to(at)
                    self.check(page, "%s %s" % (case, moment))
                for at, keys in events[played:]:
                    page.run_to(at)
                    page.type(keys)
                self.assertTrue(page.run_to(10 ** 9).get("ended"))
                self.check(page, case + " last screen")

    def check(self, page, moment):
        with self.subTest(moment):
            violations, passed = faults(page)
            self.assertEqual(violations, [])
            self.assertGreater(passed, 10)


class Names(PageTestCase, unittest.TestCase):
    browser_options = {"width": 360, "height": 640, "mobile": True}

    def names(self, language):
        self.page.open("test&clock=43200&lang=" + language)
        tree = self.page.accessibility_tree()
        screen = tree.of_element("#display")
        keyboard = tree.of_element("#keyboard")
        keys = []
        pending = [keyboard]
        while pending:
            node = pending.pop(0)
            if tree.role(node) == "button":
                keys.append(tree.name(node))
            else:
                pending = tree.children(node) + pending
        read = tree.of_element("#read")
        return {
            "screen": [tree.role(screen), tree.name(screen), tree.value(screen, "description"),
                       tree.property(screen, "focused")],
            "keyboard": [tree.role(keyboard), tree.name(keyboard)],
            "keys": keys,
            "read": [tree.role(read), tree.name(read), tree.property(read, "keyshortcuts")],
            "said": [tree.role(tree.of_element("#said")),
                     tree.property(tree.of_element("#said"), "live")],
            "heading": [tree.name(node) for node in tree.all("heading")],
        }

    def test_the_screen_the_keys_and_the_reading_are_named_in_the_pages_language(self):
        letters = list("QWERTYUIOP") + list("ASDFGHJKL") + list("ZXCVBNM")
        cases = {
            "en": {
                "screen": ["application", "The game's screen",
                           "Type to play: what comes on the screen is read out, and Alt+R reads "
                           "the whole screen.", True],
                "keyboard": ["group", "On-screen keyboard"],
                "keys": ["1", "2", "Y", "N", "Escape"] + letters + ["Space", "Enter"],
                "read": ["button", "Read the screen (Alt+R)", "Alt+R"],
                "said": ["log", "polite"],
                "heading": ["Zirkopan"],
            },
            "id": {
                "screen": ["application", "Layar permainan",
                           "Ketik untuk bermain: apa yang muncul di layar dibacakan, dan Alt+R "
                           "membacakan seluruh layar.", True],
                "keyboard": ["group", "Papan tombol di layar"],
                "keys": ["1", "2", "Y", "N", "Escape"] + letters + ["Spasi", "Enter"],
                "read": ["button", "Baca layar (Alt+R)", "Alt+R"],
                "said": ["log", "polite"],
                "heading": ["Zirkopan"],
            },
        }
        for language, names in cases.items():
            with self.subTest(language):
                self.assertEqual(self.names(language), names)

    def test_a_button_of_the_page_clicked_gives_the_focus_back_to_the_screen(self):
        self.page.open()
        for button in ("#read", "#keyboard-toggle"):
            with self.subTest(button):
                self.page.element(button).click()
                self.assertEqual(self.page.js("return document.activeElement.id;"), "display")


class OnScreenKeysPressedByAScreenReader(PageTestCase, unittest.TestCase):
    browser_options = {"width": 360, "height": 640, "mobile": True}

    def test_each_key_is_typed_once_whether_touched_or_clicked(self):
        # A screen reader presses a button with a click alone; a finger touches it, and the
        # browser clicks it after.
        presses = {
            "touched": ["pointerdown", "click"],
            "clicked": ["click"],
            "touched, not clicked": ["pointerdown"],
        }
        self.page.open()
        self.page.start()
        self.assertEqual(self.page.run_to(50), {"now_ms": 0, "waiting": False})
        waiting = 0
        for case, events in presses.items():
            with self.subTest(case):
                for key in ("a", "Escape"):
                    self.page.js("""
                        const [key, events] = arguments;
                        const button = document.querySelector(
                            '#keyboard button[data-key="' + CSS.escape(key) + '"]');
                        for (const type of events) {
                          const Kind = type === 'click' ? MouseEvent : PointerEvent;
                          button.dispatchEvent(new Kind(type, {bubbles: true, cancelable: true}));
                        }""", key, events)
                    waiting += 1
                    self.assertEqual(self.page.js("return zirkopanTest.keysWaiting();"), waiting)


if __name__ == "__main__":
    unittest.main()
