// A speech-dispatcher of the test's own, as Debian installs it: its runtime folder, its
// configuration and its log in a temporary folder, and for its one voice a recorder that writes
// each message it is given to say, with its language, as a line of a file. No sound is made.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace window_test {

struct Said {
  std::string language;
  std::string text;
  bool operator==(const Said&) const = default;
};

void PrintTo(const Said& said, std::ostream* out);

// True when speech-dispatcher is installed.
bool SpeechDispatcherInstalled();

class SpeechServer {
 public:
  // With started, the server runs and listens once the constructor returns (ready() says so);
  // without, only its folder, configuration and SpawnCommand are made, for a client to start it.
  explicit SpeechServer(bool started = true);
  ~SpeechServer();
  SpeechServer(const SpeechServer&) = delete;
  SpeechServer& operator=(const SpeechServer&) = delete;

  bool ready() const { return pid_ > 0; }
  // For SPEECHD_ADDRESS.
  std::string Address() const { return "unix_socket:" + SocketPath(); }
  std::string SocketPath() const;
  // A runtime folder for XDG_RUNTIME_DIR, whose default socket has nothing yet.
  std::string RuntimeFolder() const;
  // For SPEECHD_CMD: a command that starts this server's kind (this configuration, this log) with
  // the options a client gives it, as speech-dispatcher would be started by its clients.
  std::string SpawnCommand() const;

  // What the recorder was given so far, in order.
  std::vector<Said> SaidSoFar() const;
  // Waits until at least count messages were said, or within has passed; what was said.
  std::vector<Said> WaitForSaid(std::size_t count,
                                std::chrono::seconds within = std::chrono::seconds{30}) const;
  // While held, the recorder writes a message it is given and then goes on saying it until
  // Release: what comes meanwhile waits behind it.
  void Hold() const;
  void Release() const;
  // The server goes away, as one that crashed or was stopped.
  void Stop();

 private:
  test::TempDir folder_;
  pid_t pid_ = 0;
};

}  // namespace window_test
