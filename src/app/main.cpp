// zirkopan: the word game for the flight between America and Indonesia. Parses the command line,
// picks the window or the headless host, and runs the program once.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/lexicon_check.h"
#include "app/lexicon_folders.h"
#include "app/options.h"
#include "app/run.h"
#include "platform/hosts/headless.h"
#ifdef ZIRKOPAN_HAVE_WINDOW
#include "platform/hosts/window.h"
#endif

namespace {

constexpr uint32_t kHeadlessClockStart = 12 * 60 * 60;

uint32_t LocalTimeOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

int CheckLexiconCommand(const std::string& path) {
  app::LexiconReport report = app::CheckLexicon(path);
  for (const std::string& finding : report.findings) std::printf("%s\n", finding.c_str());
  std::printf("%s\n", report.summary.c_str());
  return report.exit_code;
}

std::unique_ptr<pc::Host> MakeHost(const app::ProgramOptions& options, std::string& error) {
  if (options.headless) return std::make_unique<pc::HeadlessHost>(options.headless_options);
#ifdef ZIRKOPAN_HAVE_WINDOW
  return pc::MakeWindowHost(options.window, error);
#else
  error = "zirkopan: this build has no window; run it with --headless";
  return nullptr;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(app::kUsage, stdout);
    return 0;
  }
  if (options->version) {
    std::printf("zirkopan 0.1\n");
    return 0;
  }
  if (options->check_lexicon) return CheckLexiconCommand(*options->check_lexicon);
  if (!app::LoadKeyScript(*options, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  std::unique_ptr<pc::Host> host = MakeHost(*options, error);
  if (!host) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  uint32_t clock_start_s =
      options->clock_start_s.value_or(options->headless ? kHeadlessClockStart : LocalTimeOfDay());
  app::RunOutcome outcome =
      app::RunProgram(*host,
                      app::LexiconFolders(options->data_dir, app::ProgramFile(),
                                          ZIRKOPAN_DATA_FROM_PROGRAM, ZIRKOPAN_DATA_DIR),
                      clock_start_s);
  host.reset();  // the window closes before any message is printed
  if (!outcome.message.empty()) std::fprintf(stderr, "%s\n", outcome.message.c_str());
  return outcome.exit_code;
}
