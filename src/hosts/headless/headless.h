// The headless host: no window, no audio device, a virtual clock that jumps. Keys come from a
// script; screenshots, text dumps, cell dumps, the speaker log and the WAV are written on the
// virtual clock, the log and the WAV as the run goes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/announcer.h"
#include "hosts/common/key_script.h"
#include "hosts/common/output_file.h"
#include "hosts/common/speaker_wave.h"
#include "hosts/headless/idle_watch.h"
#include "pc/host.h"

namespace pc {

enum class CaptureKind { kScreenshot, kText, kCells, kWords };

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
  // Keep every speaker change in memory for SpeakerLog and SpeakerEvents (tests read them).
  bool keep_speaker_changes = false;
  // Every announcement, one a line as "MS text", written as the run goes.
  std::string announcements_path;
  // Keep every announcement in memory for Announcements (tests read them).
  bool keep_announcements = false;
};

class HeadlessHost : public Host {
 public:
  explicit HeadlessHost(HeadlessOptions options);
  ~HeadlessHost() override;

  void AdvanceTo(Machine& machine, uint64_t deadline_ms) override;
  void Poll(Machine& machine) override;
  uint64_t WaitForKey(Machine& machine) override;
  void SpeakerChanged(Machine& machine) override;
  // Writes the end captures and puts the log and the WAV in place; any output that could not be
  // written completely ends the program with exit code 1, naming the files.
  void Finish(Machine& machine, const ProgramEnd& end) override;

  // With keep_speaker_changes: every speaker change so far, as "MS sound HZ" / "MS nosound" lines
  // and as events.
  const std::vector<std::string>& SpeakerLog() const { return speaker_log_; }
  const std::vector<SpeakerEvent>& SpeakerEvents() const { return speaker_events_; }
  // With keep_announcements: what the announcer said so far.
  const std::vector<Announcement>& Announcements() const { return announcements_; }
  // Keys of the script that met a full keyboard buffer.
  std::size_t KeysDropped() const { return keys_dropped_; }

 private:
  void DeliverKeysUpTo(Machine& machine, uint64_t time_ms);
  void TakeCapturesUpTo(Machine& machine, uint64_t time_ms);
  void TakeCapture(Machine& machine, const Capture& capture);
  void FlushSpeakerLog();
  // The screen's words stand from now until until_ms: the announcer hears them.
  void Announce(Machine& machine, uint64_t until_ms);
  void Announce(const std::vector<Announcement>& said);
  bool ScriptUsedUp() const { return !script_.NextTime(); }

  HeadlessOptions options_;
  ScriptCursor script_;
  std::vector<bool> captured_;
  std::size_t keys_dropped_ = 0;
  IdleWatch idle_watch_;
  std::unique_ptr<OutputFile> speaker_log_file_;
  std::string speaker_log_buffer_;
  std::unique_ptr<WavRecorder> wav_;
  uint64_t stopped_at_ms_ = 0;  // the time limit the run was stopped at, if it was
  std::vector<std::string> failures_;
  std::vector<std::string> speaker_log_;
  std::vector<SpeakerEvent> speaker_events_;
  std::unique_ptr<Announcer> announcer_;  // only when announcements are asked for
  std::unique_ptr<OutputFile> announcements_file_;
  std::vector<Announcement> announcements_;
};

}  // namespace pc
