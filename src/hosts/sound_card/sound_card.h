// The speaker through an SDL audio device: the game's speaker changes, stamped with the wall time
// they belong to, go through a lock-free ring to the audio thread, which applies each at its
// sample.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hosts/common/speaker_wave.h"

namespace pc {

// The sound card as two calls, for a host that has no SDL of its own (the terminal): change takes
// the speaker to freq_hz (0: silent) at wall_ns (steady clock); rest pauses the device while the
// speaker is silent and closes it after a second of silence, and says when to call it again.
struct SoundCardTones {
  std::function<void(int64_t wall_ns, uint16_t freq_hz)> change;
  std::function<std::optional<int64_t>(int64_t now_ns)> rest;
};

class SpeakerAudio {
 public:
  static constexpr int kSampleRateHz = kDefaultSampleRateHz;
  // A power of two: SDL 2.26 overruns its own buffers with other sizes (480 breaks its dummy
  // driver's heap). 512 samples are 10.7 ms.
  static constexpr int kBufferSamples = 512;
  // Beyond one buffer, how long a change may wait for the audio thread to take it.
  static constexpr int64_t kSlackNs = 3'000'000;

  // Opens the default device, paused until the first tone; nothing (and error set) when there is
  // none. became_silent is called on the audio thread when the speaker has fallen silent.
  static std::unique_ptr<SpeakerAudio> Open(int volume_percent, std::function<void()> became_silent,
                                            std::string& error);
  ~SpeakerAudio();

  // The speaker takes freq_hz (0: silent) at wall_ns (steady clock). Called from one thread only,
  // as are the calls below.
  void Change(int64_t wall_ns, uint16_t freq_hz);
  // Pauses the device while the speaker is silent with nothing to come, at now_ns; the next tone
  // resumes it.
  void PauseIfSilent(int64_t now_ns);
  // SDL's audio thread runs on while its device is paused, writing silence: after a second of
  // silence the device is closed, so that a game waiting for a key costs no audio at all, and
  // the next tone opens it again (within the latency every change has). The time to close at,
  // while there is one, and the closing.
  static constexpr int64_t kCloseAfterSilenceNs = 1'000'000'000;
  std::optional<int64_t> CloseAtNs() const;
  void CloseIfIdle(int64_t now_ns);
  // Takes effect within a buffer.
  void SetVolume(int volume_percent);
  // Holds the sound while the game is paused (the game makes no changes meanwhile) and lets it
  // go on afterwards.
  void Hold(bool held);

  // From the call to the sound: the device's buffer plus the slack.
  int64_t LatencyNs() const { return latency_ns_; }
  // Changes that reached the audio thread more than a millisecond after their sample had gone,
  // the most any change was late, and the callbacks so far.
  static constexpr int64_t kLateNs = 1'000'000;
  uint64_t LateChanges() const { return late_changes_.load(std::memory_order_relaxed); }
  int64_t LatestNs() const { return latest_ns_.load(std::memory_order_relaxed); }
  uint64_t Callbacks() const { return callbacks_.load(std::memory_order_relaxed); }
  // The longest time between two callbacks: beyond a buffer's length plus the slack, the device
  // ran dry before the next buffer came.
  int64_t LongestCallbackGapNs() const { return longest_gap_ns_.load(std::memory_order_relaxed); }
  int BufferSamples() const { return buffer_samples_; }
  uint64_t DroppedChanges() const { return dropped_changes_; }

 private:
  struct PendingChange {
    int64_t wall_ns;
    uint16_t freq_hz;
  };
  static constexpr std::size_t kRingSize = 1024;  // a power of two

  SpeakerAudio(int volume_percent, std::function<void()> became_silent);
  bool OpenDevice(std::string& error);
  // Lets the paused device play again, its buffer clock starting over.
  void Restart();
  static void OnAudio(void* self, uint8_t* stream, int length_bytes);
  void Fill(int16_t* samples, std::size_t count);
  int64_t BufferStartNs(int64_t callback_ns, std::size_t count);

  uint32_t device_ = 0;
  bool device_paused_ = true;  // game thread only, as are the two below
  int64_t close_at_ns_ = 0;
  std::function<void()> became_silent_;
  std::atomic<bool> silent_{true};  // the last buffer ended silent, as does everything queued
  std::atomic<int> volume_percent_;
  int wave_volume_percent_;  // audio thread only: the volume the wave has
  int64_t latency_ns_ = 0;
  SpeakerWave wave_;
  std::array<PendingChange, kRingSize> ring_{};
  std::atomic<std::size_t> write_index_{0};  // advanced by the game thread
  std::atomic<std::size_t> read_index_{0};   // advanced by the audio thread
  std::atomic<uint64_t> late_changes_{0};
  std::atomic<int64_t> latest_ns_{0};
  std::atomic<uint64_t> callbacks_{0};
  std::atomic<int64_t> longest_gap_ns_{0};
  // The audio thread's, and the game thread's while the device is paused.
  int64_t last_callback_ns_ = 0;
  int64_t next_buffer_ns_ = 0;  // where the next buffer starts sounding
  int buffer_samples_ = kBufferSamples;
  uint64_t dropped_changes_ = 0;
};

}  // namespace pc
