// Time from starting the window program to its first frame: the probe watches the X display for
// the program's window to be mapped, then reads the window's pixels until the title shows (any
// pixel not black). Each run starts the program anew; the figures are the median, the fastest and
// the slowest run. The program's start and exit with --version (loading its shared libraries,
// SDL2's among them, and nothing else) is timed apart. Needs a display without a window manager
// (DISPLAY, e.g. an Xvfb).
//   window_first_frame BINARY RUNS [PROGRAM OPTIONS...]
// The program's environment is the probe's (SDL_AUDIODRIVER chooses the sound device).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

pid_t Start(char** argv) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  std::FILE* quiet = std::fopen("/dev/null", "w");
  if (quiet != nullptr) {
    dup2(fileno(quiet), 1);
    dup2(fileno(quiet), 2);
  }
  execv(argv[0], argv);
  _exit(127);
}

// The first window mapped on the root after the start; nothing when the program ended first.
std::optional<Window> WaitForMap(Display* display, pid_t program) {
  for (;;) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect) return event.xmap.window;
    }
    if (waitpid(program, nullptr, WNOHANG) == program) return std::nullopt;
    usleep(200);
  }
}

// Whether any pixel of the window is lit; a window gone (the program ended) counts as lit.
bool ShowsSomething(Display* display, Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return true;
  XImage* image =
      XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  bool lit = false;
  for (int y = 0; y < image->height && !lit; y += 2) {
    for (int x = 0; x < image->width && !lit; x += 2) lit = XGetPixel(image, x, y) != 0;
  }
  XDestroyImage(image);
  return lit;
}

struct Run {
  double mapped_ms = 0;
  double first_frame_ms = 0;
};

int IgnoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

std::optional<Run> MeasureOnce(Display* display, char** program_argv) {
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, True);
  const Clock::time_point start = Clock::now();
  pid_t program = Start(program_argv);
  std::optional<Run> run;
  if (std::optional<Window> window = WaitForMap(display, program)) {
    run = Run{MsSince(start), 0};
    while (!ShowsSomething(display, *window)) usleep(200);
    run->first_frame_ms = MsSince(start);
  }
  kill(program, SIGKILL);
  waitpid(program, nullptr, 0);
  XSelectInput(display, DefaultRootWindow(display), NoEventMask);
  XSync(display, True);
  return run;
}

double VersionRunMs(const char* binary) {
  char version[] = "--version";
  char* argv[] = {const_cast<char*>(binary), version, nullptr};
  const Clock::time_point start = Clock::now();
  pid_t program = Start(argv);
  waitpid(program, nullptr, 0);
  return MsSince(start);
}

void PrintFigures(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%s: median %.1f ms, fastest %.1f ms, slowest %.1f ms\n", what, ms[ms.size() / 2],
              ms.front(), ms.back());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: window_first_frame BINARY RUNS [PROGRAM OPTIONS...]\n");
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[2]));
  std::vector<char*> program_argv{argv[1]};
  for (int i = 3; i < argc; ++i) program_argv.push_back(argv[i]);
  program_argv.push_back(nullptr);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "window_first_frame: no display (set DISPLAY)\n");
    return 2;
  }
  XSetErrorHandler(IgnoreXErrors);
  std::vector<double> mapped, first_frame, version;
  for (int i = 0; i < runs; ++i) version.push_back(VersionRunMs(argv[1]));
  for (int i = 0; i < runs; ++i) {
    std::optional<Run> run = MeasureOnce(display, program_argv.data());
    if (!run) {
      std::fprintf(stderr, "window_first_frame: the program ended before its window showed\n");
      return 1;
    }
    mapped.push_back(run->mapped_ms);
    first_frame.push_back(run->first_frame_ms);
    usleep(100000);
  }
  PrintFigures("start and exit with --version", version);
  PrintFigures("window mapped", mapped);
  PrintFigures("first frame", first_frame);
  XCloseDisplay(display);
  return 0;
}
