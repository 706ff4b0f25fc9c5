"""Drives the page in a real headless Chromium for the browser tests and the page's benchmarks:
a loopback web server for the page's folder, the browser, keys typed through it, the test
driver's virtual clock, and the native headless host's run of the same keys to compare with."""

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


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


@contextlib.contextmanager
def serve(folder):
    """The folder on http://127.0.0.1:PORT/, for as long as the block runs."""
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield "http://127.0.0.1:%d/" % server.server_address[1]
    finally:
        server.shutdown()
        server.server_close()


def start_browser(width=1024, height=768, mobile=False):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                     "--disable-dev-shm-usage", "--autoplay-policy=no-user-gesture-required",
                     "--window-size=%d,%d" % (width, height)):
        options.add_argument(argument)
    if mobile:
        options.add_experimental_option("mobileEmulation", {
            "deviceMetrics": {"width": width, "height": height, "pixelRatio": 2.0,
                              "touch": True}})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = Service(executable_path="/usr/bin/chromedriver")
    driver = webdriver.Chrome(options=options, service=service)
    driver.set_script_timeout(120)
    return driver


class Page:
    """One page in the browser, driven like a key script on the virtual clock."""

    def __init__(self, driver, url):
        self.driver = driver
        self.url = url

    def open(self, query="test&clock=43200&lang=en"):
        self.driver.get(self.url + "index.html?" + query)
        self.wait_until("typeof Module.ccall === 'function' && window.zirkopanTest !== undefined")

    def wait_until(self, condition, timeout_s=30):
        self.driver.execute_async_script("""
            const [condition, timeoutMs, done] = arguments;
            const started = performance.now();
            (function check() {
              let ok = false;
              try { ok = eval(condition); } catch (e) {}
              if (ok || performance.now() - started > timeoutMs) done(ok);
              else setTimeout(check, 10);
            })();""", condition, timeout_s * 1000)

    def type(self, keys):
        """Types key script tokens (printable characters, <SPACE>, <ESC>, <ENTER>)."""
        actions = ActionChains(self.driver)
        for token in tokens(keys):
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

    def play(self, script):
        """Plays a key script of "@MS KEYS" lines on the virtual clock."""
        for line in script.strip().splitlines():
            at, _, keys = line.partition(" ")
            self.run_to(int(at.lstrip("@")))
            self.type(keys)

    def differing_pixels(self, png_path):
        with open(png_path, "rb") as picture:
            url = "data:image/png;base64," + base64.b64encode(picture.read()).decode()
        return self.driver.execute_async_script(
            "zirkopanTest.compareFrame(arguments[0]).then(arguments[1]);", url)

    def speaker_log(self):
        return self.driver.execute_script("return zirkopanTest.speakerLog();")

    def speaker_wall_log(self):
        return self.driver.execute_script("return zirkopanTest.speakerWallLog();")

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def element(self, css):
        return self.driver.find_element(By.CSS_SELECTOR, css)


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
