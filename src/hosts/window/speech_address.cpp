// The address of speech-dispatcher: the method, then its parameters after colons; a part left
// out takes its default.
#include "hosts/window/speech_address.h"

#include <sys/un.h>

#include <charconv>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace pc {
namespace {

// Works out where speech-dispatcher listens from values already read out of the environment, so
// SpeechAddressFrom itself makes no system call and does not check that anything is there. It
// splits the named address at its colons and takes one of two ways: a unix socket, whose path is
// named or built from a folder, or an inet socket, whose missing parts keep the struct's defaults.
// Failure comes back as nothing, with the reason in error.
constexpr char kSocketUnderRuntime[] = "/speech-dispatcher/speechd.sock";

// A unix socket's path must fit sockaddr_un, with its closing zero.
constexpr std::size_t kMaxSocketPathChars = sizeof(sockaddr_un::sun_path) - 1;

// The last part keeps its colons once at_most is reached: with 3, "a:b:c:d" gives "a", "b" and
// "c:d". Empty text still gives one empty part, so parts[0] exists for any input. The parts are
// views into text and must not outlive it.
std::vector<std::string_view> SplitAtColons(std::string_view text, std::size_t at_most) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < at_most) {
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) break;
    parts.push_back(text.substr(0, colon));
    text.remove_prefix(colon + 1);
  }
  parts.push_back(text);
  return parts;
}

// A variable set to nothing counts as unset.
bool Given(const char* value) {
  return value != nullptr && *value != '\0';
}

std::optional<std::string> DefaultSocketPath(const SpeechEnvironment& environment) {
  if (Given(environment.runtime_dir)) {
    return std::string(environment.runtime_dir) + kSocketUnderRuntime;
  }
  // Without a runtime folder, the server and its clients fall back to the user's cache folder.
  if (Given(environment.cache_home)) {
    return std::string(environment.cache_home) + kSocketUnderRuntime;
  }
  if (Given(environment.home))
    return std::string(environment.home) + "/.cache" + kSocketUnderRuntime;
  return std::nullopt;
}

bool ParsePort(std::string_view text, int& port) {
  int value = 0;
  auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "6560x" stops before the end, and empty text is a fault of
  // from_chars. port is written only on success.
  if (fault != std::errc() || end != text.data() + text.size() || value < 1 || value > 65535) {
    return false;
  }
  port = value;
  return true;
}

}  // namespace

std::string SpeechAddress::Shown() const {
  if (kind == Kind::kUnixSocket) return "unix_socket:" + path;
  return "inet_socket:" + host + ":" + std::to_string(port);
}

SpeechEnvironment TheSpeechEnvironment() {
  // Filled by position, so the order must stay that of the struct's fields. The pointers belong to
  // the process's environment; changing it can invalidate them.
  return {std::getenv("SPEECHD_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"),
          std::getenv("XDG_CACHE_HOME"),  std::getenv("HOME"),
          std::getenv("SPEECHD_CMD"),     std::getenv("USER")};
}

std::optional<SpeechAddress> SpeechAddressFrom(const SpeechEnvironment& environment,
                                               std::string& error) {
  SpeechAddress address;
  const std::string_view named = Given(environment.speechd_address)
                                     ? std::string_view(environment.speechd_address)
                                     : std::string_view();
  const std::vector<std::string_view> parts = SplitAtColons(named, 3);
  const std::string not_understood =
      "SPEECHD_ADDRESS=" + std::string(named) +
      " is not an address of speech-dispatcher (unix_socket:PATH or inet_socket:HOST:PORT)";
  if (named.empty() || parts[0] == "unix_socket") {
    // A path may hold colons: all after the method is the path.
    const std::string_view path = parts.size() > 1 ? named.substr(parts[0].size() + 1) : "";
    // "unix_socket" and "unix_socket:" name no path, so they mean the default socket just as an
    // unset variable does.
    address.is_default = path.empty();
    if (!path.empty()) {
      address.path = std::string(path);
    } else if (std::optional<std::string> found = DefaultSocketPath(environment)) {
      address.path = *found;
    } else {
      error = "no folder for its socket: neither XDG_RUNTIME_DIR nor HOME is set";
      return std::nullopt;
    }
    // Checked for a named path and a built one alike. On Linux sun_path has 108 bytes, so 107
    // characters pass and 108 are refused.
    if (address.path.size() > kMaxSocketPathChars) {
      error = "the socket path " + address.path + " is longer than a socket's path can be";
      return std::nullopt;
    }
    return address;
  }
  if (parts[0] != "inet_socket") {
    error = not_understood;
    return std::nullopt;
  }
  address.kind = SpeechAddress::Kind::kInetSocket;
  if (parts.size() > 1 && !parts[1].empty()) address.host = std::string(parts[1]);
  // "inet_socket:somehost" has two parts and keeps port 6560; a third part, once there, has to
  // parse.
  if (parts.size() > 2 && !ParsePort(parts[2], address.port)) {
    error = not_understood;
    return std::nullopt;
  }
  return address;
}

}  // namespace pc
