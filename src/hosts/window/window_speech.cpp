// The window's speech: the announcer's lines with their language and their screen, handed to the
// speech thread at the wall time their machine time falls on.
#include "hosts/window/window_speech.h"

#include <set>

#include "pc/machine.h"
#include "pc/words_language.h"

namespace pc {
namespace {

// Until the game names its language (the title and its question are in both), English.
constexpr char kUntilNamed[] = "en";

std::size_t TextChars(const ScreenWords& words) {
  std::size_t chars = 0;
  for (const ScreenWord& word : words.words) chars += word.text.size();
  return chars;
}

}  // namespace

bool AnotherScreen(const ScreenWords& before, const ScreenWords& now) {
  if (before.graphics != now.graphics) return true;
  std::set<uint64_t> drawn_before;
  for (const ScreenWord& word : before.words) drawn_before.insert(word.serial);
  std::size_t kept_chars = 0;
  for (const ScreenWord& word : now.words) {
    if (drawn_before.count(word.serial)) kept_chars += word.text.size();
  }
  return 2 * kept_chars < TextChars(now);
}

std::string SpokenLanguage(const Machine& machine) {
  const std::string& named = WordsLanguage(machine);
  return named.empty() ? kUntilNamed : named;
}

std::vector<Announced> AnnouncementFeed::Hear(const ScreenWords& words, const std::string& language,
                                              uint64_t from_ms, uint64_t until_ms) {
  std::vector<Announced> told;
  std::vector<Announcement> announcements = announcer_.Hear(words, from_ms, until_ms);
  if (announcements.empty()) return told;
  // The first may be of a new screen; those that come with it are of the same one.
  bool new_screen = !last_told_ || AnotherScreen(*last_told_, words);
  for (Announcement& announcement : announcements) {
    told.push_back({announcement.time_ms, std::move(announcement.text), language, new_screen});
    new_screen = false;
  }
  last_told_ = words;
  return told;
}

WindowSpeech::WindowSpeech(std::function<void()> on_trouble)
    : voice_(SpeechSetupFrom(TheSpeechEnvironment()), std::move(on_trouble)) {}

void WindowSpeech::BeginWait(const Machine& machine, uint64_t until_ms, const WallTimeOf& wall_ns) {
  // What a key wait had still to say was due by the time it ended, and so before this wait.
  voice_.SayWaitingNow();
  words_ = ReadScreenWords(machine);
  language_ = SpokenLanguage(machine);
  heard_until_ms_ = machine.now_ms;
  // The words count from the wait's start even when a key wait hears nothing more yet.
  Hear(until_ms == kUntilKey ? machine.now_ms : until_ms, wall_ns);
}

void WindowSpeech::HearUntil(uint64_t reached_ms, const WallTimeOf& wall_ns) {
  if (reached_ms > heard_until_ms_) Hear(reached_ms, wall_ns);
}

void WindowSpeech::Hear(uint64_t until_ms, const WallTimeOf& wall_ns) {
  for (Announced& each : feed_.Hear(words_, language_, heard_until_ms_, until_ms)) {
    voice_.Say({wall_ns(each.time_ms), std::move(each.text), each.language, each.new_screen});
  }
  heard_until_ms_ = until_ms;
}

}  // namespace pc
