// Which shared objects each kind of run loads, as the dynamic loader itself tells it
// (LD_DEBUG=files): only a window, or the terminal's first tone on the sound card, brings in the
// window's module with SDL, Xlib and the libraries under them; --help, --version, the lexicon
// checker, a headless run and a terminal without a sound card load the program's own few
// libraries and nothing else. A build without the window has no module: nothing loads it.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The objects the loader mapped, by the names they were asked for (a library's soname, the
// module's path), from every log of the run's processes (LD_DEBUG_OUTPUT adds each one's pid).
std::set<std::string> LoadedObjects(const std::string& folder) {
  std::set<std::string> objects;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind("loader.", 0) != 0) continue;
    std::istringstream log(test::ReadFile(entry.path().string()));
    for (std::string line; std::getline(log, line);) {
      const std::size_t at = line.find("file=");
      if (at == std::string::npos || line.find("generating link map") == std::string::npos)
        continue;
      const std::size_t end = line.find(" [", at);
      objects.insert(line.substr(at + 5, end - at - 5));
    }
  }
  return objects;
}

std::string Listed(const std::set<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += " " + name;
  return list;
}

bool HasObject(const std::set<std::string>& objects, const std::string& part) {
  for (const std::string& name : objects) {
    if (name.find(part) != std::string::npos) return true;
  }
  return false;
}

// The libraries the program's file names, and theirs, as the loader resolves them at start.
std::set<std::string> ProgramLibraries() {
  std::string output;
  test::RunBinary(".", "env LD_TRACE_LOADED_OBJECTS=1", "", output);
  std::set<std::string> names;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string name;
    if (words >> name) names.insert(name);
  }
  return names;
}

// The loader's words on a run go into folder/loader.PID.
std::vector<std::string> LoaderLogIn(const std::string& folder) {
  return {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + folder + "/loader"};
}

// The program, started with that environment added; ends with the object.
class Started {
 public:
  // In a pseudo-terminal that answers the terminal's questions as a plain xterm does, or with
  // standard input and output on /dev/null.
  Started(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
          bool in_terminal) {
    winsize size{25, 80, 640, 400};
    pid_ = in_terminal ? forkpty(&master_, nullptr, nullptr, &size) : fork();
    if (pid_ != 0) return;
    if (!in_terminal) {
      std::FILE* null = std::fopen("/dev/null", "r+");
      if (null != nullptr) {
        dup2(fileno(null), 0);
        dup2(fileno(null), 1);
        dup2(fileno(null), 2);
      }
    }
    for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> argv{const_cast<char*>(ZIRKOPAN_BINARY)};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(ZIRKOPAN_BINARY, argv.data());
    _exit(127);
  }
  ~Started() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  // Reads the terminal until text has been shown, answering the device attributes query;
  // false when it had not within timeout.
  bool ShowsText(const std::string& text, std::chrono::milliseconds timeout) {
    const Clock::time_point give_up = Clock::now() + timeout;
    bool answered = false;
    while (Clock::now() < give_up) {
      pollfd ready{master_, POLLIN, 0};
      if (poll(&ready, 1, 50) <= 0) continue;
      char chunk[4096];
      const ssize_t got = read(master_, chunk, sizeof chunk);
      if (got <= 0) return false;
      output_.append(chunk, static_cast<std::size_t>(got));
      if (!answered && output_.find("\x1b[c") != std::string::npos) {
        answered = true;
        constexpr char kPlainXterm[] = "\x1b[?62;22c";
        if (write(master_, kPlainXterm, sizeof kPlainXterm - 1) < 0) return false;
      }
      if (output_.find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  std::string output_;
};

// Waits until the run's loader logs name part; false when they had not within timeout.
bool LoadsWithin(const std::string& folder, const std::string& part,
                 std::chrono::milliseconds timeout) {
  const Clock::time_point give_up = Clock::now() + timeout;
  while (!HasObject(LoadedObjects(folder), part)) {
    if (Clock::now() >= give_up) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

#ifdef ZIRKOPAN_TEST_HAS_WINDOW
constexpr bool kHasWindow = true;
#else
constexpr bool kHasWindow = false;
#endif

// Every object loaded is one of the program's own libraries.
void ExpectOnlyTheProgramsLibraries(const std::set<std::string>& loaded, const std::string& what) {
  const std::set<std::string> libraries = ProgramLibraries();
  EXPECT_TRUE(HasObject(loaded, "libc.so")) << what << ": no loader log";
  for (const std::string& name : loaded) {
    EXPECT_TRUE(libraries.count(name) != 0) << what << " loaded " << name;
  }
}

const char* const kWindowObjects[] = {"zirkopan-window.so", "libSDL2", "libX11", "libpulse"};

TEST(LoadedObjects, TheProgramItselfNeedsNoWindowLibrary) {
  const std::set<std::string> libraries = ProgramLibraries();
  ASSERT_TRUE(HasObject(libraries, "libc.so")) << "loader trace:" << Listed(libraries);
  for (const char* window_object : kWindowObjects) {
    EXPECT_FALSE(HasObject(libraries, window_object))
        << window_object << " among" << Listed(libraries);
  }
}

// Each run that opens no window loads nothing beyond the program's own libraries, on a desktop
// too (a display there).
TEST(LoadedObjects, RunsWithoutAWindowLoadOnlyTheProgramsLibraries) {
  struct Case {
    const char* what;
    std::string options;
  };
  const Case cases[] = {
      {"--help", "--help"},
      {"--version", "--version"},
      {"the lexicon checker", "--check-lexicon engl.lex"},
      {"a headless run to the board", "--headless --data-dir . --keys keys --max-time 30000"},
      {"a headless run with its sound written to a file",
       "--headless --data-dir . --keys keys --max-time 30000 --wav run.wav"},
      {"a headless run with its screens' words written down",
       "--headless --data-dir . --keys keys --max-time 30000 --announcements words.txt"},
  };
  for (const Case& c : cases) {
    test::TempDir folder;
    folder.Write("engl.lex", "CAT\r\nDOG\r\n");
    folder.Write("keys", "@0 <SPACE>1NN<SPACE>\n@21000 CAT\n");
    std::string environment = "env DISPLAY=:0";
    for (const std::string& setting : LoaderLogIn(folder.path())) environment += " " + setting;
    std::string output;
    test::RunBinary(folder.path(), environment, c.options + " >/dev/null 2>&1", output);
    ExpectOnlyTheProgramsLibraries(LoadedObjects(folder.path()), c.what);
  }
}

// The terminal over SSH plays without the sound card, which is not the player's: up to the
// title's question and its tones, nothing of the window is loaded.
TEST(LoadedObjects, TheTerminalWithoutASoundCardLoadsOnlyTheProgramsLibraries) {
  test::TempDir folder;
  std::vector<std::string> environment = LoaderLogIn(folder.path());
  environment.insert(environment.end(), {"TERM=xterm-256color", "SSH_CONNECTION=10.0.0.1 22",
                                         "SDL_AUDIODRIVER=dummy"});
  {
    Started game({"--terminal", "--data-dir", ZIRKOPAN_TEST_DATA_DIR}, environment, true);
    ASSERT_TRUE(game.ShowsText("press any key", 30s)) << "the title never showed";
  }
  ExpectOnlyTheProgramsLibraries(LoadedObjects(folder.path()), "the terminal over SSH");
}

// On the player's own machine the title's tones open the sound card, and with it the module and
// SDL; the tones are sounded by it (SDL's silent dummy device here).
TEST(LoadedObjects, TheTerminalsSoundCardBringsTheModuleAtTheTitlesTones) {
  test::TempDir folder;
  std::vector<std::string> environment = LoaderLogIn(folder.path());
  environment.insert(environment.end(), {"TERM=xterm-256color", "SDL_AUDIODRIVER=dummy"});
  Started game({"--terminal", "--data-dir", ZIRKOPAN_TEST_DATA_DIR}, environment, true);
  ASSERT_TRUE(game.ShowsText("press any key", 30s)) << "the title never showed";
  if (!kHasWindow) {
    ExpectOnlyTheProgramsLibraries(LoadedObjects(folder.path()),
                                   "the terminal of a windowless build");
    return;
  }
  EXPECT_TRUE(LoadsWithin(folder.path(), "zirkopan-window.so", 30s))
      << "loaded:" << Listed(LoadedObjects(folder.path()));
  EXPECT_TRUE(HasObject(LoadedObjects(folder.path()), "libSDL2"));
}

// A window brings the module, SDL and Xlib, found from the program's folder. Without a display
// that works the module is loaded all the same, and SDL says there is none.
TEST(LoadedObjects, AWindowBringsTheModuleWithSdlAndXlib) {
  test::TempDir folder;
  std::string environment = "env -u WAYLAND_DISPLAY DISPLAY=/nonexistent/zirkopan-test:0";
  for (const std::string& setting : LoaderLogIn(folder.path())) environment += " " + setting;
  std::string output;
  const int exit_code = test::RunBinary(folder.path(), environment, "", output);
  EXPECT_EQ(exit_code, 2) << output;
  if (!kHasWindow) {
    EXPECT_NE(output.find("this build has no window"), std::string::npos) << output;
    ExpectOnlyTheProgramsLibraries(LoadedObjects(folder.path()), "a windowless build's window");
    return;
  }
  EXPECT_NE(output.find("no display for the window"), std::string::npos) << output;
  const std::set<std::string> loaded = LoadedObjects(folder.path());
  for (const char* window_object : {"zirkopan-window.so", "libSDL2", "libX11"}) {
    EXPECT_TRUE(HasObject(loaded, window_object)) << window_object << " not in" << Listed(loaded);
  }
}

}  // namespace
