"""A whole English game and a whole Indonesian game played in the page with the screen off: the
player hears only the page's live region, read from Chromium's accessibility tree, and types what
it asks for (tests/hosts/browser/blind_player.py): the answers to the questions, and at the board
letters not yet tried, until the run ends by the game's rules. Reports the announcements per
second while the board is on the screen, the announcements said twice running or again within a
second, and how each run ended.
  /usr/bin/python3 bench/page_screen_off.py [PAGE_DIR] [CLOCK_S]
(defaults: build-web/page, 43200). The machine runs on the virtual clock, so a game of half an
hour takes a few minutes; the rates are per second of the machine's clock, which is the wall
clock's when a player plays. Figures, not tests: it asserts nothing."""

import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "hosts", "browser"))

import page_driver  # noqa: E402
from blind_player import BlindPlayer  # noqa: E402

PAGE_DIR = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-web/page")
CLOCK_S = int(sys.argv[2]) if len(sys.argv) > 2 else 43200
PROMPTS = {"en": "pick a letter", "id": "pilih satu huruf"}
# The screen's words, looked at only to measure the time the board stands: the player never
# reads them.
BOARD_SHOWN = "return Module.UTF8ToString(Module._zk_screen_words()).includes(arguments[0]);"


def play(url, language):
    driver = page_driver.start_browser()
    try:
        page = page_driver.Page(driver, url)
        page.open("test&clock=%d&lang=en" % CLOCK_S)
        player = BlindPlayer(page, language)
        board = {"ms": 0, "said": 0}

        def each_step(player, new):
            if page.js(BOARD_SHOWN, PROMPTS[language]):
                board["ms"] += player.step_ms
                board["said"] += len(new)

        started = time.monotonic()
        ended = player.play(each_step=each_step)
        wall_s = time.monotonic() - started
    finally:
        driver.quit()
    texts = player.heard
    twice_running = [text for (_, text), (_, after) in zip(texts, texts[1:]) if text == after]
    again_soon = [text for i, (ms, text) in enumerate(texts)
                  if any(other == text and ms - at <= 1000 for at, other in texts[:i])]
    letters = [keys for _, keys, because in player.typed if because == "board"]
    print("%s: run ended %r after %.0f s of the machine's clock (%.0f s here)" % (
        language, ended, player.now_ms / 1000, wall_s))
    print("  %d announcements, %d words' boards, %d letters typed, %d other keys" % (
        len(texts), player.boards, len(letters), len(player.typed) - len(letters)))
    print("  last screen said: %s" % " / ".join(text for _, text in texts[-3:]))
    seconds = board["ms"] / 1000
    print("  at the board: %d announcements in %.0f s: %.2f per second" % (
        board["said"], seconds, board["said"] / seconds if seconds else 0))
    print("  said twice running: %d %s" % (len(twice_running), twice_running[:5]))
    print("  said again within a second: %d %s" % (len(again_soon), again_soon[:5]))


def main():
    with page_driver.serve(PAGE_DIR) as url:
        for language in ("en", "id"):
            play(url, language)


if __name__ == "__main__":
    main()
