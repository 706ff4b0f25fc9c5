// SSIP over a unix or an inet socket, written and read through poll with the stop descriptor
// beside the socket.
#include "hosts/window/ssip_connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pc {
namespace {

// A reply line longer than this is no SSIP: the connection is given up rather than grown.
constexpr std::size_t kMaxReplyLineBytes = 4096;

std::string ErrorText(int error_number) {
  return std::strerror(error_number);
}

// A non-blocking socket connected, or connecting, to the address's first usable form.
int StartConnecting(const SpeechAddress& address, std::string& error, int& error_number) {
  if (address.kind == SpeechAddress::Kind::kUnixSocket) {
    sockaddr_un where{};
    // The terminating null must fit too, since the copy below takes size() + 1 bytes: with a
    // sun_path of 108 bytes, as on Linux, a path of 107 passes and one of 108 is refused.
    if (address.path.size() >= sizeof where.sun_path) {
      error_number = ENAMETOOLONG;
      error = ErrorText(ENAMETOOLONG);
      return -1;
    }
    where.sun_family = AF_UNIX;
    std::memcpy(where.sun_path, address.path.c_str(), address.path.size() + 1);
    // A unix socket connects at once, or fails at once (EAGAIN: a server too busy to take it).
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0) return fd;
    // Taken before close, which may set errno itself.
    error_number = errno;
    error = ErrorText(errno);
    if (fd >= 0) close(fd);
    return -1;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Without a socket type, getaddrinfo would list the same address once for each type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(address.port);
  if (int code = getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found); code != 0) {
    // getaddrinfo has error codes of its own, not errno values; this one stands in for them and
    // stays distinct from ENOENT and ECONNREFUSED, which mean that nothing listens.
    error_number = EHOSTUNREACH;
    error = gai_strerror(code);
    return -1;
  }
  int fd = -1;
  for (addrinfo* each = found; each != nullptr && fd < 0; each = each->ai_next) {
    fd = socket(each->ai_family, each->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                each->ai_protocol);
    if (fd < 0) continue;
    // The first address whose connection is made or under way is kept. The next is tried only
    // after a failure at once; a later failure shows in Open, through SO_ERROR.
    if (connect(fd, each->ai_addr, each->ai_addrlen) == 0 || errno == EINPROGRESS) break;
    error_number = errno;
    error = ErrorText(errno);
    close(fd);
    fd = -1;
  }
  freeaddrinfo(found);
  return fd;
}

}  // namespace

// Control characters become spaces, the ends are trimmed and a leading dot is doubled: " .a\nb "
// gives "..a b", then the line end and the lone dot.
std::string SpeakLines(std::string_view text) {
  std::string line;
  for (char c : text) {
    // Where char is signed, the bytes of a UTF-8 sequence are negative and would pass for control
    // characters; as unsigned they are 0x80 or more and are kept.
    const unsigned char byte = static_cast<unsigned char>(c);
    line += byte < 0x20 || byte == 0x7F ? ' ' : c;
  }
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  line.erase(0, first);
  line.erase(line.find_last_not_of(' ') + 1);
  // Only the front needs this: no line break is left in the text, so no other dot can begin a
  // line.
  if (line.front() == '.') line.insert(0, 1, '.');
  return line + "\r\n.\r\n";
}

// Other characters are dropped, not replaced: "a.b c" gives "abc". The result is never empty.
std::string ClientNamePart(std::string_view name) {
  std::string part;
  for (char c : name) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (allowed) part += c;
  }
  return part.empty() ? "unknown" : part;
}

std::unique_ptr<SsipConnection> SsipConnection::Open(const SpeechAddress& address, int stop_fd,
                                                     std::string& error, int& error_number) {
  error_number = 0;
  const int fd = StartConnecting(address, error, error_number);
  if (fd < 0) return nullptr;
  // From here the connection owns fd, so every early return below closes it.
  std::unique_ptr<SsipConnection> connection(new SsipConnection(fd, stop_fd));
  // A connection still being made is made once the socket can be written; SO_ERROR says how.
  if (!connection->WaitFor(POLLOUT, error)) return nullptr;
  int fault = 0;
  socklen_t size = sizeof fault;
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &fault, &size) != 0) fault = errno;
  if (fault != 0) {
    error_number = fault;
    error = ErrorText(fault);
    return nullptr;
  }
  return connection;
}

SsipConnection::~SsipConnection() {
  close(fd_);
}

bool SsipConnection::WaitFor(short events, std::string& error) {
  for (;;) {
    pollfd fds[2] = {{fd_, events, 0}, {stop_fd_, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      error = ErrorText(errno);
      broken_ = true;
      return false;
    }
    // Looked at before the socket, so the stop wins when both are ready.
    if (fds[1].revents != 0) {
      error = "stopped";
      broken_ = true;
      return false;
    }
    // A hang-up or an error counts as ready: the send or recv that follows then reports it, where
    // polling again would return at once, over and over.
    if (fds[0].revents & (events | POLLHUP | POLLERR)) return true;
  }
}

bool SsipConnection::Send(std::string_view bytes, std::string& error) {
  while (!bytes.empty()) {
    // The socket may take only part of the bytes; the rest goes round again. Without MSG_NOSIGNAL,
    // a server that has gone away would raise SIGPIPE, which by default ends the process.
    const ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(sent));
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFor(POLLOUT, error)) return false;
      continue;
    }
    error = "the connection was lost (" + ErrorText(errno) + ")";
    broken_ = true;
    return false;
  }
  return true;
}

bool SsipConnection::ReadLine(std::string& line, std::string& error) {
  for (;;) {
    // Searched before waiting, as one recv may bring several lines: after "200-a\r\n200 b\r\n" the
    // second is already here, and poll might never wake for it.
    const std::size_t end = received_.find("\r\n");
    if (end != std::string::npos) {
      line = received_.substr(0, end);
      received_.erase(0, end + 2);
      return true;
    }
    // Checked only while no line end is found, so received_ holds at most 4096 + 1024 bytes.
    if (received_.size() > kMaxReplyLineBytes) {
      error = "it answered a line longer than SSIP's";
      broken_ = true;
      return false;
    }
    if (!WaitFor(POLLIN, error)) return false;
    char buffer[1024];
    const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
    if (got > 0) {
      received_.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0) {
      error = "it closed the connection";
      broken_ = true;
      return false;
    } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
      error = "the connection was lost (" + ErrorText(errno) + ")";
      broken_ = true;
      return false;
    }
  }
}

// The reply's lines are "CCC-text" but for the last, "CCC text". Event notifications (7xx) come
// only when asked for, and nothing here asks.
bool SsipConnection::ReadReply(std::string& last_line, std::string& error) {
  for (;;) {
    std::string line;
    if (!ReadLine(line, error)) return false;
    // Whoever gets a reply may therefore look at its first character unchecked.
    if (line.size() < 3) {
      error = "it answered \"" + line + "\", which is no SSIP";
      broken_ = true;
      return false;
    }
    // A bare code also ends the reply, and testing the size first keeps line[3] in range.
    if (line.size() == 3 || line[3] == ' ') {
      last_line = line;
      return true;
    }
  }
}

bool SsipConnection::Command(std::string_view line, std::string& error) {
  std::string reply;
  if (!Send(std::string(line) + "\r\n", error) || !ReadReply(reply, error)) return false;
  if (reply[0] == '2') return true;
  error = "it answered \"" + reply + "\" to " + std::string(line);
  // A refusal leaves broken_ unset: its reply was read whole, so the next command starts in step.
  return false;
}

bool SsipConnection::Speak(std::string_view text, std::string& error) {
  const std::string lines = SpeakLines(text);
  if (lines.empty()) return true;
  std::string reply;
  // The text waits for the server's consent; sent after a refusal, it would be read as commands.
  if (!Send("SPEAK\r\n", error) || !ReadReply(reply, error)) return false;
  if (reply[0] != '2') {
    error = "it answered \"" + reply + "\" to SPEAK";
    return false;
  }
  if (!Send(lines, error) || !ReadReply(reply, error)) return false;
  if (reply[0] == '2') return true;
  error = "it answered \"" + reply + "\" to a message";
  return false;
}

// Replies stay unread, so a Command after this would take an old one for its own.
void SsipConnection::SendLast(std::string_view lines) {
  while (!lines.empty()) {
    const ssize_t sent = send(fd_, lines.data(), lines.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return;
    lines.remove_prefix(static_cast<std::size_t>(sent));
  }
}

}  // namespace pc
