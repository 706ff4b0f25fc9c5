// The headless host: no window, no audio device, a virtual clock that jumps. Keys come from a
// script; screenshots, text dumps, cell dumps and the speaker log are taken on the virtual clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/hosts/key_script.h"
#include "platform/speaker_wave.h"

namespace pc {

enum class CaptureKind { kScreenshot, kText, kCells };

struct Capture {
  CaptureKind kind = CaptureKind::kScreenshot;
  std::optional<uint64_t> time_ms;  // nothing: at the program's end
  std::string path;
};

struct HeadlessOptions {
  std::vector<ScriptEvent> keys;
  std::vector<Capture> captures;
  std::string speaker_log_path;
  std::string wav_path;
  std::optional<uint64_t> max_time_ms;
};

class HeadlessHost : public Host {
 public:
  explicit HeadlessHost(HeadlessOptions options);
  ~HeadlessHost() override;

  void AdvanceTo(Machine& machine, uint64_t deadline_ms) override;
  void Poll(Machine& machine) override;
  void WaitForKey(Machine& machine) override;
  void SpeakerChanged(Machine& machine) override;
  void Finish(Machine& machine, int exit_code) override;

  // Every speaker change so far, as "MS sound HZ" / "MS nosound" lines.
  const std::vector<std::string>& SpeakerLog() const { return speaker_log_; }
  const std::vector<SpeakerEvent>& SpeakerEvents() const { return speaker_events_; }
  // Keys of the script that met a full keyboard buffer.
  std::size_t KeysDropped() const { return keys_dropped_; }

 private:
  void DeliverKeysUpTo(Machine& machine, uint64_t time_ms);
  void TakeCapturesUpTo(Machine& machine, uint64_t time_ms);
  void TakeCapture(Machine& machine, const Capture& capture);

  HeadlessOptions options_;
  std::size_t next_event_ = 0;
  std::vector<bool> captured_;
  std::vector<std::string> speaker_log_;
  std::size_t keys_dropped_ = 0;
  std::vector<SpeakerEvent> speaker_events_;
};

}  // namespace pc
