// The headless host: the virtual clock jumps to every deadline at once, keys come from the
// script at their times, and captures are taken when the clock passes their times.
#include "hosts/headless/headless.h"

#include "hosts/common/frame.h"
#include "hosts/common/png_file.h"
#include "pc/machine.h"
#include "pc/screen_words.h"

namespace pc {
namespace {

constexpr int kWavRateHz = 48000;
constexpr std::size_t kSpeakerLogBufferBytes = 64 * 1024;
constexpr char kUsedUp[] = "zirkopan: the key script is used up while the game waits for a key";

std::string SpeakerLine(const Machine& machine) {
  return std::to_string(machine.now_ms) +
         (machine.speaker_hz ? " sound " + std::to_string(machine.speaker_hz)
                             : std::string(" nosound")) +
         "\n";
}

}  // namespace

HeadlessHost::HeadlessHost(HeadlessOptions options)
    : options_(std::move(options)),
      script_(std::move(options_.keys)),
      captured_(options_.captures.size(), false) {
  if (!options_.speaker_log_path.empty()) {
    speaker_log_file_ = std::make_unique<OutputFile>(options_.speaker_log_path);
    // Room for the buffer and the line that fills it, taken once: a long run's buffer never
    // grows past it, nor is copied while it grows.
    speaker_log_buffer_.reserve(kSpeakerLogBufferBytes + 64);
  }
  if (!options_.wav_path.empty()) {
    wav_ = std::make_unique<WavRecorder>(options_.wav_path, kWavRateHz, kDefaultVolumePercent);
  }
  if (!options_.announcements_path.empty()) {
    announcements_file_ = std::make_unique<OutputFile>(options_.announcements_path);
  }
  if (announcements_file_ || options_.keep_announcements) {
    announcer_ = std::make_unique<Announcer>();
  }
}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::DeliverKeysUpTo(Machine& machine, uint64_t time_ms) {
  keys_dropped_ += script_.DeliverUpTo(machine, time_ms);
}

// Captures whose time lies before time_ms show the screen as it stands now: nothing is drawn
// while the clock jumps. One at time_ms itself waits for the next jump: what the game draws at
// time_ms, once the wait that ends there is over, is part of the screen at time_ms.
void HeadlessHost::TakeCapturesUpTo(Machine& machine, uint64_t time_ms) {
  for (std::size_t i = 0; i < options_.captures.size(); ++i) {
    const Capture& capture = options_.captures[i];
    if (captured_[i] || !capture.time_ms || *capture.time_ms >= time_ms) continue;
    TakeCapture(machine, capture);
    captured_[i] = true;
  }
}

// A failed capture is reported after the run; the run itself goes on.
void HeadlessHost::TakeCapture(Machine& machine, const Capture& capture) {
  std::string error;
  bool written = false;
  switch (capture.kind) {
    case CaptureKind::kScreenshot:
      written = WritePng(RenderFrame(machine, true, true), capture.path, error);
      break;
    case CaptureKind::kText:
      written = ReplaceFile(capture.path, TextDump(machine), error);
      break;
    case CaptureKind::kCells: {
      std::string_view cells(reinterpret_cast<const char*>(machine.b800.data()), kTextPageBytes);
      written = ReplaceFile(capture.path, cells, error);
      break;
    }
    case CaptureKind::kWords:
      written = ReplaceFile(capture.path, ReadingText(ReadScreenWords(machine)), error);
      break;
  }
  if (!written) failures_.push_back(error);
}

void HeadlessHost::AdvanceTo(Machine& machine, uint64_t deadline_ms) {
  if (options_.max_time_ms && deadline_ms > *options_.max_time_ms) {
    uint64_t limit_ms = *options_.max_time_ms;
    TakeCapturesUpTo(machine, limit_ms + 1);
    DeliverKeysUpTo(machine, limit_ms);
    stopped_at_ms_ = limit_ms;
    Announce(machine, limit_ms);
    throw ProgramEnd{124, "zirkopan: stopped at the time limit of " + std::to_string(limit_ms) +
                              " ms of virtual time"};
  }
  TakeCapturesUpTo(machine, deadline_ms);
  Announce(machine, deadline_ms);
  DeliverKeysUpTo(machine, deadline_ms);
}

void HeadlessHost::Announce(Machine& machine, uint64_t until_ms) {
  if (announcer_) Announce(announcer_->Hear(machine, until_ms));
}

void HeadlessHost::Announce(const std::vector<Announcement>& said) {
  for (const Announcement& announcement : said) {
    if (announcements_file_) {
      announcements_file_->Write(std::to_string(announcement.time_ms) + " " + announcement.text +
                                 "\n");
    }
    if (options_.keep_announcements) announcements_.push_back(announcement);
  }
}

void HeadlessHost::Poll(Machine& machine) {
  DeliverKeysUpTo(machine, machine.now_ms);
  if (ScriptUsedUp() && machine.keys.Empty() && idle_watch_.OnlyAKeyCanEnd(machine)) {
    throw ProgramEnd{3, kUsedUp};
  }
}

uint64_t HeadlessHost::WaitForKey(Machine& machine) {
  uint64_t reached_ms = machine.now_ms;
  DeliverKeysUpTo(machine, reached_ms);
  while (machine.keys.Empty()) {
    if (ScriptUsedUp()) throw ProgramEnd{3, kUsedUp};
    reached_ms = std::max(reached_ms, *script_.NextTime());
    AdvanceTo(machine, reached_ms);
  }
  return reached_ms - machine.now_ms;
}

void HeadlessHost::SpeakerChanged(Machine& machine) {
  idle_watch_.SpeakerCalled(machine.now_ms);
  if (speaker_log_file_ || options_.keep_speaker_changes) {
    std::string line = SpeakerLine(machine);
    if (speaker_log_file_) {
      speaker_log_buffer_ += line;
      if (speaker_log_buffer_.size() >= kSpeakerLogBufferBytes) FlushSpeakerLog();
    }
    if (options_.keep_speaker_changes) {
      line.pop_back();
      speaker_log_.push_back(std::move(line));
      speaker_events_.push_back(SpeakerEvent{machine.now_ms, machine.speaker_hz});
    }
  }
  if (wav_) wav_->Change(machine.now_ms, machine.speaker_hz);
}

void HeadlessHost::FlushSpeakerLog() {
  speaker_log_file_->Write(speaker_log_buffer_);
  speaker_log_buffer_.clear();
}

void HeadlessHost::Finish(Machine& machine, const ProgramEnd& end) {
  for (std::size_t i = 0; i < options_.captures.size(); ++i) {
    if (!captured_[i]) TakeCapture(machine, options_.captures[i]);
    captured_[i] = true;
  }
  // The last screen stays for the player to read, unless the run was broken off or stopped.
  if (announcer_ && !end.at_once) {
    Announce(stopped_at_ms_ > 0 ? announcer_->Finish(stopped_at_ms_)
                                : announcer_->Hear(machine, kUntilKey));
  }
  if (announcements_file_ && !announcements_file_->Commit()) {
    failures_.push_back(announcements_file_->error());
  }
  if (speaker_log_file_) {
    FlushSpeakerLog();
    if (!speaker_log_file_->Commit()) failures_.push_back(speaker_log_file_->error());
  }
  if (wav_) {
    std::string error;
    if (!wav_->Finish(std::max(machine.now_ms, stopped_at_ms_), error)) failures_.push_back(error);
  }
  if (failures_.empty()) return;
  std::string message;
  for (const std::string& failure : failures_) {
    message += (message.empty() ? "zirkopan: " : "\nzirkopan: ") + failure;
  }
  throw ProgramEnd{1, message};
}

}  // namespace pc
