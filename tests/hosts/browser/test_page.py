"""The page around the game as a player meets it: its words in the browser's language, the screen
at 4:3 with whole pixels, the on-screen keyboard on a 360 px phone, a lexicon dropped on the page
and the way back to the shipped ones, fullscreen and the picture of the screen, and the page
played again with no network after the first visit."""

import base64
import glob
import os
import time
import unittest

import page_driver
from page_driver import PageTestCase, play_and_compare

START = "@0 <SPACE>1NN<SPACE>\n"


class StartCard(unittest.TestCase):
    def test_the_start_key_starts_the_sound_and_the_first_beep_sounds(self):
        # As a browser is for a player: no sound until a key or tap on the page, and the sound
        # device made only then, so that the browser has nothing to refuse and warn of.
        with page_driver.serve(page_driver.PAGE_DIR) as url:
            driver = page_driver.start_browser(autoplay=False)
            self.addCleanup(driver.quit)
            page = page_driver.Page(driver, url)
            page.open()
            page.wait_until("document.readyState === 'complete'")
            self.assertIsNone(page.js("return zirkopanTest.audioState();"))
            self.assertEqual([entry for entry in driver.get_log("browser")
                              if entry["level"] in ("WARNING", "SEVERE")], [])
            # In real time from the start key into the start-up's beep: the game does not wait for
            # the sound device to open, and the beep sounds once it runs.
            page.js("window.held = null; zirkopanTest.realTimeTo(50).then(h => held = h);")
            page.start()
            page.wait_until("window.held !== null")
            self.assertEqual(page.js("return held;"), {"now_ms": 0, "waiting": False})
            self.assertEqual(page.speaker_log(), ["0 sound 1000"])
            page.wait_until("zirkopanTest.speakerSoundLog().length === 1", 5)
            self.assertEqual(page.js("return zirkopanTest.audioState().state;"), "running")
            self.assertEqual(page.run_to(5001), {"now_ms": 100, "waiting": True})
            # A second of silence later the device rests; the next tone wakes it.
            page.wait_until("zirkopanTest.audioState().state === 'suspended'", 5)
            self.assertEqual(page.js("return zirkopanTest.audioState().state;"), "suspended")
            self.assertEqual(driver.get_log("browser"), [])


def key_down(page, key, *modifiers):
    """A keydown on the page as the browser sends it: whether the page kept it from the browser,
    and the keys in the game's keyboard buffer after it."""
    return page.js("""
        const [key, modifiers] = arguments;
        const event = new KeyboardEvent('keydown', {key: key, bubbles: true, cancelable: true,
            ctrlKey: modifiers.includes('ctrl'), altKey: modifiers.includes('alt'),
            shiftKey: modifiers.includes('shift'), metaKey: modifiers.includes('meta')});
        document.body.dispatchEvent(event);
        return [event.defaultPrevented, zirkopanTest.keysWaiting()];""", key, list(modifiers))


class BrowserKeys(PageTestCase, unittest.TestCase):
    def test_the_browsers_keys_reach_the_browser_during_a_run(self):
        self.open_with()
        # Held in the start-up's beep: a key typed now waits in the keyboard buffer.
        self.assertEqual(self.page.run_to(50), {"now_ms": 0, "waiting": False})
        browsers = [("F11",), ("F12",), ("+", "ctrl"), ("-", "ctrl"), ("=", "ctrl"),
                    ("0", "ctrl"), ("Tab", "ctrl"), ("Tab", "ctrl", "shift"),
                    ("PageUp", "ctrl"), ("PageDown", "ctrl"), ("ArrowLeft", "alt"),
                    ("ArrowRight", "alt"), ("I", "ctrl", "shift"), ("C", "ctrl", "shift"),
                    ("w", "ctrl"), ("t", "ctrl"), ("n", "ctrl"), ("T", "ctrl", "shift"),
                    ("f", "alt"), ("r", "meta"), ("Pause",), ("Control", "ctrl"),
                    ("AudioVolumeUp",), ("€",)]
        for case in browsers:
            with self.subTest(case):
                self.assertEqual(key_down(self.page, *case), [False, 0])

    def test_the_pcs_keys_reach_the_game(self):
        # Two runs: the keyboard buffer holds 15 keys.
        batches = [
            [("a",), ("Z", "shift"), ("Escape",), ("Enter",), (" ",), ("ArrowUp",),
             ("ArrowDown",), ("ArrowLeft",), ("ArrowRight",), ("c", "ctrl"),
             ("@", "ctrl", "alt"), ("Backspace",), ("Cancel", "ctrl")],
            [("F%d" % n,) for n in range(1, 11)] + [("Pause", "ctrl")],
        ]
        for batch in batches:
            self.open_with()
            self.assertEqual(self.page.run_to(50), {"now_ms": 0, "waiting": False})
            for waiting, case in enumerate(batch, 1):
                with self.subTest(case):
                    self.assertEqual(key_down(self.page, *case), [True, waiting])


class PageWords(unittest.TestCase):
    def test_the_page_speaks_the_browsers_language(self):
        cases = {
            "id": ("tekan tombol atau sentuh untuk mulai", "Layar penuh"),
            "id-ID": ("tekan tombol atau sentuh untuk mulai", "Layar penuh"),
            "en-GB": ("press a key or tap to start", "Fullscreen"),
            "nl": ("press a key or tap to start", "Fullscreen"),
        }
        with page_driver.serve(page_driver.PAGE_DIR) as url:
            for language, (card, button) in cases.items():
                with self.subTest(language):
                    driver = page_driver.start_browser(language=language)
                    try:
                        page = page_driver.Page(driver, url)
                        page.open("test")
                        self.assertEqual(page.element("#start").text, card)
                        self.assertEqual(page.element("#fullscreen").text, button)
                        self.assertEqual(page.js("return document.documentElement.lang;"),
                                         language[:2] if language[:2] == "id" else "en")
                    finally:
                        driver.quit()


def layout_of(page):
    return page.js("""
        const box = e => { const r = document.querySelector(e).getBoundingClientRect();
                           return [r.left, r.top, r.right, r.bottom]; };
        const keyboard = document.getElementById('keyboard'), style = getComputedStyle(keyboard);
        return {canvas: box('#display'), screen: box('#screen'),
                keyboard: [keyboard.getBoundingClientRect().left + parseFloat(style.paddingLeft),
                           keyboard.getBoundingClientRect().right - parseFloat(style.paddingRight)],
                buttons: Array.from(document.querySelectorAll('#bar button, #bar label'),
                                    b => b.getBoundingClientRect().height),
                backing: zirkopanTest.canvasSize(),
                keys: Array.from(document.querySelectorAll('#keyboard button'),
                                 b => [b.dataset.key].concat(box('#keyboard button[data-key="' +
                                                                 CSS.escape(b.dataset.key) + '"]'))),
                bar: box('#bar'), page: [innerWidth, innerHeight],
                scroll: [document.documentElement.scrollWidth,
                         document.documentElement.scrollHeight]};""")


def shown_on_screen(page):
    """What the browser shows (a picture of the tab) against the frame: the pixels checked at
    the middle of frame pixels whose neighbours share their colour, those that differ, and the
    bar pixels checked and those that are not black."""
    picture = "data:image/png;base64," + page.driver.get_screenshot_as_base64()
    return page.driver.execute_async_script(
        "zirkopanTest.shownOnScreen(arguments[0]).then(arguments[1]);", picture)


class ScreenAtFourToThree(unittest.TestCase):
    def check_layout(self, page):
        layout = layout_of(page)
        left, top, right, bottom = layout["canvas"]
        s_left, s_top, s_right, s_bottom = layout["screen"]
        # The largest 4:3 rectangle of whole pixels that fits, centred between black bars.
        unit = int(min((s_right - s_left) / 4, (s_bottom - s_top) / 3))
        self.assertEqual(layout["backing"], [4 * unit, 3 * unit], layout)
        self.assertEqual([right - left, bottom - top], [4 * unit, 3 * unit], layout)
        # (The screen area may end inside a pixel: the bars may differ by a pixel and a half.)
        self.assertAlmostEqual(left - s_left, s_right - right, delta=2)
        self.assertAlmostEqual(top - s_top, s_bottom - bottom, delta=2)
        # What the browser shows is the frame, scaled into the canvas's own pixels.
        shown = shown_on_screen(page)
        self.assertGreater(shown["checked"], 1000, shown)
        self.assertEqual(shown["differing"], 0, shown)
        self.assertEqual(shown["barsLit"], 0, shown)

    def test_the_canvas_fills_the_page_at_four_to_three_between_black_bars(self):
        # The last: a browser that cannot hand a canvas to an OffscreenCanvas draws on it itself.
        sizes = [(1024, 768, True), (1400, 1000, True), (1600, 600, True), (500, 900, True),
                 (1024, 768, False)]
        with page_driver.serve(page_driver.PAGE_DIR) as url:
            for width, height, offscreen in sizes:
                with self.subTest("%dx%d%s" % (width, height, "" if offscreen else " plain")):
                    driver = page_driver.start_browser(width, height)
                    try:
                        if not offscreen:
                            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
                                "source": "delete HTMLCanvasElement.prototype"
                                          ".transferControlToOffscreen;"})
                        page = page_driver.Page(driver, url)
                        page.open()
                        page.start()
                        page.run_to(20001)  # the board, in graphics mode
                        self.check_layout(page)
                    finally:
                        driver.quit()

    def test_a_resized_page_shows_the_screen_anew_at_its_new_size(self):
        with page_driver.opened_page(1024, 768) as page:
            page.start()
            page.run_to(1)  # the title, a text screen
            for width, height in [(700, 900), (1300, 700)]:
                with self.subTest("%dx%d" % (width, height)):
                    before = page.js("return zirkopanTest.canvasSize();")
                    page.driver.set_window_size(width, height)
                    page.wait_until("zirkopanTest.canvasSize().join() !== '%s'" %
                                    ",".join(map(str, before)))
                    self.check_layout(page)


class TouchKeyboard(unittest.TestCase):
    def test_a_360_px_phone_plays_with_the_on_screen_keyboard(self):
        wanted = set("abcdefghijklmnopqrstuvwxyz12") | {" ", "Enter", "Escape"}
        orientations = {"portrait": (360, 640), "landscape": (640, 360)}
        with page_driver.serve(page_driver.PAGE_DIR) as url:
            for orientation, (width, height) in orientations.items():
                with self.subTest(orientation):
                    driver = page_driver.start_browser(width, height, mobile=True)
                    try:
                        page = page_driver.Page(driver, url)
                        page.open()
                        layout = layout_of(page)
                        self.assertEqual(layout["page"], [width, height])
                        self.assertEqual(layout["scroll"], [width, height])  # nothing outside
                        self.assertEqual({key for key, *_ in layout["keys"]}, wanted)
                        rows = {}
                        for key, left, top, right, bottom in layout["keys"]:
                            self.assertGreaterEqual(left, 0, key)
                            self.assertLessEqual(right, width, key)
                            self.assertLessEqual(bottom, height, key)
                            self.assertGreaterEqual(right - left, 24, key)  # a finger's width
                            self.assertGreaterEqual(bottom - top, 44, key)  # and more tall
                            rows.setdefault(top, []).append((left, right))
                        # Each row's keys share its whole width.
                        for row in rows.values():
                            self.assertAlmostEqual(min(row)[0], layout["keyboard"][0], delta=1)
                            self.assertAlmostEqual(max(row)[1], layout["keyboard"][1], delta=1)
                        for button_height in layout["buttons"]:
                            self.assertGreaterEqual(button_height, 44)
                        widths = {key: right - left for key, left, _, right, _ in layout["keys"]}
                        self.assertGreaterEqual(widths[" "], 2 * widths["q"])
                        self.assertGreaterEqual(widths["Enter"], 2 * widths["q"])
                        self.check_screen_beside_the_keys(layout, orientation, width)
                        # A chosen lexicon's note takes more lines in the bar: the screen shrinks
                        # and the canvas with it, clear of the keys.
                        lexicons = page_driver.tempfile.mkdtemp(prefix="zirkopan-page-")
                        self.addCleanup(page_driver.shutil.rmtree, lexicons, True)
                        with open(os.path.join(lexicons, "engl.lex"), "wb") as lexicon:
                            lexicon.write(b"WHIZZ\r\n")
                        bar_before = layout["bar"]
                        page.use_own_lexicons(lexicons, ["engl.lex"])
                        page.wait_until("document.getElementById('bar').getBoundingClientRect()"
                                        ".top < %f" % bar_before[1])
                        page.wait_until("""(() => {
                            const box = id => document.getElementById(id).getBoundingClientRect();
                            return box('display').bottom <= box('screen').bottom; })()""", 5)
                        self.check_screen_beside_the_keys(layout_of(page), orientation, width)
                    finally:
                        driver.quit()

    def check_screen_beside_the_keys(self, layout, orientation, width):
        canvas, screen = layout["canvas"], layout["screen"]
        keyboard_top = min(k[2] for k in layout["keys"])
        keyboard_left = min(k[1] for k in layout["keys"])
        if orientation == "portrait":
            self.assertLessEqual(canvas[3], keyboard_top)
        else:
            self.assertLessEqual(canvas[2], keyboard_left)
        self.assertLessEqual(canvas[3], screen[3])
        self.assertGreaterEqual(canvas[2] - canvas[0], width * 0.45)

    def test_taps_on_the_keys_play_as_typed_keys(self):
        headless = page_driver.HeadlessRun(START + "@20001 AEIOU\n", [20001, 22001],
                                           extra=["--max-time", "22001"])
        self.addCleanup(headless.remove)
        with page_driver.opened_page(360, 640, mobile=True) as page:
            def tap(keys):
                for key in keys:
                    page.js("""
                        const b = document.querySelector(
                            '#keyboard button[data-key="' + CSS.escape(arguments[0]) + '"]');
                        b.dispatchEvent(new PointerEvent('pointerdown', {bubbles: true}));""",
                            key)

            tap([" "])  # the start card
            page.run_to(0)
            tap([" ", "1", "n", "n", " "])
            page.run_to(20001)
            self.assertEqual(page.differing_pixels(headless.screenshot(20001))["differing"], 0)
            tap("aeiou")
            page.run_to(22001)
            self.assertEqual(page.differing_pixels(headless.screenshot(22001))["differing"], 0)
            self.assertEqual(page.speaker_log(), headless.speaker_log())


    def test_a_tap_on_the_screen_is_space_during_a_run(self):
        headless = page_driver.HeadlessRun(START, [20001], extra=["--max-time", "20001"])
        self.addCleanup(headless.remove)
        with page_driver.opened_page(360, 640, mobile=True) as page:
            def tap_screen():
                page.js("""document.getElementById('display').dispatchEvent(
                    new PointerEvent('pointerdown', {bubbles: true, cancelable: true}));""")

            tap_screen()  # the start card
            page.run_to(0)
            tap_screen()  # the title's wait for any key
            page.type("1NN")
            tap_screen()  # and the colour question's
            self.assertEqual(play_and_compare(page, headless, "", [20001]), {20001: 0})


class DroppedLexicon(PageTestCase, unittest.TestCase):
    def drop(self, files):
        """Drops files (name: bytes) on the page as a file manager does."""
        self.page.js("""
            const transfer = new DataTransfer();
            for (const [name, base64] of Object.entries(arguments[0])) {
              const bytes = Uint8Array.from(atob(base64), c => c.charCodeAt(0));
              transfer.items.add(new File([bytes], name));
            }
            document.dispatchEvent(new DragEvent('dragover', {dataTransfer: transfer}));
            document.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer}));""",
                     {name: base64.b64encode(data).decode() for name, data in files.items()})
        self.page.wait_until("document.getElementById('note').textContent !== ''")
        return self.page.element("#note").text

    def test_a_dropped_lexicon_plays_and_the_page_offers_the_shipped_ones_back(self):
        self.page.open()
        self.assertEqual(self.drop({"engl.lex": b"WHIZZ\r\n"}),
                         "From the next run on, English plays your engl.lex, Indonesian the "
                         "shipped indo.lex.")
        script = "@0 <SPACE>1NN<SPACE>\n@20001 <ESC>\n"
        headless = self.headless(script, ["end"], {"engl.lex": b"WHIZZ\r\n"})
        self.page.start()
        differing = play_and_compare(self.page, headless, script, ["end"])
        self.assertEqual(differing, {"end": 0})
        offer = self.page.element("#shipped")
        self.assertTrue(offer.is_displayed())
        self.assertEqual(offer.text, "Play with the shipped lexicons")
        offer.click()
        # The next run plays with the shipped lexicons: Indonesian has its board.
        shipped = self.headless(START.replace("1NN", "2NN"), [20001], until_ms=20001)
        differing = play_and_compare(self.page, shipped, START.replace("1NN", "2NN"), [20001])
        self.assertEqual(differing, {20001: 0})
        self.assertEqual(self.page.element("#note").text, "")


class FullscreenAndPicture(unittest.TestCase):
    def test_alt_enter_toggles_fullscreen_and_the_button_saves_the_screen(self):
        downloads = page_driver.tempfile.mkdtemp(prefix="zirkopan-downloads-")
        self.addCleanup(page_driver.shutil.rmtree, downloads, True)
        headless = page_driver.HeadlessRun(START, [20001], extra=["--max-time", "20001"])
        self.addCleanup(headless.remove)
        with page_driver.opened_page(downloads=downloads) as page:
            page.start()
            play_and_compare(page, headless, START, [], 20001)
            def alt_enter():
                chains = page_driver.ActionChains(page.driver)
                chains.key_down(page_driver.Keys.ALT).send_keys(page_driver.Keys.ENTER)
                chains.key_up(page_driver.Keys.ALT).perform()

            alt_enter()
            page.wait_until("document.fullscreenElement !== null", 5)
            self.assertIsNotNone(page.js("return document.fullscreenElement;"))
            alt_enter()
            page.wait_until("document.fullscreenElement === null", 5)
            self.assertIsNone(page.js("return document.fullscreenElement;"))

            page.element("#screenshot").click()
            deadline = time.monotonic() + 10
            while not glob.glob(os.path.join(downloads, "zirkopan-*.png")):
                self.assertLess(time.monotonic(), deadline, "no picture was saved")
                time.sleep(0.05)
            saved = glob.glob(os.path.join(downloads, "zirkopan-*.png"))[0]
            self.assertEqual(page.differing_pixels(saved)["differing"], 0)
            self.assertEqual(page.differing_pixels(headless.screenshot(20001))["differing"], 0)


class FocusAndShortcuts(PageTestCase, unittest.TestCase):
    def test_space_after_a_click_on_fullscreen_starts_the_game(self):
        self.page.open()
        self.page.element("#fullscreen").click()
        self.page.wait_until("document.fullscreenElement !== null", 5)
        self.page.type("<SPACE>")
        self.page.wait_until("zirkopanTest.state() === 'running'", 5)
        self.assertIsNotNone(self.page.js("return document.fullscreenElement;"))

    def test_the_buttons_name_their_keys_and_the_file_picker_shows_the_focus(self):
        self.page.open()
        named = self.page.js("""return ['fullscreen', 'screenshot'].map(id => {
            const b = document.getElementById(id);
            return [b.title, b.getAttribute('aria-label'), b.getAttribute('aria-keyshortcuts')];
          });""")
        self.assertEqual(named, [["Fullscreen (Alt+Enter)"] * 2 + ["Alt+Enter"],
                                 ["Save picture (Alt+P)"] * 2 + ["Alt+P"]])
        ring = "getComputedStyle(document.getElementById('own-label')).outlineStyle"
        self.assertEqual(self.page.js("return " + ring), "none")
        actions = page_driver.ActionChains(self.driver)
        for _ in range(4):  # Fullscreen, Save picture, Keyboard, the file picker
            actions.send_keys(page_driver.Keys.TAB)
        actions.perform()
        self.assertEqual(self.page.js("return document.activeElement.id;"), "own-file")
        self.assertEqual(self.page.js("return " + ring), "solid")
        self.assertEqual(self.page.js("return zirkopanTest.state();"), "card")


class InstalledApp(PageTestCase, unittest.TestCase):
    def test_the_manifest_names_the_app_and_its_maskable_icon_keeps_to_the_safe_circle(self):
        self.page.open()
        manifest = self.page.driver.execute_async_script(
            "fetch('manifest.webmanifest').then(r => r.json()).then(arguments[0]);")
        self.assertEqual(manifest["id"], "./")
        maskable = [icon for icon in manifest["icons"] if icon.get("purpose") == "maskable"]
        self.assertEqual(len(maskable), 1)
        # Outside the circle of 40 % of the size that every mask keeps, one colour alone.
        outside, inside = self.page.driver.execute_async_script("""
            const [source, done] = arguments;
            const image = new Image();
            image.onload = () => {
              const size = image.width, canvas = new OffscreenCanvas(size, size);
              const context = canvas.getContext('2d');
              context.drawImage(image, 0, 0);
              const data = context.getImageData(0, 0, size, size).data;
              const outside = new Set(), inside = new Set();
              for (let y = 0; y < size; ++y) {
                for (let x = 0; x < size; ++x) {
                  const i = (y * size + x) * 4;
                  const colour = data.slice(i, i + 4).join();
                  const r = Math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2);
                  (r > 0.4 * size ? outside : inside).add(colour);
                }
              }
              done([outside.size, inside.size]);
            };
            image.src = source;""", maskable[0]["src"])
        self.assertEqual(outside, 1)
        self.assertGreater(inside, 4)

    def test_without_javascript_the_page_says_it_needs_it(self):
        driver = page_driver.start_browser(javascript=False)
        try:
            driver.get(self.url + "index.html")
            self.assertIn("Zirkopan needs JavaScript", driver.find_element(
                page_driver.By.TAG_NAME, "noscript").get_attribute("textContent"))
            self.assertIn("needs JavaScript", driver.find_element(
                page_driver.By.TAG_NAME, "body").text)
        finally:
            driver.quit()


class Offline(unittest.TestCase):
    def test_after_the_first_visit_the_page_plays_with_no_network(self):
        # The offline copy holds what a player needs; the browser keeps the test driver apart.
        with page_driver.serve(page_driver.PAGE_DIR, page_driver.KeepsTheTestDriver) as url:
            driver = page_driver.start_browser()
            self.addCleanup(driver.quit)
            page = page_driver.Page(driver, url)
            page.open("test&clock=43200&lang=en&offline")
            page.wait_until("navigator.serviceWorker.controller !== null")
            page.wait_until("""window.cached === undefined ?
                (caches.open('zirkopan-' + Zirkopan.build).then(c => c.keys())
                 .then(k => window.cached = k.length),
                 false) : window.cached >= 12 || (window.cached = undefined, false)""")
        # The server is gone: the page, the game and its lexicons come from the cache.
        page.open("test&clock=43200&lang=en&offline")
        headless = page_driver.HeadlessRun(START, [20001], extra=["--max-time", "20001"])
        self.addCleanup(headless.remove)
        page.start()
        differing = play_and_compare(page, headless, START, [20001])
        self.assertEqual(differing, {20001: 0})
        self.assertEqual(page.element("#note").text, "")


if __name__ == "__main__":
    unittest.main()
