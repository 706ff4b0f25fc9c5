// The test's own speech-dispatcher: Debian's server with a configuration written here, whose one
// output module is speech-dispatcher's generic module running a small script.
#include "hosts/window/speech_server.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

#include "hosts/window/shown_screen.h"
#include "hosts/window/xvfb.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The generic module runs the script for each message, the language and the text as its words;
// the text reaches it whole, as one chunk, unless it holds a tilde and a space.
constexpr char kModule[] = R"(GenericExecuteSynth "sh RECORDER \'$LANGUAGE\' \'$DATA\'"
GenericMaxChunkLength 100000
GenericDelimiters "~"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "id" "id" "utf-8"
AddVoice "en" "MALE1" "recorder"
AddVoice "id" "MALE1" "recorder"
)";

// ALSA's null device takes the sound the server would play (there is none: the module speaks
// through its script).
constexpr char kServer[] = R"(LogLevel 3
AddModule "recorder" "sd_generic" "recorder.conf"
DefaultModule recorder
DefaultLanguage "en"
AudioOutputMethod "alsa"
AudioALSADevice "null"
)";

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
    text.replace(at, what.size(), with);
    at += with.size();
  }
  return text;
}

bool Listens(const std::string& socket_path) {
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  std::strncpy(where.sun_path, socket_path.c_str(), sizeof where.sun_path - 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const bool connected =
      fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0;
  if (fd >= 0) close(fd);
  return connected;
}

void Terminate(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  if (!WaitExit(pid, 10s)) Stop(pid);
}

}  // namespace

void PrintTo(const Said& said, std::ostream* out) {
  *out << said.language << " \"" << said.text << "\"";
}

bool SpeechDispatcherInstalled() {
  return std::system("command -v speech-dispatcher >/dev/null 2>&1") == 0;
}

SpeechServer::SpeechServer(bool started) {
  const std::string& dir = folder_.path();
  fs::create_directories(dir + "/conf/modules");
  fs::create_directories(dir + "/log");
  fs::create_directories(RuntimeFolder());
  folder_.Write("conf/speechd.conf", kServer);
  folder_.Write("conf/modules/recorder.conf", Replaced(kModule, "RECORDER", dir + "/record.sh"));
  folder_.Write("record.sh", "printf '%s\\t%s\\n' \"$1\" \"$2\" >> '" + dir +
                                 "/said.txt'\n"
                                 "while [ -e '" +
                                 dir + "/hold' ]; do sleep 0.02; done\n");
  if (!started || !SpeechDispatcherInstalled()) return;
  fs::create_directories(fs::path(SocketPath()).parent_path());
  const pid_t pid =
      Spawn({"speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", dir + "/conf",
             "--log-dir", dir + "/log", "--communication-method", "unix_socket", "--socket-path",
             SocketPath(), "--pid-file", dir + "/server.pid"},
            {"HOME=" + dir, "XDG_RUNTIME_DIR=" + RuntimeFolder()}, dir, dir + "/log/stderr.txt");
  // It listens once its module is up; one that gave up has ended.
  const auto give_up = std::chrono::steady_clock::now() + 30s;
  while (!Listens(SocketPath())) {
    if (HasEnded(pid) || std::chrono::steady_clock::now() > give_up) {
      Terminate(pid);
      return;
    }
    std::this_thread::sleep_for(20ms);
  }
  pid_ = pid;
}

SpeechServer::~SpeechServer() {
  Release();
  Terminate(pid_);
  // A server a client started writes its pid where SpawnCommand tells it to.
  const std::string spawned = test::ReadFile(folder_.path() + "/spawned.pid");
  if (!spawned.empty()) kill(static_cast<pid_t>(std::atoi(spawned.c_str())), SIGTERM);
}

std::string SpeechServer::SocketPath() const {
  return RuntimeFolder() + "/speech-dispatcher/speechd.sock";
}

std::string SpeechServer::RuntimeFolder() const {
  return folder_.path() + "/runtime";
}

std::string SpeechServer::SpawnCommand() const {
  const std::string& dir = folder_.path();
  const std::string path = folder_.Write(
      "start-speech-dispatcher",
      "#!/bin/sh\nHOME='" + dir + "' XDG_RUNTIME_DIR='" + RuntimeFolder() +
          "' exec speech-dispatcher \"$@\" --config-dir '" + dir + "/conf' --log-dir '" + dir +
          "/log' --pid-file '" + dir + "/spawned.pid' --timeout 2\n");
  fs::permissions(path, fs::perms::owner_all);
  return path;
}

std::vector<Said> SpeechServer::SaidSoFar() const {
  std::vector<Said> said;
  std::istringstream lines(test::ReadFile(folder_.path() + "/said.txt"));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    said.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return said;
}

std::vector<Said> SpeechServer::WaitForSaid(std::size_t count, std::chrono::seconds within) const {
  const auto give_up = std::chrono::steady_clock::now() + within;
  std::vector<Said> said = SaidSoFar();
  while (said.size() < count && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(20ms);
    said = SaidSoFar();
  }
  return said;
}

void SpeechServer::Stop() {
  Terminate(pid_);
  pid_ = 0;
}

void SpeechServer::Hold() const {
  folder_.Write("hold", "");
}

void SpeechServer::Release() const {
  std::error_code ignored;
  fs::remove(folder_.path() + "/hold", ignored);
}

}  // namespace window_test
