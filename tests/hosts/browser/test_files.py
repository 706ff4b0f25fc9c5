"""The files of the page as the server sends them and its offline copy keeps them: a player's
visit fetches no test code and runs scripts of its own build alone; the test driver comes only
with ?test; the offline copy keeps no test code, even once the test driver has passed through the
service worker."""

import os
import unittest

import page_driver

# The test driver's handle: no file a player fetches or keeps holds it.
TEST_MARK = b"zirkopanTest"

# Each of the page's cached files: [its path, whether it holds the test driver's handle].
CACHED_FILES = """
    const done = arguments[0];
    caches.open('zirkopan-' + Zirkopan.build).then(cache => cache.keys().then(requests =>
        Promise.all(requests.map(request => cache.match(request).then(r => r.text())
            .then(text => [new URL(request.url).pathname, text.includes('zirkopanTest')])))))
      .then(done);"""

# The page's own account of the scripts it ran.
SCRIPTS_RUN = """
    return performance.getEntriesByType('resource').map(r => new URL(r.name).pathname)
        .filter(path => path.endsWith('.js'));"""


def holds_test_code(path):
    """Whether the page's file at path (as the server has it) holds the test driver's handle."""
    full = os.path.join(page_driver.PAGE_DIR, path.lstrip("/") or "index.html")
    if not os.path.isfile(full):
        return False
    with open(full, "rb") as f:
        return TEST_MARK in f.read()


class Visit:
    """A fresh browser's visit of index.html?QUERY and the paths the server was asked for."""

    def __init__(self, test, query):
        self.log = []
        server = page_driver.serve(page_driver.PAGE_DIR, page_driver.logging_handler(self.log))
        url = server.__enter__()
        test.addCleanup(server.__exit__, None, None, None)
        self.driver = page_driver.start_browser()
        test.addCleanup(self.driver.quit)
        self.page = page_driver.Page(self.driver, url)
        self.driver.get(url + "index.html" + ("?" + query if query else ""))
        self.page.wait_until("performance.getEntriesByName('zirkopan-ready').length > 0")
        self.build = self.page.js("return Zirkopan.build;")

    def fetched(self):
        return set(self.log)

    def wait_for_the_offline_copy(self):
        self.page.wait_until("navigator.serviceWorker.controller !== null")

    def cached(self):
        return self.driver.execute_async_script(CACHED_FILES)


class WhatAPlayerFetches(unittest.TestCase):
    def test_a_player_fetches_no_test_code_and_a_test_fetches_the_test_driver_besides(self):
        player = Visit(self, "")
        player.wait_for_the_offline_copy()
        self.assertIsNone(player.page.js("return window.zirkopanTest;"))
        fetched = player.fetched()
        self.assertIn("/page-%s.js" % player.build, fetched)
        self.assertEqual([path for path in sorted(fetched) if holds_test_code(path)], [])
        # Every script the page ran is of its own build: no module of another build, or of none.
        for path in player.page.js(SCRIPTS_RUN) + [p for p in fetched if p.endswith(".js")]:
            with self.subTest(path):
                self.assertTrue(path == "/sw.js" or path.endswith("-%s.js" % player.build), path)

        tested = Visit(self, "test&clock=43200&lang=en")
        tested.page.wait_until("window.zirkopanTest !== undefined")
        self.assertEqual(tested.build, player.build)
        driver_files = sorted(tested.fetched() - fetched)
        self.assertEqual(len(driver_files), 1, driver_files)
        self.assertRegex(driver_files[0], r"^/[\w-]+-%s\.js$" % tested.build)
        self.assertTrue(holds_test_code(driver_files[0]))
        self.assertIn(driver_files[0], tested.page.js(SCRIPTS_RUN))


class WhatTheOfflineCopyKeeps(unittest.TestCase):
    def test_the_offline_copy_keeps_no_test_code(self):
        player = Visit(self, "")
        player.wait_for_the_offline_copy()
        kept_for_a_player = player.cached()
        self.assertEqual([path for path, test_code in kept_for_a_player if test_code], [])
        self.assertIn("/page-%s.js" % player.build, [path for path, _ in kept_for_a_player])

        # A test that plays offline: its second load asks the service worker for the test driver.
        tested = Visit(self, "test&clock=43200&lang=en&offline")
        tested.wait_for_the_offline_copy()
        tested.driver.refresh()
        tested.page.wait_until("window.zirkopanTest !== undefined")
        driver_file = [path for path in tested.page.js(SCRIPTS_RUN)
                       if holds_test_code(path)]
        self.assertEqual(len(driver_file), 1)
        tested.page.start()
        self.assertEqual(tested.page.run_to(5001), {"now_ms": 100, "waiting": True})
        kept_for_a_test = tested.cached()
        self.assertEqual([path for path, test_code in kept_for_a_test if test_code], [])
        self.assertNotIn(driver_file[0], [path for path, _ in kept_for_a_test])
        # The same files as for the player (the page itself under each address it was asked by).
        self.assertEqual({path for path, _ in kept_for_a_test},
                         {path for path, _ in kept_for_a_player})


if __name__ == "__main__":
    unittest.main()
