"""Drives the page in a real headless Chromium for the browser tests and the page's benchmarks:
a loopback web server for the page's folder, the browser, keys typed through it, the test
driver's virtual clock, what Chromium's accessibility tree holds (as a screen reader reads it),
and the native headless host's run of the same keys to compare with."""

import base64
import contextlib
import functools
import http.server
import os
import shutil
import subprocess
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.chrome.service import Service

PAGE_DIR = os.environ.get("ZIRKOPAN_PAGE_DIR", "")
NATIVE_BINARY = os.environ.get("ZIRKOPAN_NATIVE_BINARY", "")
DATA_DIR = os.environ.get("ZIRKOPAN_DATA_DIR", "")

# The headless host's key script tokens, as the browser types them.
NAMED_KEYS = {"<SPACE>": " ", "<ESC>": Keys.ESCAPE, "<ENTER>": Keys.ENTER}
CONTROL_KEYS = {"<CTRL-C>": "c"}


# The test driver's module (test_driver-ID.js): the page fetches it only with ?test, and its
# service worker leaves it to the network.
TEST_DRIVER_PREFIX = "test_driver-"


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class KeepsTheTestDriver(QuietHandler):
    """A host that lets the browser keep the test driver's module (its name has the build's id,
    so it never changes): a page that plays from its offline copy still finds its test driver."""

    def end_headers(self):
        name = self.path.split("?")[0].rsplit("/", 1)[-1]
        if name.startswith(TEST_DRIVER_PREFIX):
            self.send_header("Cache-Control", "max-age=86400, immutable")
        super().end_headers()


def logging_handler(log):
    """A handler that adds to log the path of every file it is asked for."""

    class Logging(QuietHandler):
        def do_GET(self):
            log.append(self.path.split("?")[0])
            super().do_GET()

    return Logging


@contextlib.contextmanager
def serve(folder, handler_class=QuietHandler):
    """The folder on http://127.0.0.1:PORT/, for as long as the block runs."""
    handler = functools.partial(handler_class, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield "http://127.0.0.1:%d/" % server.server_address[1]
    finally:
        server.shutdown()
        server.server_close()


def start_browser(width=1024, height=768, mobile=False, language="en-US", downloads=None,
                  autoplay=True, javascript=True):
    """Headless Chromium; autoplay: sound may start without a key or tap, as tests need."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                     "--disable-dev-shm-usage", "--window-size=%d,%d" % (width, height),
                     "--lang=" + language):
        options.add_argument(argument)
    if autoplay:
        options.add_argument("--autoplay-policy=no-user-gesture-required")
    prefs = {"intl.accept_languages": language}
    if not javascript:
        prefs["profile.managed_default_content_settings.javascript"] = 2
    if downloads:
        prefs.update({"download.default_directory": downloads, "download.prompt_for_download": False})
    options.add_experimental_option("prefs", prefs)
    if mobile:
        options.add_experimental_option("mobileEmulation", {
            "deviceMetrics": {"width": width, "height": height, "pixelRatio": 2.0,
                              "touch": True}})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = Service(executable_path="/usr/bin/chromedriver")
    driver = webdriver.Chrome(options=options, service=service)
    driver.set_script_timeout(120)
    return driver


@contextlib.contextmanager
def opened_page(*browser, **options):
    """The page served from PAGE_DIR in a fresh browser (start_browser's arguments), opened for
    the test driver, for as long as the block runs."""
    with serve(PAGE_DIR) as url:
        driver = start_browser(*browser, **options)
        try:
            page = Page(driver, url)
            page.open()
            yield page
        finally:
            driver.quit()


class Page:
    """One page in the browser, driven like a key script on the virtual clock."""

    def __init__(self, driver, url):
        self.driver = driver
        self.url = url

    def open(self, query="test&clock=43200&lang=en"):
        self.driver.get(self.url + "index.html?" + query)
        self.wait_until("Module.calledRun === true && window.zirkopanTest !== undefined")

    def wait_until(self, condition, timeout_s=30):
        """Waits until the page's condition (JavaScript) holds; a failure when it never does."""
        held = self.driver.execute_async_script("""
            const [condition, timeoutMs, done] = arguments;
            const started = performance.now();
            (function check() {
              let ok = false;
              try { ok = eval(condition); } catch (e) {}
              if (ok || performance.now() - started > timeoutMs) done(ok);
              else setTimeout(check, 10);
            })();""", condition, timeout_s * 1000)
        assert held, "the page did not come to %s within %s s" % (condition, timeout_s)

    def type(self, keys):
        """Types key script tokens (printable characters, <SPACE>, <ESC>, <ENTER>)."""
        actions = ActionChains(self.driver)
        for token in tokens(keys):
            if token in CONTROL_KEYS:
                actions.key_down(Keys.CONTROL).send_keys(CONTROL_KEYS[token])
                actions.key_up(Keys.CONTROL)
            else:
                actions.send_keys(NAMED_KEYS.get(token, token))
        actions.perform()

    def start(self):
        """The start card's key: the run begins (the game does not see this key)."""
        self.type("<SPACE>")

    def run_to(self, ms):
        return self.driver.execute_async_script(
            "zirkopanTest.runTo(arguments[0]).then(arguments[1]);", ms)

    def real_time_to(self, ms):
        return self.driver.execute_async_script(
            "zirkopanTest.realTimeTo(arguments[0]).then(arguments[1]);", ms)

    def use_own_lexicons(self, folder, names):
        """Chooses the player's lexicons in the page's file picker."""
        picker = self.element("#own-file")
        picker.send_keys("\n".join(os.path.join(folder, name) for name in names))
        self.wait_until("document.getElementById('note').textContent !== ''")
        return self.element("#note").text

    def differing_pixels(self, png_path):
        with open(png_path, "rb") as picture:
            url = "data:image/png;base64," + base64.b64encode(picture.read()).decode()
        return self.driver.execute_async_script(
            "zirkopanTest.compareFrame(arguments[0]).then(arguments[1]);", url)

    def speaker_log(self):
        return self.driver.execute_script("return zirkopanTest.speakerLog();")

    def speaker_wall_log(self):
        return self.driver.execute_script("return zirkopanTest.speakerWallLog();")

    def accessibility_tree(self):
        return AccessibilityTree(self.driver)

    def said(self):
        """The lines the screen has said in the live region so far this run, as the
        accessibility tree has them."""
        tree = self.accessibility_tree()
        return tree.lines(tree.of_element("#said"))

    def reading(self):
        """The lines of the screen's reading on demand, as the accessibility tree has them."""
        tree = self.accessibility_tree()
        return tree.lines(tree.of_element("#reading"))

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def element(self, css):
        return self.driver.find_element(By.CSS_SELECTOR, css)


class AccessibilityTree:
    """Chromium's accessibility tree as a screen reader gets it (CDP Accessibility)."""

    def __init__(self, driver):
        self.driver = driver
        nodes = driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        self.nodes = {node["nodeId"]: node for node in nodes}

    @staticmethod
    def value(node, field):
        return node.get(field, {}).get("value")

    def role(self, node):
        return self.value(node, "role")

    def name(self, node):
        return self.value(node, "name")

    def property(self, node, name):
        for entry in node.get("properties", []):
            if entry["name"] == name:
                return entry["value"].get("value")
        return None

    def children(self, node):
        return [self.nodes[child] for child in node.get("childIds", []) if child in self.nodes]

    def all(self, role, name=None):
        """The nodes of a role (and a name) a screen reader finds, in no particular order."""
        return [node for node in self.nodes.values() if not node.get("ignored") and
                self.role(node) == role and (name is None or self.name(node) == name)]

    def of_element(self, css):
        """The node of the page's element that css selects."""
        document = self.driver.execute_cdp_cmd("DOM.getDocument", {"depth": 0})
        found = self.driver.execute_cdp_cmd("DOM.querySelector", {
            "nodeId": document["root"]["nodeId"], "selector": css})
        backend = self.driver.execute_cdp_cmd("DOM.describeNode", {
            "nodeId": found["nodeId"]})["node"]["backendNodeId"]
        for node in self.nodes.values():
            if node.get("backendDOMNodeId") == backend:
                return node
        raise AssertionError("%s has no node in the accessibility tree" % css)

    def text(self, node):
        """The words under a node, as its text pieces read in order."""
        if self.role(node) == "StaticText":
            return self.name(node) or ""
        return "".join(self.text(child) for child in self.children(node))

    def lines(self, node):
        """The paragraphs under a node, each one line of text, in the page's order."""
        found = []
        for child in self.children(node):
            if self.role(child) == "paragraph":
                found.append(self.text(child))
            else:
                found += self.lines(child)
        return found


def script_events(script):
    """(time, keys) of a key script's "@MS KEYS" and "+MS KEYS" lines."""
    events, at = [], 0
    for line in script.strip().splitlines():
        if not line or line.startswith("#"):
            continue
        stamp, _, keys = line.partition(" ")
        at = int(stamp[1:]) + (at if stamp[0] == "+" else 0)
        events.append((at, keys))
    return events


def tokens(keys):
    result, i = [], 0
    while i < len(keys):
        if keys[i] == "<":
            end = keys.index(">", i)
            result.append(keys[i:end + 1])
            i = end + 1
        else:
            if keys[i] != " ":
                result.append(keys[i])
            i += 1
    return result


class HeadlessRun:
    """The native headless host's run of a key script: screenshots and the speaker log."""

    def __init__(self, script, captures=(), lexicons=None, extra=()):
        self.folder = tempfile.mkdtemp(prefix="zirkopan-browser-")
        play = os.path.join(self.folder, "play")
        os.mkdir(play)
        if lexicons is None:
            for name in ("engl.lex", "indo.lex"):
                shutil.copy(os.path.join(DATA_DIR, name), play)
        else:
            for name, data in lexicons.items():
                with open(os.path.join(play, name), "wb") as out:
                    out.write(data)
        keys = os.path.join(self.folder, "keys.txt")
        with open(keys, "w") as out:
            out.write(script)
        command = [NATIVE_BINARY, "--headless", "--keys", keys, "--data-dir", play,
                   "--speaker-log", self.path("speaker.log")]
        for at in captures:
            command += ["--screenshot", "%s:%s" % (at, self.path("%s.png" % at))]
        command += list(extra)
        done = subprocess.run(command, capture_output=True, timeout=120)
        self.exit_code = done.returncode
        self.output = (done.stdout + done.stderr).decode(errors="replace")

    def path(self, name):
        return os.path.join(self.folder, name)

    def screenshot(self, at):
        return self.path("%s.png" % at)

    def speaker_log(self):
        with open(self.path("speaker.log")) as log:
            return log.read().splitlines()

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def play_and_compare(page, headless, script, captures, until_ms=None):
    """Types the script's keys through the page at their times on the virtual clock, and returns
    for each capture time the pixels of the page's frame that differ from the headless host's
    screenshot of that time ("end": after the run has ended)."""
    events = [(at, 1, keys) for at, keys in script_events(script)]
    events += [(at, 0, None) for at in captures if at != "end"]
    events.sort(key=lambda event: event[:2])  # a capture before the keys of the same time
    differing = {}
    for at, is_keys, keys in events:
        page.run_to(at)
        if is_keys:
            page.type(keys)
        else:
            differing[at] = page.differing_pixels(headless.screenshot(at))["differing"]
    if until_ms is not None:
        page.run_to(until_ms)
    if "end" in captures:
        held = page.run_to(10 ** 9)
        assert held.get("ended"), "the page's run has not ended: %r" % held
        differing["end"] = page.differing_pixels(headless.screenshot("end"))["differing"]
    return differing


class PageTestCase:
    """A browser and a server for the page, shared by a test class; a fresh page per test."""

    @classmethod
    def setUpClass(cls):
        cls.server = serve(PAGE_DIR)
        cls.url = cls.server.__enter__()
        cls.driver = start_browser(**getattr(cls, "browser_options", {}))

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.__exit__(None, None, None)

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zirkopan-page-")
        self.page = Page(self.driver, self.url)

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def write(self, name, data):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as out:
            out.write(data)
        return path

    def headless(self, script, captures=(), lexicons=None, until_ms=None):
        extra = ["--max-time", str(until_ms)] if until_ms is not None else []
        run = HeadlessRun(script, captures, lexicons, extra)
        self.addCleanup(run.remove)
        return run

    def open_with(self, lexicons=None, query="test&clock=43200&lang=en"):
        """Opens the page, chooses the player's lexicons (when given) and starts the run."""
        self.page.open(query)
        if lexicons:
            for name, data in lexicons.items():
                self.write(name, data)
            self.page.use_own_lexicons(self.folder, list(lexicons))
        self.page.start()
