// The window speaks (--speak): at every wait the screen's words go to the announcer, and each
// announcement is said through speech-dispatcher when the machine's clock reaches its time, in
// the language the game said it speaks (English until then).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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

// An announcement as the window says it.
struct Announced {
  uint64_t time_ms = 0;
  std::string text;
  std::string language;     // a BCP 47 tag
  bool new_screen = false;  // its words are of another screen than the last announcement's
  bool operator==(const Announced&) const = default;
};

// The announcer fed as the window feeds it, with what the window adds: the language and whether
// a screen is new. Hosts that test the window's speech on the virtual clock feed one the same way.
class AnnouncementFeed {
 public:
  // As a wait until until_ms (kUntilKey: a key wait) begins.
  std::vector<Announced> Hear(const Machine& machine, uint64_t until_ms);
  // At the end of the run.
  std::vector<Announced> Finish(const Machine& machine);

 private:
  std::vector<Announced> Told(const Machine& machine, const ScreenWords& words,
                              std::vector<Announcement> announcements);

  Announcer announcer_;
  std::optional<ScreenWords> last_told_;  // the words the last announcement was of
};

class WindowSpeech {
 public:
  // Speaks to speech-dispatcher as the environment names it; on_trouble is called from the
  // speech thread when there is no speech (Trouble says why).
  explicit WindowSpeech(std::function<void()> on_trouble);

  // As each wait begins: wall_ns gives the steady clock's time at which the machine's clock
  // reaches a time. What an earlier key wait left unsaid, the key having come first, is said now.
  void Hear(const Machine& machine, uint64_t until_ms,
            const std::function<int64_t(uint64_t)>& wall_ns);
  void Finish(const Machine& machine);
  std::optional<SpeechTrouble> Trouble() const { return voice_.Trouble(); }

 private:
  void Say(std::vector<Announced> announced, const std::function<int64_t(uint64_t)>& wall_ns);

  AnnouncementFeed feed_;
  SpeechDispatcher voice_;
};

}  // namespace pc
