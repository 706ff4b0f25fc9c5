// Test fixtures on the virtual clock: a fresh machine with a headless host, fed by a key script.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hosts/headless.h"
#include "platform/machine.h"

namespace test {

// Parses a key script; a bad script fails the test.
std::vector<pc::ScriptEvent> Keys(std::string_view script);

// A power-on machine driven by a headless host. Installs itself on construction.
class Headless {
 public:
  explicit Headless(std::string_view script = "", pc::HeadlessOptions options = {});
  ~Headless();
  pc::Machine& machine() { return pc::TheMachine(); }
  pc::HeadlessHost& host() { return *host_; }
  const std::vector<std::string>& SpeakerLog() const { return host_->SpeakerLog(); }
  uint64_t now_ms() const { return pc::TheMachine().now_ms; }

 private:
  std::unique_ptr<pc::HeadlessHost> host_;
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
