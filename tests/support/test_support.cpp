// Test fixtures on the virtual clock, and the program's binary run in a folder of its own.
#include "support/test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace test {

// gtest's ASSERT macros cannot be used in a function that returns a value, so a bad script is
// recorded as a failure and the test goes on with no keys.
std::vector<pc::ScriptEvent> Keys(std::string_view script) {
  std::string error;
  auto events = pc::ParseKeyScript(script, error);
  EXPECT_TRUE(events.has_value()) << error;
  return events.value_or(std::vector<pc::ScriptEvent>{});
}

Headless::Headless(std::string_view script, pc::HeadlessOptions options, pc::RunSettings settings,
                   PowerOnRoutine power_on) {
  // The parsed script replaces whatever keys the caller put in options.
  options.keys = Keys(script);
  options.keep_speaker_changes = true;
  // The host must exist before power_on runs, for the routine is handed the bare pointer; host_
  // keeps the ownership.
  host_ = std::make_unique<pc::HeadlessHost>(std::move(options));
  power_on(host_.get(), settings);
}

void Headless::PowerOnWithFolders(std::vector<std::filesystem::path> folders) {
  pc::PowerOn(host_.get(), pc::RunSettings{std::move(folders)});
}

Headless::~Headless() {
  // Unplugs only its own host. When a fixture replaces its Headless through make_unique, the new
  // one powers on before the old one is destroyed, and an unconditional reset would unplug the new
  // host.
  if (pc::TheMachine().host == host_.get()) pc::TheMachine().host = nullptr;
}

MeddlingHost::MeddlingHost(pc::HeadlessOptions options, uint64_t at_ms,
                           std::function<void()> meddle)
    : pc::HeadlessHost(std::move(options)), at_ms_(at_ms), meddle_(std::move(meddle)) {}

void MeddlingHost::AdvanceTo(pc::Machine& machine, uint64_t deadline_ms) {
  pc::HeadlessHost::AdvanceTo(machine, deadline_ms);
  // The base class has moved the clock first, so meddle_ acts after that advance. Clearing it
  // afterwards makes it run once; an empty function is passed over.
  if (meddle_ && deadline_ms >= at_ms_) {
    meddle_();
    meddle_ = nullptr;
  }
}

std::string TextRow(int row) {
  std::string text;
  const auto& page = pc::TheMachine().b800;
  for (int column = 0; column < pc::kTextColumns; ++column) {
    text.push_back(
        static_cast<char>(page[static_cast<std::size_t>(((row - 1) * 80 + column) * 2)]));
  }
  return text;
}

uint8_t AttrAt(int row, int column) {
  // A cell is two bytes, character then attribute: row 2, column 3 gives (80 + 2) * 2 + 1 = 165.
  return pc::TheMachine().b800[static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2 + 1)];
}

std::string LexiconLines(int count, const std::string& word) {
  std::string bytes;
  bytes.reserve((word.size() + 2) * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) bytes += word + "\r\n";
  return bytes;
}

std::string NoiseBytes(std::size_t count) {
  std::string bytes;
  bytes.reserve(count);
  uint32_t state = 12345;
  for (std::size_t i = 0; i < count; ++i) {
    // Unsigned arithmetic wraps at 32 bits, so the sequence is the same everywhere. The byte comes
    // from bits 16 to 23, because the lowest bits of such a generator repeat after short periods.
    state = state * 1103515245u + 12345u;
    bytes.push_back(static_cast<char>(state >> 16));
  }
  return bytes;
}

int16_t LexiconEntries(std::string_view bytes) {
  const std::string_view data = bytes.substr(0, bytes.find('\x1A'));
  int16_t count = 0;
  for (std::size_t pos = 0; pos < data.size();) {
    const std::size_t cr = data.find('\r', pos);
    // Counted before the CR is checked, so "CAT\r\nDOG" gives 2 and "\r\r" gives 2 empty entries.
    ++count;
    if (cr == std::string_view::npos) break;
    pos = cr + 1;
    if (pos < data.size() && data[pos] == '\n') ++pos;
  }
  return count;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      // Closes the quoted part, adds an escaped quote and opens a new part: it's becomes
      // 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

int RunBinary(const std::string& folder, const std::string& settings, const std::string& options,
              std::string& output) {
  // The braces make 2>&1 cover cd and timeout too, while redirections in options act on the
  // program alone. After 120 s timeout sends SIGTERM, and SIGKILL 5 s later.
  const std::string command = "{ cd " + ShellQuoted(folder) + " && timeout -k 5 120 " + settings +
                              " " + ShellQuoted(ZIRKOPAN_BINARY) + " " + options +
                              " </dev/null; } 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  std::array<char, 4096> chunk;
  std::size_t got = 0;
  // Reads to the end before pclose, so that a program with much to print is not left blocked on a
  // full pipe. Text is added to what output already holds.
  while ((got = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
    output.append(chunk.data(), got);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zirkopan-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so pattern is the real path afterwards.
  char* made = mkdtemp(pattern.data());
  if (made == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form does not throw on a file system error, which in a destructor would end the
  // whole test run.
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, std::string_view bytes) const {
  std::string full = (std::filesystem::path(path_) / name).string();
  std::ofstream out(full, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return full;
}

}  // namespace test
