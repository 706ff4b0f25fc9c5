// The window speaks (--speak): the screen's words go to the announcer as the machine's clock
// passes, just as the headless host hears them, and each announcement is said through
// speech-dispatcher when the clock reaches its time, in the language the game said it speaks
// (English until then).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/announcer.h"
#include "hosts/window/speech_dispatcher.h"
#include "pc/screen_words.h"

namespace pc {

struct Machine;

// Whether the words now are of another screen than those before: the video mode changed, or
// less than half of their text still stands from before (by the pieces' drawings). A new letter
// on the board, a timer step, a score are the same screen; the route map after the board, a
// question after the one before it are another.
bool AnotherScreen(const ScreenWords& before, const ScreenWords& now);

// The language the machine's words are said in: the game's, or English before it named one.
std::string SpokenLanguage(const Machine& machine);

// An announcement as the window says it.
struct Announced {
  uint64_t time_ms = 0;
  std::string text;
  std::string language;     // a BCP 47 tag
  bool new_screen = false;  // its words are of another screen than the last announcement's
  bool operator==(const Announced&) const = default;
};

// The announcer with what the window adds to each announcement: its language and whether its
// screen is new. A test feeds one as the headless host feeds its announcer, to know what the
// window says.
class AnnouncementFeed {
 public:
  // The words stand from from_ms until until_ms, as Announcer::Hear.
  std::vector<Announced> Hear(const ScreenWords& words, const std::string& language,
                              uint64_t from_ms, uint64_t until_ms);

 private:
  Announcer announcer_;
  std::optional<ScreenWords> last_told_;  // the words the last announcement was of
};

// The steady clock's time, in nanoseconds, at which the machine's clock reaches a time.
using WallTimeOf = std::function<int64_t(uint64_t machine_ms)>;

class WindowSpeech {
 public:
  // A key wait, and the last screen's wait for a key, hear this often as they go on.
  static constexpr std::chrono::milliseconds kKeyWaitHearing{100};

  // Speaks to speech-dispatcher as the environment names it; on_trouble is called from the
  // speech thread when there is no speech (Trouble says why).
  explicit WindowSpeech(std::function<void()> on_trouble);

  // A wait begins: the screen's words stand from the machine's time until until_ms, whose
  // announcements are said at the wall times wall_ns gives. A key wait (kUntilKey) hears only as
  // far as HearUntil says it has lasted.
  void BeginWait(const Machine& machine, uint64_t until_ms, const WallTimeOf& wall_ns);
  // The key wait under way has lasted until reached_ms (a replay's next key: will have): what is
  // due by then is said at its time.
  void HearUntil(uint64_t reached_ms, const WallTimeOf& wall_ns);
  std::optional<SpeechTrouble> Trouble() const { return voice_.Trouble(); }

 private:
  void Hear(uint64_t until_ms, const WallTimeOf& wall_ns);

  AnnouncementFeed feed_;
  ScreenWords words_;  // as the wait under way began: nothing is drawn during a wait
  std::string language_;
  uint64_t heard_until_ms_ = 0;
  SpeechDispatcher voice_;
};

}  // namespace pc
