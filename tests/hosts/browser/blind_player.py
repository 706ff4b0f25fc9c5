"""A player who cannot see the screen, for the page's tests and benchmarks: it hears only what the
page says in its live region, read from Chromium's accessibility tree, and types what a player
types on hearing it: the answer to the question asked, any key where one is asked for, and at the
board a letter it has not tried yet, the likeliest first, once the board has said what the last
one did. The machine runs on the test driver's virtual clock, a step at a time."""

import re

# The letters a player tries first, the commonest of each language's words first.
LIKELIEST = {"en": "ETAOINSRHLDCUMGPFYWBVKXJQZ", "id": "AENIRTUKSMGLDBHPOYCJWFVZXQ"}

# What each language's board says, as a player hears it: what shows the board waits for a
# letter, what a letter's outcome says (its points, or a miss), the letter struck out of the
# alphabet bar, and the games box, which changes only when a word is over.
HEARD = {
    "en": {"board": ("pick a letter", "blank", "tried", "time, step", "points", "WRONG"),
           "outcome": re.compile(r"\d points|WRONG \d"), "tried": " tried",
           "over": re.compile(r"\bgames \d")},
    "id": {"board": ("pilih satu huruf", "kosong", "sudah dicoba", "waktu, langkah", "Angka",
                     "SALAH"),
           "outcome": re.compile(r"\d Angka|SALAH \d"), "tried": " sudah dicoba",
           "over": re.compile(r"\bPermainan \d")},
}
QUESTIONS = [
    # (what is heard, which answer)
    ("ENGLISH or INDONESIAN", "language"),
    ("COLOR ?", "colour"),
    ("Berwarna", "colour"),
    ("SOUND ?", "sound"),
    ("Bersuara", "sound"),
    ("press any key", "any key"),
    ("tekan sembarang tombol", "any key"),
]
# A new word's board: the alphabet bar drawn afresh (a key typed early may strike a letter out).
NEW_BOARD = "A B C D E F G H I J K L M"


class BlindPlayer:
    def __init__(self, page, language, colour="N", sound="N", step_ms=100, think_ms=500,
                 outcome_ms=4000):
        self.page = page
        self.language = language
        self.answers = {"language": "1" if language == "en" else "2", "colour": colour,
                        "sound": sound, "any key": "<SPACE>"}
        self.step_ms = step_ms
        self.think_ms = think_ms  # from hearing something to the key it asks for
        self.outcome_ms = outcome_ms  # the longest a letter's outcome is waited for
        self.heard = []  # (machine ms, text) in order
        self.typed = []  # (machine ms, keys, what it answered)
        self.boards = 0  # new words' boards heard
        self.tried = []
        self.at_board = False
        self.asked = None  # the answer a question heard waits for
        self.outstanding = None  # (letter, typed at) whose outcome has not been heard
        self.now_ms = 0
        self.ended = None

    def hear(self):
        """What the page has said since the last look, from the accessibility tree."""
        count = self.page.js("return document.getElementById('said').childElementCount;")
        if count == len(self.heard):
            return []
        said = self.page.said()
        new = said[len(self.heard):]
        self.heard += [(self.now_ms, text) for text in new]
        return new

    def take_in(self, text):
        board = HEARD[self.language]
        for words, answer in QUESTIONS:
            if words in text:
                self.asked = answer
                self.at_board = False
        if NEW_BOARD in text.replace(board["tried"], ""):
            self.boards += 1
            self.tried = re.findall(r"\b([A-Z])" + board["tried"], text)
            self.outstanding = None
            self.at_board = True
        elif board["over"].search(text):
            self.at_board = False
            self.outstanding = None
        elif any(words in text for words in board["board"]):
            self.at_board = True
            self.asked = None
        if self.outstanding and board["outcome"].search(text):
            self.outstanding = None

    def type(self, keys, because):
        self.page.type(keys)
        self.typed.append((self.now_ms, keys, because))

    def act(self, words_to_play):
        last_heard_ms = self.heard[-1][0] if self.heard else 0
        if self.now_ms - last_heard_ms < self.think_ms:
            return
        if self.asked:
            self.type(self.answers[self.asked], self.asked)
            self.asked = None
            return
        if not self.at_board:
            return
        if self.outstanding and self.now_ms - self.outstanding[1] < self.outcome_ms:
            return
        if words_to_play is not None and self.boards > words_to_play:
            self.type("<ESC>", "enough words")
            self.at_board = False
            return
        letter = next((l for l in LIKELIEST[self.language] if l not in self.tried), None)
        if letter is None:
            return
        self.tried.append(letter)
        self.outstanding = (letter, self.now_ms)
        self.type(letter, "board")

    def play(self, words_to_play=None, until_ms=None, each_step=None):
        """Plays from the start card until the run ends (after words_to_play words, ESC), or
        until the machine's clock reaches until_ms. each_step(player, new) is called after every
        step with what it heard."""
        self.page.start()
        while until_ms is None or self.now_ms < until_ms:
            held = self.page.run_to(self.now_ms)
            if held.get("ended"):
                new = self.hear()
                self.ended = held
                if each_step:
                    each_step(self, new)
                return held
            new = self.hear()
            for text in new:
                self.take_in(text)
            if each_step:
                each_step(self, new)
            self.act(words_to_play)
            self.now_ms += self.step_ms
        return None
