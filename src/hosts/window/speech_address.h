// Where speech-dispatcher listens, found as its clients find it: SPEECHD_ADDRESS when set
// (unix_socket:PATH or inet_socket:HOST:PORT), else its socket in the user's runtime folder.
#pragma once

#include <optional>
#include <string>

namespace pc {

struct SpeechAddress {
  enum class Kind { kUnixSocket, kInetSocket };
  Kind kind = Kind::kUnixSocket;
  std::string path;                // a unix socket's
  std::string host = "127.0.0.1";  // an inet socket's
  int port = 6560;
  // The default socket, SPEECHD_ADDRESS naming none: when nothing listens there, the server is
  // started for it, as its own clients do. A socket or a port the player named is theirs to
  // start.
  bool is_default = false;

  // As SPEECHD_ADDRESS writes it, for messages.
  std::string Shown() const;
  bool operator==(const SpeechAddress&) const = default;
};

// The environment's values, each null when unset.
struct SpeechEnvironment {
  const char* speechd_address = nullptr;  // SPEECHD_ADDRESS
  const char* runtime_dir = nullptr;      // XDG_RUNTIME_DIR
  const char* cache_home = nullptr;       // XDG_CACHE_HOME, where the runtime folder is missing
  const char* home = nullptr;             // HOME, for ~/.cache
  const char* spawn_command = nullptr;    // SPEECHD_CMD: the server to start, else from PATH
  const char* user = nullptr;             // USER, for the name the server knows its client by
};

// The process's own environment.
SpeechEnvironment TheSpeechEnvironment();

// The address, or nothing with error saying why (an address not understood, no folder to find
// the socket in).
std::optional<SpeechAddress> SpeechAddressFrom(const SpeechEnvironment& environment,
                                               std::string& error);

}  // namespace pc
