// The window's speech: the announcer's lines with their language and their screen, handed to the
// speech thread at the wall time their machine time falls on.
#include "hosts/window/window_speech.h"

#include <set>

#include "hosts/common/steady_ns.h"
#include "pc/machine.h"
#include "pc/words_language.h"

namespace pc {
namespace {

// Until the game names its language (the title and its question are in both), English.
constexpr char kUntilTold[] = "en";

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

std::vector<Announced> AnnouncementFeed::Hear(const Machine& machine, uint64_t until_ms) {
  ScreenWords words = ReadScreenWords(machine);
  std::vector<Announcement> announcements = announcer_.Hear(words, machine.now_ms, until_ms);
  return Told(machine, words, std::move(announcements));
}

std::vector<Announced> AnnouncementFeed::Finish(const Machine& machine) {
  return Told(machine, ReadScreenWords(machine), announcer_.Finish(machine.now_ms));
}

std::vector<Announced> AnnouncementFeed::Told(const Machine& machine, const ScreenWords& words,
                                              std::vector<Announcement> announcements) {
  std::vector<Announced> told;
  if (announcements.empty()) return told;
  const std::string& named = WordsLanguage(machine);
  const std::string language = named.empty() ? kUntilTold : named;
  // The first of them may be of a new screen; those with it are of the same.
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

void WindowSpeech::Hear(const Machine& machine, uint64_t until_ms,
                        const std::function<int64_t(uint64_t)>& wall_ns) {
  voice_.SayWaitingNow();
  Say(feed_.Hear(machine, until_ms), wall_ns);
}

void WindowSpeech::Finish(const Machine& machine) {
  voice_.SayWaitingNow();
  Say(feed_.Finish(machine), [](uint64_t) { return SteadyNowNs(); });
}

void WindowSpeech::Say(std::vector<Announced> announced,
                       const std::function<int64_t(uint64_t)>& wall_ns) {
  for (Announced& each : announced) {
    voice_.Say({wall_ns(each.time_ms), std::move(each.text), each.language, each.new_screen});
  }
}

}  // namespace pc
