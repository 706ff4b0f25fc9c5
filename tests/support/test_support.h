// Test fixtures on the virtual clock: a fresh machine with a headless host, fed by a key script;
// and the program's binary run in a folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/headless/headless.h"
#include "pc/machine.h"
#include "pc/power_on.h"

namespace test {

// Parses a key script; a bad script fails the test.
std::vector<pc::ScriptEvent> Keys(std::string_view script);

// The power-on a fixture begins with: the PC's alone, or the whole run's (app::PowerOnRun), for the
// tests that reach the game's state.
using PowerOnRoutine = void (*)(pc::Host*, const pc::RunSettings&);

// A power-on machine driven by a headless host. Powers on with itself plugged in on construction.
class Headless {
 public:
  explicit Headless(std::string_view script = "", pc::HeadlessOptions options = {},
                    pc::RunSettings settings = {}, PowerOnRoutine power_on = pc::PowerOn);
  ~Headless();
  // Powers the PC on again, its files looked for in folders.
  void PowerOnWithFolders(std::vector<std::filesystem::path> folders);
  pc::Machine& machine() { return pc::TheMachine(); }
  pc::HeadlessHost& host() { return *host_; }
  const std::vector<std::string>& SpeakerLog() const { return host_->SpeakerLog(); }
  uint64_t now_ms() const { return pc::TheMachine().now_ms; }

 private:
  std::unique_ptr<pc::HeadlessHost> host_;
};

// The headless host that does something once, as soon as the clock has passed at_ms: to change
// the world under a running game (a lexicon removed, replaced or cut short).
class MeddlingHost : public pc::HeadlessHost {
 public:
  MeddlingHost(pc::HeadlessOptions options, uint64_t at_ms, std::function<void()> meddle);
  void AdvanceTo(pc::Machine& machine, uint64_t deadline_ms) override;

 private:
  uint64_t at_ms_;
  std::function<void()> meddle_;
};

// gtest fixture with a fresh headless machine and no keys.
class MachineTest : public ::testing::Test {
 protected:
  Headless pc_;
};

// The text of row (1..25) of the text page, columns 1..80, as stored characters.
std::string TextRow(int row);
// The attribute of the cell at (row, column), both from 1.
uint8_t AttrAt(int row, int column);
// A lexicon of count entries, each the word and CR LF.
std::string LexiconLines(int count, const std::string& word = "CAT");
// count bytes of a fixed pseudo-random sequence: the same noise in every run.
std::string NoiseBytes(std::size_t count);
// The entries of a lexicon as its reader counts them: a CR ends one, an LF after it belongs to
// the line's end, a byte 26 ends the file, and a last line without CR counts too.
int16_t LexiconEntries(std::string_view bytes);
// The whole file as bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// text as one shell word.
std::string ShellQuoted(const std::string& text);
// Runs the program's binary in folder through the shell: settings (e.g. "env -u DISPLAY") before
// its name, options (and any redirections of their own) after it. No standard input, and a time
// limit, so that a run waiting for keys it never gets cannot hold up the suite. What it prints
// that options do not redirect lands in output, standard error with standard output. Returns its
// exit code, 128 + the signal when one ended it.
int RunBinary(const std::string& folder, const std::string& settings, const std::string& options,
              std::string& output);
// A temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  // Writes bytes to name inside the folder; returns the full path.
  std::string Write(const std::string& name, std::string_view bytes) const;

 private:
  std::string path_;
};

}  // namespace test
