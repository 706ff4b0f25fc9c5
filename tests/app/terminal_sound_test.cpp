// The terminal's sound card is opened at the first tone and not before, once, on a thread of its
// own; a tone under way when it is ready sounds from then on, and one that has ended does not.
#include "app/terminal_sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A sound card that opens when the test lets it, and records the changes it was given.
class FakeCard {
 public:
  app::TerminalSound::Opener Opener(bool opens = true) {
    return [this, opens](pc::SoundCardTones& tones, std::string& error) {
      std::unique_lock lock(mutex_);
      ++openings_;
      opening_.notify_all();
      released_.wait(lock, [this] { return release_; });
      if (!opens) {
        error = "no device here";
        return false;
      }
      tones.change = [this](int64_t, uint16_t freq_hz) {
        std::lock_guard changed(mutex_);
        changes_.push_back(freq_hz);
      };
      tones.rest = [](int64_t now_ns) { return std::optional<int64_t>(now_ns + 1); };
      return true;
    };
  }
  // Waits until an opening has begun.
  bool OpeningBegun() {
    std::unique_lock lock(mutex_);
    return opening_.wait_for(lock, 30s, [this] { return openings_ > 0; });
  }
  void Release() {
    std::lock_guard lock(mutex_);
    release_ = true;
    released_.notify_all();
  }
  int Openings() {
    std::lock_guard lock(mutex_);
    return openings_;
  }
  std::vector<uint16_t> Changes() {
    std::lock_guard lock(mutex_);
    return changes_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable opening_, released_;
  bool release_ = false;
  int openings_ = 0;
  std::vector<uint16_t> changes_;
};

bool OpensWithin(const app::TerminalSound& sound, std::chrono::milliseconds timeout) {
  const auto give_up = std::chrono::steady_clock::now() + timeout;
  while (!sound.IsOpen() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(1ms);
  }
  return sound.IsOpen();
}

TEST(TerminalSound, SilenceOpensNothing) {
  FakeCard card;
  card.Release();
  {
    app::TerminalSound sound(card.Opener());
    sound.Tone(0, 0);
    EXPECT_EQ(sound.Rest(0), std::nullopt);
    sound.Tone(1, 0);
  }
  EXPECT_EQ(card.Openings(), 0);
}

// The tones while the card opens are not replayed: only the speaker's state when it is ready
// sounds, and after that every change goes to the card.
TEST(TerminalSound, TheFirstToneOpensTheCardOnceAndTheToneThenSoundingCarriesOver) {
  struct Case {
    const char* what;
    std::vector<uint16_t> while_opening;
    std::vector<uint16_t> carried_over;
  };
  const Case cases[] = {
      {"a tone that goes on", {440}, {440}},
      {"a sweep, its last tone", {100, 0, 110, 0, 120}, {120}},
      {"a tone over before the card is ready", {440, 0}, {}},
  };
  for (const Case& c : cases) {
    FakeCard card;
    app::TerminalSound sound(card.Opener());
    int64_t at_ns = 0;
    for (uint16_t freq_hz : c.while_opening) sound.Tone(at_ns++, freq_hz);
    ASSERT_TRUE(card.OpeningBegun()) << c.what;
    EXPECT_EQ(sound.Rest(at_ns), std::nullopt) << c.what << ": the card rests before it is open";
    card.Release();
    ASSERT_TRUE(OpensWithin(sound, 30s)) << c.what;
    EXPECT_EQ(card.Changes(), c.carried_over) << c.what;
    sound.Tone(at_ns++, 880);
    sound.Tone(at_ns++, 0);
    std::vector<uint16_t> expected = c.carried_over;
    expected.insert(expected.end(), {880, 0});
    EXPECT_EQ(card.Changes(), expected) << c.what;
    EXPECT_EQ(sound.Rest(at_ns), at_ns + 1) << c.what << ": the open card's rest";
    EXPECT_EQ(card.Openings(), 1) << c.what;
  }
}

TEST(TerminalSound, ACardThatCannotBeHadLeavesTheGameSilentAndSaysWhy) {
  FakeCard card;
  app::TerminalSound sound(card.Opener(false));
  EXPECT_EQ(sound.Failure(), "");
  sound.Tone(0, 440);
  ASSERT_TRUE(card.OpeningBegun());
  card.Release();
  const auto give_up = std::chrono::steady_clock::now() + 30s;
  while (sound.Failure().empty() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(sound.Failure(), "no device here");
  sound.Tone(1, 0);
  sound.Tone(2, 880);
  EXPECT_FALSE(sound.IsOpen());
  EXPECT_EQ(card.Openings(), 1) << "a card that failed is not asked for again";
}

}  // namespace
