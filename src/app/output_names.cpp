// Finds two options naming one file: by the same path once its links and dots are resolved, or as
// the same file already there (a hard link). A device or a pipe takes every writer's bytes in turn,
// so naming one twice (/dev/null, /dev/stdout) loses nothing and is let be.
#include "app/output_names.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "pc/shown_text.h"

namespace app {
namespace {

namespace fs = std::filesystem;

struct NamedFile {
  std::string option;  // as given: "--text end:a"
  std::string path;
  bool written = true;  // false for the key script, which is read
};

std::string CaptureOption(const pc::Capture& capture) {
  const char* name = capture.kind == pc::CaptureKind::kScreenshot ? "--screenshot"
                     : capture.kind == pc::CaptureKind::kText     ? "--text"
                     : capture.kind == pc::CaptureKind::kWords    ? "--words"
                                                                  : "--cells";
  const std::string when = capture.time_ms ? std::to_string(*capture.time_ms) : "end";
  return std::string(name) + " " + when + ":" + capture.path;
}

std::vector<NamedFile> NamedFiles(const ProgramOptions& options) {
  const pc::HeadlessOptions& headless = options.headless_options;
  std::vector<NamedFile> files;
  if (!options.keys_path.empty())
    files.push_back({"--keys " + options.keys_path, options.keys_path, false});
  for (const pc::Capture& capture : headless.captures) {
    files.push_back({CaptureOption(capture), capture.path});
  }
  if (!headless.speaker_log_path.empty()) {
    files.push_back({"--speaker-log " + headless.speaker_log_path, headless.speaker_log_path});
  }
  if (!headless.wav_path.empty())
    files.push_back({"--wav " + headless.wav_path, headless.wav_path});
  if (!headless.announcements_path.empty()) {
    files.push_back(
        {"--announcements " + headless.announcements_path, headless.announcements_path});
  }
  return files;
}

bool TakesEveryWriter(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  return fs::exists(status) && !fs::is_regular_file(status);
}

// The path with every link and every "." and ".." of the part that is there resolved.
fs::path Resolved(const std::string& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  fs::path resolved = fs::weakly_canonical(absolute, ec);
  return ec ? absolute.lexically_normal() : resolved;
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return Resolved(a) == Resolved(b) || fs::equivalent(a, b, ec);
}

}  // namespace

std::optional<std::string> DoubledFile(const ProgramOptions& options) {
  const std::vector<NamedFile> files = NamedFiles(options);
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (TakesEveryWriter(files[i].path)) continue;
    for (std::size_t j = i + 1; j < files.size(); ++j) {
      if (!SameFile(files[i].path, files[j].path)) continue;
      const std::string what = files[i].written ? "one would write over the other"
                                                : "the key script would be written over";
      return pc::ShownName(files[i].option) + " and " + pc::ShownName(files[j].option) +
             " name the same file: " + what + "; give each its own file";
    }
  }
  return std::nullopt;
}

}  // namespace app
