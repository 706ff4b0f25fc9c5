// The program in a pseudo-terminal of the test's own: the test plays the terminal, reading all
// the program writes, answering its questions as a terminal with sixel, kitty images or neither
// would, typing keys, resizing it and hanging it up. The program runs as a job-control shell runs
// a job: in a process group of its own that has the terminal, so that it can be suspended.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace terminal_test {

enum class Answers { kSixel, kKitty, kNeither };

struct PtyOptions {
  Answers answers = Answers::kSixel;
  int columns = 80;
  int rows = 25;
  int cell_width_px = 8;  // 0: the kernel knows no pixel size
  int cell_height_px = 16;
  bool output_stopped = false;          // the terminal takes no output at all (nobody reads it)
  std::string output_file{};            // standard output goes into this file, not the terminal
  bool reports_cell_size = false;       // answers the cell size query with 8x16 pixels
  bool answers_when_told = false;       // answers the questions only at AnswerNow, however late
  const char* term = "xterm-256color";  // TERM; nothing: unset
  const char* colorterm = nullptr;      // COLORTERM; nothing: unset
  // Further variables (NAME, VALUE) set for the program.
  std::vector<std::pair<std::string, std::string>> environment{};
};

class PtySession {
 public:
  // Starts the binary in folder with arguments, standard error into folder/err.
  PtySession(const std::string& folder, const std::vector<std::string>& arguments,
             PtyOptions options = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Reads what the program writes until done says yes or timeout runs out; false on timeout.
  bool ReadUntil(const std::function<bool(const std::string&)>& done,
                 std::chrono::milliseconds timeout);
  // Reads for that long.
  void ReadFor(std::chrono::milliseconds time);
  void Type(std::string_view bytes);
  // Reads until the program has read all that was typed; false when it had not after timeout.
  bool ReadUntilTypedIsTaken(std::chrono::milliseconds timeout);
  void Resize(int columns, int rows);
  // Closes the terminal's master side: the kernel hangs the terminal up.
  void HangUp();
  // Sends signal to the program (SIGCONT to its process group, as a shell's fg does).
  void Signal(int signal);
  // Reads until the program has stopped (suspended); false when it had not after timeout.
  bool ReadUntilStopped(std::chrono::milliseconds timeout);
  // Whether the program is stopped now.
  bool Stopped() const;
  // Answers the questions now (with answers_when_told).
  void AnswerNow();
  // Sets the terminal's settings, as a shell does while a job is stopped.
  void SetSettings(const termios& settings);
  // The program's exit code (128 + signal), -1 when it was still running after timeout.
  int Wait(std::chrono::milliseconds timeout);

  const std::string& output() const { return output_; }
  // The terminal's settings as the program found them and as they are now.
  const termios& settings_before() const { return before_; }
  termios SettingsNow() const;

 private:
  void Answer();
  int master_ = -1;
  int slave_ = -1;   // kept open to read the settings after the program ends
  pid_t pid_ = -1;   // the shell, whose exit code is the program's
  pid_t game_ = -1;  // the program, the leader of its process group
  int status_ = -1;
  PtyOptions options_;
  termios before_{};
  std::string output_;
  bool answered_ = false;
};

// Whether two terminal settings are the same: modes and control characters.
bool SameSettings(const termios& a, const termios& b);

// Sixel images (DCS ... ST) in the order written.
std::vector<std::string> SixelImages(std::string_view output);

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
};
// The images of the kitty graphics protocol written (a=T, RGB, zlib, in chunks), decoded.
std::vector<RgbImage> KittyImages(std::string_view output);
// A sixel image decoded by sixel2png; nothing on failure.
bool DecodeSixel(const std::string& sixel, const std::string& work_folder, RgbImage& image);
// The PNG file's pixels; nothing on failure.
bool ReadPngFile(const std::string& path, RgbImage& image);

}  // namespace terminal_test
