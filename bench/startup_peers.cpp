// Start-up and memory beside the peers a player compares the game with, each pair of starts
// alternated (the order swapped every pair) and each program pinned to one core:
//   window    exec to the first lit pixel of the window (the title), against DOSBox 0.74 to its
//             prompt, on the display DISPLAY names (an Xvfb without a window manager); then the
//             resident memory at the title / at DOSBox's prompt, once the program has settled
//   version   zirkopan --version against dosbox -version, the whole process
//   headless  the whole English flight of bench/headless_memory.sh, time and peak memory
//   terminal  exec to the title's first glyphs in a pseudo-terminal that answers as a plain
//             xterm, against bsdgames' hangman to its first screen; then the resident memory, with
//             the sound card (SDL's dummy device) and without (over SSH)
// and, for each kind of run, the shared objects the loader mapped. Prints one table.
//   startup_peers ZIRKOPAN DATA_DIR [--pairs N] [--cpu C] [--only window|version|headless|terminal]
// bench/startup_peers.sh starts the display, pins it apart and runs this.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Command {
  std::vector<std::string> argv;
  std::vector<std::string> environment;  // added to this program's
};

int cpu = -1;  // the core every measured program runs on; -1: any

// In the child: pinned, the environment added, standard input and output as given (-1: /dev/null),
// then the program.
[[noreturn]] void Exec(const Command& command, bool keep_terminal) {
  if (cpu >= 0) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
  }
  if (!keep_terminal) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
  } else {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
  }
  for (const std::string& setting : command.environment) {
    putenv(const_cast<char*>(setting.c_str()));
  }
  std::vector<char*> argv;
  for (const std::string& argument : command.argv)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

void Stop(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// A field of /proc/PID/status in kB.
long StatusKb(pid_t pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field) + 1);
  }
  return -1;
}

// The shared objects mapped into the process.
std::set<std::string> MappedObjects(pid_t pid) {
  std::set<std::string> objects;
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(maps, line);) {
    const std::size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::string path = line.substr(slash);
    if (path.find(".so") != std::string::npos) objects.insert(path);
  }
  return objects;
}

bool HasSdl(const std::set<std::string>& objects) {
  return std::any_of(objects.begin(), objects.end(), [](const std::string& path) {
    return path.find("libSDL") != std::string::npos;
  });
}

std::string ObjectsText(const std::set<std::string>& objects) {
  return std::to_string(objects.size()) + " objects" +
         (HasSdl(objects) ? ", SDL among them" : ", no SDL");
}

// ---- The window: the first lit pixel of the first window mapped. ----

class WindowProbe {
 public:
  WindowProbe() {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return;
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    shm_ = XShmQueryExtension(display_);
    int error_base = 0;
    if (!XDamageQueryExtension(display_, &damage_event_, &error_base)) {
      XCloseDisplay(display_);
      display_ = nullptr;
    }
  }
  ~WindowProbe() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  bool ok() const { return display_ != nullptr; }

  struct Start {
    double first_frame_ms = 0;
    long rss_kb = 0;
    std::set<std::string> objects;
  };

  // Starts the command, waits for its window and its first lit pixel, lets it settle, then reads
  // its memory and objects.
  std::optional<Start> Measure(const Command& command, std::chrono::milliseconds settle) {
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, True);
    const Clock::time_point started = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) Exec(command, false);
    std::optional<Start> result;
    if (std::optional<Window> window = WaitForMap(pid)) {
      if (WaitUntilLit(*window, pid)) {
        result = Start{MsSince(started), 0, {}};
        std::this_thread::sleep_for(settle);
        result->rss_kb = StatusKb(pid, "VmRSS:");
        result->objects = MappedObjects(pid);
      }
    }
    Stop(pid);
    XSelectInput(display_, DefaultRootWindow(display_), NoEventMask);
    XSync(display_, True);
    // The X server lets a client go in its own time; the next start must not meet that.
    std::this_thread::sleep_for(300ms);
    return result;
  }

 private:
  std::optional<Window> WaitForMap(pid_t pid) {
    for (;;) {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == MapNotify && !event.xmap.override_redirect) return event.xmap.window;
      }
      if (waitpid(pid, nullptr, WNOHANG) == pid) return std::nullopt;
      pollfd ready{ConnectionNumber(display_), POLLIN, 0};
      poll(&ready, 1, 1);
    }
  }

  // Waits until the window shows a lit pixel, looking at it only when the X server reports that
  // something was drawn into it (the DAMAGE extension), so that the probe keeps the server no
  // busier than the program's own requests do; false when the program ended first.
  bool WaitUntilLit(Window window, pid_t pid) {
    Damage damage = XDamageCreate(display_, window, XDamageReportNonEmpty);
    XSync(display_, False);
    bool lit = Lit(window);
    while (!lit) {
      bool drawn = false;
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        drawn = drawn || event.type == damage_event_ + XDamageNotify;
      }
      if (drawn) {
        XDamageSubtract(display_, damage, None, None);
        lit = Lit(window);
        continue;
      }
      if (waitpid(pid, nullptr, WNOHANG) == pid) break;
      pollfd ready{ConnectionNumber(display_), POLLIN, 0};
      poll(&ready, 1, 5);
    }
    XDamageDestroy(display_, damage);
    return lit;
  }

  // Whether any pixel of the window is lit, through shared memory where the server offers it.
  bool Lit(Window window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window, &attributes) == 0) return true;
    const int width = attributes.width, height = attributes.height;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    if (shm_) {
      image = XShmCreateImage(display_, attributes.visual, attributes.depth, ZPixmap, nullptr,
                              &segment, width, height);
      segment.shmid = shmget(IPC_PRIVATE, image->bytes_per_line * image->height, IPC_CREAT | 0600);
      segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
      segment.readOnly = False;
      XShmAttach(display_, &segment);
      if (!XShmGetImage(display_, window, image, 0, 0, AllPlanes)) {
        std::memset(image->data, 0, image->bytes_per_line * image->height);
      }
    } else {
      image = XGetImage(display_, window, 0, 0, width, height, AllPlanes, ZPixmap);
      if (image == nullptr) return false;
    }
    bool lit = false;
    const auto* words = reinterpret_cast<const uint32_t*>(image->data);
    const std::size_t count = static_cast<std::size_t>(image->bytes_per_line / 4) * image->height;
    for (std::size_t i = 0; i < count && !lit; ++i) lit = (words[i] & 0xFFFFFF) != 0;
    if (shm_) {
      XShmDetach(display_, &segment);
      XDestroyImage(image);
      shmdt(segment.shmaddr);
      shmctl(segment.shmid, IPC_RMID, nullptr);
    } else {
      XDestroyImage(image);
    }
    return lit;
  }

  Display* display_ = nullptr;
  bool shm_ = false;
  int damage_event_ = 0;
};

// ---- The terminal: the first glyph written, escape sequences apart. ----

// Whether what was written so far shows a visible character, escape sequences (CSI, OSC, DCS, APC
// and the short ones) apart.
bool HasGlyph(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == 0x1b && i + 1 < bytes.size()) {
      const char kind = bytes[i + 1];
      if (kind == '[') {
        i += 2;
        while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7e)) ++i;
      } else if (kind == ']' || kind == 'P' || kind == '_') {
        const std::size_t end = bytes.find_first_of("\x07\x9c", i);
        const std::size_t st = bytes.find("\x1b\\", i + 2);
        i = std::min(end == std::string::npos ? bytes.size() : end,
                     st == std::string::npos ? bytes.size() : st + 1);
      } else {
        i += kind == '(' || kind == ')' ? 2 : 1;
      }
      continue;
    }
    if (c > 0x20 && c != 0x7f) return true;
  }
  return false;
}

struct TerminalStart {
  double first_glyph_ms = 0;
  long rss_kb = 0;
  std::set<std::string> objects;
};

std::optional<TerminalStart> MeasureTerminal(const Command& command,
                                             std::chrono::milliseconds settle) {
  int master = -1;
  winsize size{25, 80, 640, 400};
  const Clock::time_point started = Clock::now();
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) Exec(command, true);
  std::string output;
  std::optional<TerminalStart> result;
  bool answered = false;
  const Clock::time_point give_up = started + 10s;
  // Whatever the program writes is read at once, as a terminal does.
  auto read_some = [&](int timeout_ms) {
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, timeout_ms) <= 0) return false;
    char chunk[65536];
    const ssize_t got = read(master, chunk, sizeof chunk);
    if (got <= 0) return false;
    output.append(chunk, static_cast<std::size_t>(got));
    if (!answered && output.find("\x1b[c") != std::string::npos) {
      answered = true;
      const char plain_xterm[] = "\x1b[?62;22c";
      if (write(master, plain_xterm, sizeof plain_xterm - 1) < 0) return false;
    }
    return true;
  };
  while (Clock::now() < give_up) {
    read_some(5);
    if (HasGlyph(output)) {
      result = TerminalStart{MsSince(started), 0, {}};
      break;
    }
  }
  if (result) {
    const Clock::time_point settled = Clock::now() + settle;
    while (Clock::now() < settled) read_some(10);
    result->rss_kb = StatusKb(pid, "VmRSS:");
    result->objects = MappedObjects(pid);
  }
  Stop(pid);
  close(master);
  std::this_thread::sleep_for(50ms);
  return result;
}

// ---- Whole processes. ----

double WholeRunMs(const Command& command) {
  const Clock::time_point started = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) Exec(command, false);
  waitpid(pid, nullptr, 0);
  return MsSince(started);
}

// Peak resident memory of a whole run in kB, from /usr/bin/time, whose own is smaller.
long PeakKb(const Command& command) {
  const std::string report = std::filesystem::temp_directory_path() / "startup_peers_time.txt";
  Command timed = command;
  timed.argv.insert(timed.argv.begin(), {"/usr/bin/time", "-f", "%M", "-o", report});
  WholeRunMs(timed);
  std::ifstream in(report);
  long kb = -1;
  in >> kb;
  return kb;
}

// The objects the loader maps for a whole run (LD_DEBUG=files).
std::set<std::string> LoadedObjects(const Command& command) {
  const std::string log = std::filesystem::temp_directory_path() / "startup_peers_loader";
  Command logged = command;
  logged.environment.push_back("LD_DEBUG=files");
  logged.environment.push_back("LD_DEBUG_OUTPUT=" + log);
  const pid_t pid = fork();
  if (pid == 0) Exec(logged, false);
  waitpid(pid, nullptr, 0);
  std::set<std::string> objects;
  const std::string file = log + "." + std::to_string(pid);
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find("file=");
    if (at == std::string::npos || line.find("generating link map") == std::string::npos) continue;
    objects.insert(line.substr(at + 5, line.find(" [", at) - at - 5));
  }
  std::filesystem::remove(file);
  return objects;
}

// ---- The table. ----

struct Row {
  std::string figure, ours, peer, ratio, goal;
};
std::vector<Row> rows;

std::string Ms(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f ms", ms);
  return text;
}
std::string Mb(double kb) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", kb / 1024);
  return text;
}
std::string Ratio(double ratio) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", ratio);
  return text;
}

// Runs ours and the peer's pairs times, alternating who goes first; the medians and the median
// of the pairs' ratios.
void Alternate(int pairs, const std::function<double()>& measure_ours,
               const std::function<double()>& measure_peer, std::vector<double>& ours,
               std::vector<double>& peer, std::vector<double>& ratios) {
  for (int pair = 0; pair < pairs; ++pair) {
    double a = 0, b = 0;
    if (pair % 2 == 0) {
      a = measure_ours();
      b = measure_peer();
    } else {
      b = measure_peer();
      a = measure_ours();
    }
    if (a <= 0 || b <= 0) continue;
    ours.push_back(a);
    peer.push_back(b);
    ratios.push_back(a / b);
  }
}

void WindowFigures(const std::string& zirkopan, const std::string& data_dir, int pairs) {
  WindowProbe display;
  if (!display.ok()) {
    std::fprintf(stderr, "startup_peers: no display (set DISPLAY)\n");
    std::exit(2);
  }
  const std::vector<std::string> quiet{"SDL_AUDIODRIVER=dummy"};
  const Command ours{{zirkopan, "--data-dir", data_dir}, quiet};
  const Command peer{{"dosbox"}, quiet};
  display.Measure(peer, 300ms);  // DOSBox writes its configuration file on its first start
  display.Measure(ours, 300ms);
  std::set<std::string> our_objects, peer_objects;
  std::vector<double> our_ms, peer_ms, ratios;
  std::vector<double> our_kb, peer_kb;
  auto measure = [&](const Command& command, std::vector<double>& kb,
                     std::set<std::string>& objects) {
    std::optional<WindowProbe::Start> start = display.Measure(command, 1500ms);
    if (!start) return 0.0;
    kb.push_back(static_cast<double>(start->rss_kb));
    objects = start->objects;
    return start->first_frame_ms;
  };
  Alternate(
      pairs, [&] { return measure(ours, our_kb, our_objects); },
      [&] { return measure(peer, peer_kb, peer_objects); }, our_ms, peer_ms, ratios);
  rows.push_back(
      {"window: exec to the first frame (Xvfb, no window manager)", Ms(Median(our_ms)),
       "DOSBox 0.74 to its prompt: " + Ms(Median(peer_ms)),
       Ratio(Median(ratios)) + " (of medians " + Ratio(Median(our_ms) / Median(peer_ms)) + ")",
       "<= 0.8"});
  rows.push_back({"window: resident memory at the title, 1.5 s after the first frame",
                  Mb(Median(our_kb)) + ", " + ObjectsText(our_objects),
                  "DOSBox at its prompt: " + Mb(Median(peer_kb)) + ", " + ObjectsText(peer_objects),
                  "", "<= 12 MB"});
}

void VersionFigures(const std::string& zirkopan, int pairs) {
  const Command ours{{zirkopan, "--version"}, {}};
  const Command peer{{"dosbox", "-version"}, {}};
  WholeRunMs(ours);
  WholeRunMs(peer);
  std::vector<double> our_ms, peer_ms, ratios;
  Alternate(
      pairs, [&] { return WholeRunMs(ours); }, [&] { return WholeRunMs(peer); }, our_ms, peer_ms,
      ratios);
  rows.push_back(
      {"--version, the whole process", Ms(Median(our_ms)) + ", " + ObjectsText(LoadedObjects(ours)),
       "dosbox -version: " + Ms(Median(peer_ms)) + ", " + ObjectsText(LoadedObjects(peer)),
       Ratio(Median(ratios)), "<= 3 ms, no SDL"});
}

void HeadlessFigures(const std::string& zirkopan, int runs) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("startup_peers_flight_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "engl.lex") << "WHIZZ\r\n";
  {
    std::ofstream keys(folder / "keys.txt");
    keys << "@0 <SPACE>1NY<SPACE>\n+20000 WHIZ\n";
    for (int i = 0; i < 19; ++i) keys << "+30000 WHIZ\n";
  }
  const Command flight{
      {zirkopan, "--headless", "--data-dir", folder.string(), "--keys",
       (folder / "keys.txt").string(), "--speaker-log", (folder / "speaker.log").string()},
      {}};
  WholeRunMs(flight);
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) ms.push_back(WholeRunMs(flight));
  const long peak_kb = PeakKb(flight);
  rows.push_back({"headless: a whole English flight with sound (614 s of virtual time)",
                  Ms(Median(ms)) + ", peak " + Mb(static_cast<double>(peak_kb)) + ", " +
                      ObjectsText(LoadedObjects(flight)),
                  "-", "", "<= 8 ms, <= 6 MB"});
  std::filesystem::remove_all(folder);
}

void TerminalFigures(const std::string& zirkopan, const std::string& data_dir, int pairs) {
  const std::vector<std::string> terminal{"TERM=xterm-256color", "SDL_AUDIODRIVER=dummy"};
  const Command ours{{zirkopan, "--terminal", "--data-dir", data_dir}, terminal};
  Command over_ssh = ours;
  over_ssh.environment.push_back("SSH_CONNECTION=10.0.0.1 50000 10.0.0.2 22");
  const Command peer{{"/usr/games/hangman"}, terminal};
  MeasureTerminal(ours, 100ms);
  MeasureTerminal(peer, 100ms);
  std::vector<double> our_ms, peer_ms, ratios, our_kb, peer_kb;
  std::set<std::string> our_objects, peer_objects;
  auto measure = [&](const Command& command, std::vector<double>& kb,
                     std::set<std::string>& objects) {
    std::optional<TerminalStart> start = MeasureTerminal(command, 1500ms);
    if (!start) return 0.0;
    kb.push_back(static_cast<double>(start->rss_kb));
    objects = start->objects;
    return start->first_glyph_ms;
  };
  Alternate(
      pairs, [&] { return measure(ours, our_kb, our_objects); },
      [&] { return measure(peer, peer_kb, peer_objects); }, our_ms, peer_ms, ratios);
  std::vector<double> ssh_kb;
  std::set<std::string> ssh_objects;
  for (int i = 0; i < 3; ++i) measure(over_ssh, ssh_kb, ssh_objects);
  rows.push_back({"terminal: exec to the title's first glyphs", Ms(Median(our_ms)),
                  "hangman to its first screen: " + Ms(Median(peer_ms)), Ratio(Median(ratios)),
                  "<= hangman's"});
  rows.push_back(
      {"terminal: resident memory at the title, 1.5 s on",
       "with the sound card " + Mb(Median(our_kb)) + ", " + ObjectsText(our_objects) +
           "; without (over SSH) " + Mb(Median(ssh_kb)) + ", " + ObjectsText(ssh_objects),
       "hangman: " + Mb(Median(peer_kb)) + ", " + ObjectsText(peer_objects), "", "<= 6 MB"});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: startup_peers ZIRKOPAN DATA_DIR [--pairs N] [--cpu C] "
                 "[--only window|version|headless|terminal]\n");
    return 2;
  }
  const std::string zirkopan = std::filesystem::absolute(argv[1]).string();
  const std::string data_dir = std::filesystem::absolute(argv[2]).string();
  int pairs = 15;
  std::string only;
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--pairs") pairs = std::max(1, std::atoi(argv[i + 1]));
    if (option == "--cpu") cpu = std::atoi(argv[i + 1]);
    if (option == "--only") only = argv[i + 1];
  }
  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  if (only.empty() || only == "window") WindowFigures(zirkopan, data_dir, pairs);
  if (only.empty() || only == "version") VersionFigures(zirkopan, pairs * 2);
  if (only.empty() || only == "headless") HeadlessFigures(zirkopan, pairs * 2);
  if (only.empty() || only == "terminal") TerminalFigures(zirkopan, data_dir, pairs);
  double load_after[3] = {0, 0, 0};
  getloadavg(load_after, 3);
  std::printf(
      "Medians of %d alternated pairs, programs on core %d; load average %.1f before, %.1f "
      "after\n\n",
      pairs, cpu, load[0], load_after[0]);
  std::printf("| figure | Zirkopan | peer | ratio | goal |\n|---|---|---|---|---|\n");
  for (const Row& row : rows) {
    std::printf("| %s | %s | %s | %s | %s |\n", row.figure.c_str(), row.ours.c_str(),
                row.peer.c_str(), row.ratio.c_str(), row.goal.c_str());
  }
  return 0;
}
