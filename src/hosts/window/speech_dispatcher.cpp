// The speech thread: it connects (starting the server when the default socket has none), greets
// the server, and then speaks each utterance at its time, with the priority "message", which the
// server queues behind the one it is saying instead of cutting it off.
#include "hosts/window/speech_dispatcher.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "hosts/common/steady_ns.h"
#include "hosts/window/ssip_connection.h"

// Speaks timed utterances through a server, on a thread of its own, so that the callers of Say do
// not wait for the server. Say fills the queue waiting_; the thread connects, greets, then takes
// the front utterance whenever it falls due. mutex_ guards the queue, stopping_ and trouble_,
// while two eventfds end the thread's polls: wake_fd_ when the queue changed, stop_fd_ when the
// object is going away. The first failure is kept as the trouble, empties the queue and ends the
// speech for good.
extern char** environ;

namespace pc {
namespace {

// A server just started takes a moment to listen: its socket is tried this often, this long.
constexpr int kStartRetryMs = 100;
// 50 tries 100 ms apart: about five seconds, besides the time the tries themselves take.
constexpr int kStartRetries = 50;

constexpr char kFirstLanguage[] = "en";

// Adds one to the eventfd's counter, which makes it readable until somebody reads it. An eventfd
// takes writes of eight bytes, hence the uint64_t.
void Signal(int fd) {
  const uint64_t one = 1;
  while (write(fd, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

// One read takes the whole count and sets it to zero, so several wakes are cleared together. The
// descriptor blocks at zero: call this only after poll has reported it readable.
void Drain(int fd) {
  uint64_t count;
  while (read(fd, &count, sizeof count) < 0 && errno == EINTR) {
  }
}

std::string StatusText(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// Starts command as speech-dispatcher's clients start it, in a session of its own with nothing of
// ours for its input and output; its pid, or -1 with errno set.
pid_t StartServer(const std::string& command, const std::string& socket_path) {
  std::vector<std::string> words = {command,       "--spawn",       "--communication-method",
                                    "unix_socket", "--socket-path", socket_path};
  // argv points into the strings of words, so words must stay unchanged until the spawn returns.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // The actions run in the order they were added: output is already /dev/null when errors are sent
  // to the same place.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  // A spawned program would inherit this thread's blocked signals and the process's ignored ones;
  // it starts with none blocked and all at their defaults.
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int fault =
      posix_spawnp(&pid, command.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // posix_spawnp returns its error instead of setting errno. It is put there only after the
  // clean-up calls, which could otherwise overwrite it.
  if (fault != 0) {
    errno = fault;
    return -1;
  }
  return pid;
}

}  // namespace

// An address that could not be found is no failure yet: its reason travels in address_error, and
// Connect reports it from the speech thread.
SpeechSetup SpeechSetupFrom(const SpeechEnvironment& environment) {
  SpeechSetup setup;
  setup.address = SpeechAddressFrom(environment, setup.address_error);
  if (environment.spawn_command != nullptr && *environment.spawn_command != '\0') {
    setup.spawn_command = environment.spawn_command;
  }
  if (environment.user != nullptr) setup.user = ClientNamePart(environment.user);
  return setup;
}

SpeechDispatcher::SpeechDispatcher(SpeechSetup setup, std::function<void()> on_trouble)
    : setup_(std::move(setup)),
      on_trouble_(std::move(on_trouble)),
      stop_fd_(eventfd(0, EFD_CLOEXEC)),
      wake_fd_(eventfd(0, EFD_CLOEXEC)) {
  // No thread is started then, and on_trouble runs on the constructing thread, before the
  // constructor returns. Say drops whatever it is given from here on.
  if (stop_fd_ < 0 || wake_fd_ < 0) {
    Fail(std::string("no speech: ") + std::strerror(errno), "no speech");
    return;
  }
  thread_ = std::thread([this] { Run(); });
}

// The order matters: the flag is set before the signal, so that the woken thread finds it, and the
// descriptors are closed only after the join, as the thread polls them to its end. Nothing here
// drains stop_fd_, so it ends each later wait too.
SpeechDispatcher::~SpeechDispatcher() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  if (stop_fd_ >= 0) Signal(stop_fd_);
  if (thread_.joinable()) thread_.join();
  for (int fd : {stop_fd_, wake_fd_}) {
    if (fd >= 0) close(fd);
  }
}

void SpeechDispatcher::Say(Utterance utterance) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_ || trouble_) return;
    // A new screen makes the words still waiting stale. Those already sent to the server are
    // cancelled in Speak, when this utterance's turn comes.
    if (utterance.new_screen) waiting_.clear();
    waiting_.push_back(std::move(utterance));
  }
  Wake();
}

void SpeechDispatcher::SayWaitingNow() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (waiting_.empty()) return;
    const int64_t now_ns = SteadyNowNs();
    // Times already past stay as they are, and the order is kept: with now at 500, utterances at
    // 100 and 900 become 100 and 500.
    for (Utterance& utterance : waiting_) utterance.at_ns = std::min(utterance.at_ns, now_ns);
  }
  Wake();
}

std::optional<SpeechTrouble> SpeechDispatcher::Trouble() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return trouble_;
}

void SpeechDispatcher::Wake() {
  if (wake_fd_ >= 0) Signal(wake_fd_);
}

bool SpeechDispatcher::Stopping() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stopping_;
}

// Only the first trouble is kept, and none once the object is stopping, since failures are then
// expected.
void SpeechDispatcher::Fail(std::string reason, std::string note) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_ || trouble_) return;
    trouble_ = SpeechTrouble{std::move(reason), std::move(note)};
    waiting_.clear();
  }
  // Called with the mutex released, so that the callback may call Trouble() without deadlock.
  // Except for a failure in the constructor, it runs on the speech thread.
  if (on_trouble_) on_trouble_();
}

// A sleep that the destructor can cut short; true means stop.
bool SpeechDispatcher::StopWithin(int timeout_ms) const {
  pollfd stop{stop_fd_, POLLIN, 0};
  while (poll(&stop, 1, timeout_ms) < 0 && errno == EINTR) {
  }
  return (stop.revents & POLLIN) != 0;
}

void SpeechDispatcher::Run() {
  std::unique_ptr<SsipConnection> connection = Connect();
  // Null means either a failure already reported or a stop; neither leaves anything to do here.
  if (!connection) return;
  if (Greet(*connection)) {
    while (std::optional<Utterance> utterance = NextDue()) {
      if (!Speak(*connection, *utterance)) break;
    }
  }
  // The game is gone: so are its words, said or waiting. A connection left in the middle of a
  // command is only closed.
  if (connection->Alive()) connection->SendLast("CANCEL self\r\nQUIT\r\n");
}

std::unique_ptr<SsipConnection> SpeechDispatcher::Connect() {
  if (!setup_.address) {
    Fail("no speech: " + setup_.address_error, "no speech: SPEECHD_ADDRESS not understood");
    return nullptr;
  }
  const SpeechAddress& address = *setup_.address;
  std::string error;
  int error_number = 0;
  std::unique_ptr<SsipConnection> connection =
      SsipConnection::Open(address, stop_fd_, error, error_number);
  // A stop also makes the opening fail; that returns null with no trouble reported.
  if (connection || Stopping()) return connection;
  const std::string nothing_there = "nothing listens at " + address.Shown() + " (" + error + ")";
  // ENOENT: no socket file; ECONNREFUSED: a file left behind with no server listening. Other
  // errors do not show that the server is absent, so none is started for them.
  const bool nobody = error_number == ENOENT || error_number == ECONNREFUSED;
  if (nobody && address.is_default) return ConnectAfterStarting(address, nothing_there);
  if (address.is_default) {
    Fail("no speech: " + nothing_there, "no speech: speech-dispatcher did not answer");
  } else {
    Fail("no speech: " + nothing_there + ", which SPEECHD_ADDRESS names",
         "no speech: nothing at SPEECHD_ADDRESS");
  }
  return nullptr;
}

std::unique_ptr<SsipConnection> SpeechDispatcher::ConnectAfterStarting(
    const SpeechAddress& address, const std::string& nothing_there) {
  const std::string& command = setup_.spawn_command;
  const pid_t pid = StartServer(command, address.path);
  if (pid < 0) {
    // Saved at once, before building the strings below can change errno.
    const int fault = errno;
    const bool missing = fault == ENOENT;
    // Appended, not joined: a short text the compiler builds in pieces would leave word halves
    // in the program, which Debian's checks take for misspellings.
    std::string reason = "no speech: " + nothing_there + ", and " + command;
    reason.append(missing ? " is not installed" : " could not be started (");
    if (!missing) reason.append(std::strerror(fault)).append(")");
    Fail(reason, missing ? "no speech: speech-dispatcher is not installed"
                         : "no speech: speech-dispatcher did not start");
    return nullptr;
  }
  // It ends once the server it started listens, or at once when it starts none.
  const int pid_fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  // Waiting on a pidfd lets one poll watch both the child's end and the stop, which waitpid alone
  // cannot do.
  if (pid_fd >= 0) {
    pollfd waits[2] = {{pid_fd, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
    while (poll(waits, 2, -1) < 0 && errno == EINTR) {
    }
    close(pid_fd);
    if (waits[1].revents != 0) return nullptr;
  }
  // Collects the child, so that no zombie stays, and gets the status that tells whether a server
  // was started.
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Fail("no speech: " + nothing_there + ", and " + command + " --spawn ended with " +
             StatusText(status) + " (DisableAutoSpawn in its speechd.conf, or it failed)",
         "no speech: speech-dispatcher did not start");
    return nullptr;
  }
  std::string error;
  int error_number = 0;
  for (int tries = 0; tries < kStartRetries; ++tries) {
    if (std::unique_ptr<SsipConnection> connection =
            SsipConnection::Open(address, stop_fd_, error, error_number)) {
      return connection;
    }
    // The first try comes at once, and the pause follows each failed one.
    if (StopWithin(kStartRetryMs)) return nullptr;
  }
  Fail("no speech: " + command + " was started, but " + nothing_there,
       "no speech: speech-dispatcher did not start");
  return nullptr;
}

bool SpeechDispatcher::Greet(SsipConnection& connection) {
  std::string error;
  for (const std::string& line : {"SET self CLIENT_NAME " + setup_.user + ":zirkopan:announcements",
                                  std::string("SET self PRIORITY message"),
                                  std::string("SET self LANGUAGE ") + kFirstLanguage}) {
    if (!connection.Command(line, error)) {
      // During a stop the command may fail because of the stop itself, so nothing is reported.
      if (!Stopping()) {
        Fail("no speech: speech-dispatcher at " + setup_.address->Shown() + ": " + error,
             "no speech: speech-dispatcher refused");
      }
      return false;
    }
  }
  // Remembered as the server's current language, so that a first utterance in English sends no SET
  // command.
  language_ = kFirstLanguage;
  return true;
}

// A language the server's voices lack is no fault: the words are said in the one before.
bool SpeechDispatcher::Speak(SsipConnection& connection, const Utterance& utterance) {
  std::string error;
  bool said = !utterance.new_screen || connection.Command("CANCEL self", error);
  if (said && !utterance.language.empty() && utterance.language != language_) {
    // Noted before the server answers: a refused language is not asked for again with each
    // utterance, only after a different one has come between.
    language_ = utterance.language;
    // A refusal on a live connection counts as success; only a lost connection ends the speech.
    said = connection.Command("SET self LANGUAGE " + language_, error) || connection.Alive();
  }
  said = said && connection.Speak(utterance.text, error);
  if (!said && !Stopping()) {
    Fail("speech stopped: speech-dispatcher at " + setup_.address->Shown() + ": " + error,
         "speech stopped");
  }
  return said;
}

std::optional<Utterance> SpeechDispatcher::NextDue() {
  for (;;) {
    // With nothing waiting, poll waits without limit until a wake or a stop.
    int timeout_ms = -1;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) return std::nullopt;
      if (!waiting_.empty()) {
        // Only the front is looked at: utterances go out in the order they were queued, and one
        // with an earlier time behind it waits its turn.
        const int64_t wait_ns = waiting_.front().at_ns - SteadyNowNs();
        if (wait_ns <= 0) {
          Utterance due = std::move(waiting_.front());
          waiting_.pop_front();
          return due;
        }
        // Rounded up: a little late costs nothing, early would say it before its time.
        timeout_ms = static_cast<int>(std::min<int64_t>((wait_ns + 999'999) / 1'000'000, 60'000));
      }
    }
    pollfd waits[2] = {{stop_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    while (poll(waits, 2, timeout_ms) < 0 && errno == EINTR) {
    }
    // Drained before the queue is looked at again. Say queues first and signals after, so a wake
    // cleared here has its utterance already in the queue, and a later one ends the next poll.
    if (waits[1].revents & POLLIN) Drain(wake_fd_);
  }
}

}  // namespace pc
