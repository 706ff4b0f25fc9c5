// zirkopan: the word game for the flight between America and Indonesia. Parses the command line,
// picks the window, the terminal or the headless host, and runs the program once.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/icon.h"
#include "app/lexicon_check.h"
#include "app/lexicon_folders.h"
#include "app/option_help.h"
#include "app/options.h"
#include "app/run.h"
#include "app/terminal_sound.h"
#include "hosts/common/steady_ns.h"
#include "hosts/headless/headless.h"
#include "hosts/terminal/terminal.h"
#include "pc/shown_text.h"
#ifdef ZIRKOPAN_HAVE_WINDOW
#include "app/window_module_loader.h"
#endif

namespace {

uint32_t LocalTimeOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

// Every message goes to standard error with its control characters escaped: the names in it are
// escaped where they are put in, and this catches a text from a library (an SDL error) too.
void PrintMessage(const std::string& message) {
  std::fprintf(stderr, "%s\n", pc::ShownMessage(message).c_str());
}

int CheckLexiconCommand(const std::string& path) {
  app::LexiconReport report = app::CheckLexicon(path);
  for (const std::string& finding : report.findings) std::printf("%s\n", finding.c_str());
  std::printf("%s\n", report.summary.c_str());
  return report.exit_code;
}

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

#ifdef ZIRKOPAN_HAVE_WINDOW
// The window and the sound card live in the window's module, which only a run that needs them
// opens.
std::vector<std::filesystem::path> WindowModuleFiles() {
  return app::WindowModuleFiles(app::ProgramFile(), ZIRKOPAN_MODULE_FROM_PROGRAM,
                                ZIRKOPAN_MODULE_DIR);
}
#endif

// Tones through the sound card only when it is the player's: not over SSH, and not while a key
// script races through on the virtual clock. The card is opened at the first tone.
std::shared_ptr<app::TerminalSound> AddSound(const app::ProgramOptions& options,
                                             pc::TerminalOptions& terminal) {
#ifdef ZIRKOPAN_HAVE_WINDOW
  if (pc::OverSsh() || !terminal.keys.empty()) return nullptr;
  const int volume_percent = options.window.volume_percent;
  auto sound = std::make_shared<app::TerminalSound>(
      [volume_percent](pc::SoundCardTones& tones, std::string& error) {
        const pc::WindowModule* module = app::OpenWindowModule(WindowModuleFiles(), error);
        return module != nullptr &&
               module->open_sound_card(volume_percent, pc::WakeTerminalHost, tones, error);
      });
  terminal.tones = [sound](std::chrono::steady_clock::time_point at, uint16_t freq_hz) {
    sound->Tone(pc::SteadyNs(at), freq_hz);
  };
  // An idle game costs no audio at all: the device pauses while the speaker is silent and is
  // closed after a second of silence, as in the window.
  terminal.quiet = [sound]() -> std::optional<std::chrono::steady_clock::time_point> {
    const std::optional<int64_t> close_at_ns = sound->Rest(pc::SteadyNowNs());
    if (!close_at_ns) return std::nullopt;
    return pc::SteadyAt(*close_at_ns);
  };
  return sound;
#else
  (void)options;
  (void)terminal;
  return nullptr;
#endif
}

std::unique_ptr<pc::Host> MakeTerminal(const app::ProgramOptions& options,
                                       std::shared_ptr<app::TerminalSound>& sound,
                                       std::string& error) {
  pc::TerminalOptions terminal;
  terminal.keys = options.headless_options.keys;
  terminal.max_time_ms = options.headless_options.max_time_ms;
  terminal.blocks = options.terminal_blocks;
  sound = AddSound(options, terminal);
  return pc::MakeTerminalHost(std::move(terminal), error);
}

std::unique_ptr<pc::Host> MakeHost(const app::ProgramOptions& options,
                                   std::shared_ptr<app::TerminalSound>& sound, std::string& error) {
  if (options.headless) return std::make_unique<pc::HeadlessHost>(options.headless_options);
  if (options.terminal || (!HasDisplay() && pc::OnATerminal())) {
    return MakeTerminal(options, sound, error);
  }
#ifdef ZIRKOPAN_HAVE_WINDOW
  const pc::WindowModule* module = app::OpenWindowModule(WindowModuleFiles(), error);
  if (module == nullptr) {
    error = "zirkopan: " + error;
    return nullptr;
  }
  pc::WindowOptions window = options.window;
  window.replay_path = options.replay_path;
  window.icon_size_px = app::kIconSizePx;
  window.icon_argb.assign(app::IconPixels.begin(), app::IconPixels.end());
  return module->make_window_host(window, error);
#else
  error = "zirkopan: this build has no window; run it with --terminal or --headless";
  return nullptr;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    PrintMessage(error);
    return 2;
  }
  if (options->help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  if (options->version) {
    std::fputs(app::kVersion, stdout);
    return 0;
  }
  if (options->check_lexicon) return CheckLexiconCommand(*options->check_lexicon);
  if (!app::LoadKeyScript(*options, error)) {
    PrintMessage(error);
    return 2;
  }
  std::shared_ptr<app::TerminalSound> sound;
  std::unique_ptr<pc::Host> host = MakeHost(*options, sound, error);
  if (!host) {
    PrintMessage(error);
    return 2;
  }
  uint32_t clock_start_s = options->clock_start_s.value_or(
      options->headless ? app::kHeadlessClockStartS : LocalTimeOfDay());
  app::RunOutcome outcome =
      app::RunProgram(*host,
                      app::LexiconFolders(options->data_dir, app::ProgramFile(),
                                          ZIRKOPAN_DATA_FROM_PROGRAM, ZIRKOPAN_DATA_DIR),
                      clock_start_s);
  host.reset();  // the window closes before any message is printed
  if (sound && !sound->Failure().empty()) {
    PrintMessage("zirkopan: no sound (" + sound->Failure() + "); played silent");
  }
  if (!outcome.message.empty()) PrintMessage(outcome.message);
  return outcome.exit_code;
}
