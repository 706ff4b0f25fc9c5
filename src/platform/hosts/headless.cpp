// The headless host: the virtual clock jumps to every deadline at once, keys come from the
// script at their times, and captures are taken when the clock passes their times.
#include "platform/hosts/headless.h"

#include <cstdio>
#include <fstream>

#include "platform/frame.h"
#include "platform/machine.h"

namespace pc {
namespace {

// Runs the program on a virtual clock that never really waits. AdvanceTo takes the captures due
// before the deadline, hands over the script's keys up to it and then moves now_ms; WaitForKey
// takes the same path to reach the next script event. Speaker changes are collected along the way,
// and Finish writes them out with the captures still open. Passing the time limit, or waiting with
// the script used up, leaves by throwing ProgramEnd.
constexpr int kWavRateHz = 48000;

void Complain(const std::string& what) {
  std::fprintf(stderr, "zirkopan: %s\n", what.c_str());
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state, so this one test reports it as well as a
  // failed write.
  return static_cast<bool>(out);
}

}  // namespace

// captured_ is sized from options_, as the parameter has been moved from by then; options_ must
// stay declared before captured_.
HeadlessHost::HeadlessHost(HeadlessOptions options)
    : options_(std::move(options)), captured_(options_.captures.size(), false) {}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::DeliverKeysUpTo(Machine& machine, uint64_t time_ms) {
  // Stops at the first later event, so the script must be in time order. A key that Push refuses
  // is counted and not tried again.
  while (next_event_ < options_.keys.size() && options_.keys[next_event_].time_ms <= time_ms) {
    for (const Key& key : options_.keys[next_event_].keys) {
      if (!machine.keys.Push(key)) ++keys_dropped_;
    }
    ++next_event_;
  }
}

// Captures whose time lies before time_ms show the screen as it stands now: nothing is drawn
// while the clock jumps.
void HeadlessHost::TakeCapturesUpTo(Machine& machine, uint64_t time_ms) {
  for (std::size_t i = 0; i < options_.captures.size(); ++i) {
    const Capture& capture = options_.captures[i];
    // The test is strict: a capture at 500 is passed over by an advance to 500 and taken by one to
    // 520, after the program has had its turn at 500.
    if (captured_[i] || !capture.time_ms || *capture.time_ms >= time_ms) continue;
    TakeCapture(machine, capture);
    captured_[i] = true;
  }
}

void HeadlessHost::TakeCapture(Machine& machine, const Capture& capture) {
  std::string error;
  switch (capture.kind) {
    case CaptureKind::kScreenshot:
      if (!WritePng(RenderFrame(machine, true, true), capture.path, error)) Complain(error);
      return;
    case CaptureKind::kText:
      if (!WriteFile(capture.path, TextDump(machine))) Complain("cannot write " + capture.path);
      return;
    case CaptureKind::kCells: {
      std::string cells(machine.b800.begin(), machine.b800.begin() + kTextPageBytes);
      if (!WriteFile(capture.path, cells)) Complain("cannot write " + capture.path);
      return;
    }
  }
}

void HeadlessHost::AdvanceTo(Machine& machine, uint64_t deadline_ms) {
  if (options_.max_time_ms && deadline_ms > *options_.max_time_ms) {
    uint64_t limit_ms = *options_.max_time_ms;
    // The added 1 lets a capture at the limit itself pass the strict comparison.
    TakeCapturesUpTo(machine, limit_ms + 1);
    DeliverKeysUpTo(machine, limit_ms);
    machine.now_ms = limit_ms;
    throw ProgramEnd{124, "zirkopan: stopped at the time limit of " + std::to_string(limit_ms) +
                              " ms of virtual time"};
  }
  TakeCapturesUpTo(machine, deadline_ms);
  DeliverKeysUpTo(machine, deadline_ms);
  // A deadline already past must not turn the clock back.
  machine.now_ms = std::max(machine.now_ms, deadline_ms);
}

void HeadlessHost::Poll(Machine& machine) {
  DeliverKeysUpTo(machine, machine.now_ms);
}

void HeadlessHost::WaitForKey(Machine& machine) {
  DeliverKeysUpTo(machine, machine.now_ms);
  // A script line may hold a time and no keys, so one advance need not end the wait.
  while (machine.keys.Empty()) {
    if (next_event_ >= options_.keys.size()) {
      throw ProgramEnd{3, "zirkopan: the key script is used up while the game waits for a key"};
    }
    AdvanceTo(machine, std::max(machine.now_ms, options_.keys[next_event_].time_ms));
  }
}

void HeadlessHost::SpeakerChanged(Machine& machine) {
  speaker_events_.push_back(SpeakerEvent{machine.now_ms, machine.speaker_hz});
  speaker_log_.push_back(std::to_string(machine.now_ms) +
                         (machine.speaker_hz ? " sound " + std::to_string(machine.speaker_hz)
                                             : std::string(" nosound")));
}

void HeadlessHost::Finish(Machine& machine, int /*exit_code*/) {
  for (std::size_t i = 0; i < options_.captures.size(); ++i) {
    // These are the captures without a time and those whose time the clock never passed.
    if (!captured_[i]) TakeCapture(machine, options_.captures[i]);
    captured_[i] = true;
  }
  if (!options_.speaker_log_path.empty()) {
    std::string log;
    for (const std::string& line : speaker_log_) log += line + "\n";
    if (!WriteFile(options_.speaker_log_path, log)) {
      Complain("cannot write " + options_.speaker_log_path);
    }
  }
  if (!options_.wav_path.empty()) {
    std::string error;
    if (!WriteSpeakerWav(speaker_events_, machine.now_ms, options_.wav_path, kWavRateHz,
                         kDefaultVolumePercent, error)) {
      Complain(error);
    }
  }
}

}  // namespace pc
