// Speed of the headless program and of the hot drawing paths, with Google Benchmark. The whole
// runs report how much faster than real time they go (virtual seconds per wall second).
//   build/bench/headless_bench [--benchmark_filter=REGEX]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/power_on.h"
#include "app/run.h"
#include "hosts/common/frame.h"
#include "hosts/common/key_script.h"
#include "hosts/headless/headless.h"
#include "pc/crt.h"
#include "pc/graph.h"
#include "pc/machine.h"
#include "picture/pcx.h"
#include "picture/pictures.h"
#include "presentation/sprite.h"

namespace {

// A folder with the lexicon, made once and removed at exit.
const std::string& LexiconFolder(const std::string& lexicon) {
  static std::string folder;
  if (folder.empty()) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zirkopan-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    folder = pattern;
    std::atexit([] { std::filesystem::remove_all(folder); });
  }
  std::ofstream(folder + "/engl.lex", std::ios::binary) << lexicon;
  return folder;
}

std::vector<pc::ScriptEvent> Script(const std::string& text) {
  std::string error;
  auto events = pc::ParseKeyScript(text, error);
  if (!events) std::abort();
  return *events;
}

// WHIZZ averages 90: twenty solved words fly to arrival. The keys come when each board stands.
std::string FlightScript() {
  std::string script = "@0 <SPACE>1NY<SPACE>\n+20000 WHIZ\n";
  for (int word = 1; word < 20; ++word) script += "+30000 WHIZ\n";
  return script;
}

void WholeRun(benchmark::State& state, const std::string& lexicon, const std::string& script) {
  const std::string& folder = LexiconFolder(lexicon);
  const auto keys = Script(script);
  uint64_t virtual_ms = 0;
  for (auto _ : state) {
    pc::HeadlessOptions options;
    options.keys = keys;
    pc::HeadlessHost host(std::move(options));
    app::RunOutcome outcome = app::RunProgram(host, {folder}, 12 * 3600);
    if (outcome.exit_code != 0) state.SkipWithError("the run did not end by play");
    virtual_ms += pc::TheMachine().now_ms;
  }
  state.counters["virtual_s"] =
      benchmark::Counter(static_cast<double>(pc::TheMachine().now_ms) / 1000.0);
  // Virtual seconds per second of wall time: how many times faster than real time.
  state.counters["times_real_time"] =
      benchmark::Counter(static_cast<double>(virtual_ms) / 1000.0, benchmark::Counter::kIsRate);
}

void BM_EnglishFlightWithSound(benchmark::State& state) {
  WholeRun(state, "WHIZZ\r\n", FlightScript());
}
BENCHMARK(BM_EnglishFlightWithSound)->Unit(benchmark::kMillisecond);

void BM_SixtySixLosses(benchmark::State& state) {
  WholeRun(state, "CAT\r\n", "@0 <SPACE>1NY<SPACE>\n");
}
BENCHMARK(BM_SixtySixLosses)->Unit(benchmark::kMillisecond);

// The graphics screen as the game has it: CGA mode through the graphics library.
class GraphicsScreen {
 public:
  GraphicsScreen() : host_(pc::HeadlessOptions{}) {
    app::PowerOnRun(&host_);
    int driver = CGA, mode = CGAC2;
    RegisterBGIdriver(CgaDriver);
    InitGraph(driver, mode, "");
    InitPictures();
  }
  ~GraphicsScreen() { pc::TheMachine().host = nullptr; }

 private:
  pc::HeadlessHost host_;
};

// One DrawSprite: 20 lines of 6 bytes exclusive-or'ed into the two banks.
void BM_DrawSprite(benchmark::State& state) {
  GraphicsScreen screen;
  CurrentSprite = SpriteTable[static_cast<std::size_t>(state.range(0))];
  int16_t x = 40;
  for (auto _ : state) {
    DrawSprite(x, 100);
    x = static_cast<int16_t>(x == 280 ? 40 : x + 1);
    benchmark::DoNotOptimize(pc::TheMachine().b800.data());
  }
}
BENCHMARK(BM_DrawSprite)->Arg(0)->Arg(8);

void BM_ShowPicture(benchmark::State& state) {
  GraphicsScreen screen;
  const auto picture = state.range(0) == 0 ? MapPicture : TreePicture;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ShowPicture(picture.data(), static_cast<int32_t>(picture.size())));
  }
  state.SetLabel(state.range(0) == 0 ? "MapPicture" : "TreePicture");
}
BENCHMARK(BM_ShowPicture)->Arg(0)->Arg(1);

// The game's biggest bars: the message band and the alphabet bar, filled and outlined.
void BM_Bar3D(benchmark::State& state) {
  GraphicsScreen screen;
  SetColor(3);
  SetFillStyle(SolidFill, 2);
  for (auto _ : state) {
    Bar3D(0, 0, 319, 14, 0, false);
    Bar3D(30, 120, 300, 139, 1, false);
    benchmark::DoNotOptimize(pc::TheMachine().b800.data());
  }
}
BENCHMARK(BM_Bar3D);

// The alphabet bar's text in the 8x8 font at size 1, and the loss banner at size 2.
void BM_OutTextXY(benchmark::State& state) {
  GraphicsScreen screen;
  SetColor(3);
  SetTextStyle(DefaultFont, HorizDir, static_cast<int>(state.range(0)));
  const char* text = state.range(0) == 1 ? " N  O  P  Q  R  S  T  U  V  W  X  Y  Z" : "YOU BLEW IT";
  for (auto _ : state) {
    OutTextXY(11, 18, text);
    benchmark::DoNotOptimize(pc::TheMachine().b800.data());
  }
}
BENCHMARK(BM_OutTextXY)->Arg(1)->Arg(2);

// Video memory to the window's pixels: the 640x400 text page and the 320x200 graphics screen.
void BM_RenderFrame(benchmark::State& state) {
  pc::HeadlessHost host{pc::HeadlessOptions{}};
  app::PowerOnRun(&host);
  pc::Machine& machine = pc::TheMachine();
  if (state.range(0) == 1) pc::SetVideoMode(pc::VideoMode::kCga320);
  for (std::size_t i = 0; i < machine.b800.size(); ++i) {
    machine.b800[i] = static_cast<uint8_t>(i * 7 + 3);
  }
  for (auto _ : state) {
    pc::Frame frame = pc::RenderFrame(machine, true, true);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  state.SetLabel(state.range(0) == 1 ? "CGA 320x200" : "text 640x400");
}
BENCHMARK(BM_RenderFrame)->Arg(0)->Arg(1);

// A text-mode redraw after one cell changed: what the window does on a blink or a keypress.
void BM_UpdateFrameOneCell(benchmark::State& state) {
  app::PowerOnRun(nullptr);
  pc::Machine& machine = pc::TheMachine();
  pc::Frame frame;
  pc::FrameCache cache;
  pc::UpdateFrame(machine, true, true, frame, cache);
  uint8_t glyph = 'A';
  for (auto _ : state) {
    machine.b800[2 * (12 * 80 + 40)] = glyph++;
    benchmark::DoNotOptimize(pc::UpdateFrame(machine, true, true, frame, cache));
  }
}
BENCHMARK(BM_UpdateFrameOneCell);

}  // namespace

BENCHMARK_MAIN();
