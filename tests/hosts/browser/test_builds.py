"""A new build of the page as a player meets it: the page served as plain static hosts serve it
(no Cache-Control, its files weeks old, so a browser may keep them for days), visited, then
another build deployed into the same folder: the next reload or visit plays the new build, its
game and its wasm together. And a server that does not answer does not hold up the start."""

import os
import re
import shutil
import subprocess
import tempfile
import threading
import time
import unittest

import page_driver
from page_driver import play_and_compare

PARTS = os.environ.get("ZIRKOPAN_PAGE_PARTS", "")
STAMP = os.environ.get("ZIRKOPAN_PAGE_STAMP", "")
CMAKE = os.environ.get("ZIRKOPAN_CMAKE", "cmake")
VERSION = os.environ.get("ZIRKOPAN_VERSION", "")
QUERY = "test&clock=43200&lang=en&offline"
START = "@0 <SPACE>1NN<SPACE>\n"
WHIZZ = b"WHIZZ\r\n"
DAY_S = 24 * 60 * 60

# Records which build's game and wasm a page runs: each test build's zirkopan.js sets a global,
# and its wasm carries a custom section with the same mark.
RECORD_THE_WASM = """
    const mark = result => {
      const module = result.module || result;
      const sections = WebAssembly.Module.customSections(module, 'zirkopan-test-build');
      window.zirkopanTestWasm = sections.length ? new TextDecoder().decode(sections[0]) : '';
      return result;
    };
    const streaming = WebAssembly.instantiateStreaming;
    WebAssembly.instantiateStreaming = function () {
      return streaming.apply(WebAssembly, arguments).then(mark);
    };
    const plain = WebAssembly.instantiate;
    WebAssembly.instantiate = function (source) {
      return plain.apply(WebAssembly, arguments).then(
          result => source instanceof WebAssembly.Module ? result : mark(result));
    };"""


def leb128(n):
    out = bytearray()
    while True:
        byte, n = n & 0x7F, n >> 7
        out.append(byte | (0x80 if n else 0))
        if not n:
            return bytes(out)


def custom_section(name, payload):
    body = leb128(len(name)) + name + payload
    return b"\x00" + leb128(len(body)) + body


def stamp(parts, folder):
    """stamp_page.cmake's run on the parts in parts, into folder."""
    return subprocess.run([CMAKE, "-DPARTS=" + parts, "-DPAGE=" + folder, "-DVERSION=" + VERSION,
                           "-P", STAMP], capture_output=True, text=True, timeout=60)


def make_build(folder, mark, english=None):
    """The page's parts as this build made them, with the mark in its game and wasm (and another
    shipped English lexicon, when given), stamped into folder; returns the build's id."""
    parts = tempfile.mkdtemp(prefix="zirkopan-parts-")
    try:
        shutil.copytree(PARTS, parts, dirs_exist_ok=True)
        with open(os.path.join(parts, "zirkopan.js"), "a") as game:
            game.write("\nwindow.zirkopanTestBuild = '%s';\n" % mark)
        with open(os.path.join(parts, "zirkopan.wasm"), "ab") as wasm:
            wasm.write(custom_section(b"zirkopan-test-build", mark.encode()))
        if english is not None:
            with open(os.path.join(parts, "engl.lex"), "wb") as lexicon:
                lexicon.write(english)
        stamped = stamp(parts, folder)
        assert stamped.returncode == 0, stamped.stderr
    finally:
        shutil.rmtree(parts, ignore_errors=True)
    with open(os.path.join(folder, "index.html")) as page:
        return re.search(r'src="page-(\w+)\.js"', page.read()).group(1)


def deploy(build, served, age_days):
    """Copies a build into the served folder over what is there, its files age_days old."""
    stamp = time.time() - age_days * DAY_S
    for name in os.listdir(build):
        shutil.copy(os.path.join(build, name), os.path.join(served, name))
        os.utime(os.path.join(served, name), (stamp, stamp))


class NewBuild(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zirkopan-builds-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.served = os.path.join(self.folder, "served")
        os.mkdir(self.served)

    def build(self, mark, english=None):
        folder = os.path.join(self.folder, mark)
        return folder, make_build(folder, mark, english)

    def start_browser(self):
        driver = page_driver.start_browser()
        self.addCleanup(driver.quit)
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                               {"source": RECORD_THE_WASM})
        return driver

    def check_plays(self, page, mark, build):
        page.wait_until("Module.calledRun === true && window.zirkopanTest !== undefined")
        self.assertEqual(page.js("return [window.zirkopanTestBuild, window.zirkopanTestWasm, "
                                 "Zirkopan.build];"), [mark, mark, build])
        self.assertEqual(page.element("#version").text, "version %s, build %s" % (VERSION, build))

    def test_after_a_new_build_is_deployed_a_reload_or_a_visit_plays_it(self):
        a_folder, a_build = self.build("A")
        b_folder, b_build = self.build("B", WHIZZ)
        self.assertNotEqual(a_build, b_build)
        headless = page_driver.HeadlessRun(START, [20001], {"engl.lex": WHIZZ},
                                           ["--max-time", "20001"])
        self.addCleanup(headless.remove)
        for how in ("reload", "visit"):
            with self.subTest(how), page_driver.serve(self.served) as url:
                for name in os.listdir(self.served):
                    os.remove(os.path.join(self.served, name))
                deploy(a_folder, self.served, 30)
                driver = self.start_browser()
                page = page_driver.Page(driver, url)
                page.open(QUERY)
                page.wait_until("navigator.serviceWorker.controller !== null")
                self.check_plays(page, "A", a_build)
                deploy(b_folder, self.served, 20)
                if how == "reload":
                    driver.refresh()
                else:
                    driver.get(url + "index.html?" + QUERY)
                self.check_plays(page, "B", b_build)
                # B's game plays B's lexicon.
                page.start()
                self.assertEqual(play_and_compare(page, headless, START, [20001]), {20001: 0})
                driver.quit()

    def test_a_server_that_does_not_answer_does_not_hold_up_the_start(self):
        a_folder, a_build = self.build("A")
        deploy(a_folder, self.served, 30)
        answer = threading.Event()
        self.addCleanup(answer.set)

        # The test driver is no file of the offline copy's: the browser keeps it.
        class Stalling(page_driver.KeepsTheTestDriver):
            def do_GET(self):
                if stalling:
                    answer.wait(120)
                super().do_GET()

        stalling = False
        with page_driver.serve(self.served, Stalling) as url:
            driver = self.start_browser()
            page = page_driver.Page(driver, url)
            page.open(QUERY)
            page.wait_until("navigator.serviceWorker.controller !== null")
            stalling = True
            # From the cache once the server has had its few seconds, long before it answers.
            driver.set_page_load_timeout(30)
            driver.refresh()
            self.check_plays(page, "A", a_build)
            self.assertEqual(page.js("return zirkopanTest.state();"), "card")
            answer.set()


def folder_contents(folder):
    contents = {}
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as f:
            contents[name] = f.read()
    return contents


class StampedImports(unittest.TestCase):
    def test_an_import_of_no_module_of_the_page_is_refused_and_the_page_stays_whole(self):
        # The page's modules import each other by their plain names, which the stamp makes the
        # build's: any other import would load a file of no build, or of another build.
        cases = {
            "a module the page lacks": "./hints.js",
            "a module of another folder": "../keys.js",
            "a module of another host": "https://example.com/keys.js",
            "a module by a build's name": "./screen-0123456789ab.js",
        }
        folder = tempfile.mkdtemp(prefix="zirkopan-stamp-")
        self.addCleanup(shutil.rmtree, folder, True)
        make_build(folder, "A")
        before = folder_contents(folder)
        for case, specifier in cases.items():
            with self.subTest(case):
                parts = tempfile.mkdtemp(prefix="zirkopan-parts-")
                self.addCleanup(shutil.rmtree, parts, True)
                shutil.copytree(PARTS, parts, dirs_exist_ok=True)
                with open(os.path.join(parts, "keys.js"), "a") as module:
                    module.write("import {hint} from '%s';\n" % specifier)
                stamped = stamp(parts, folder)
                self.assertNotEqual(stamped.returncode, 0)
                self.assertIn("keys.js imports '%s', which is none of the page's modules" %
                              specifier, " ".join(stamped.stderr.split()))
                self.assertEqual(folder_contents(folder), before)


if __name__ == "__main__":
    unittest.main()
