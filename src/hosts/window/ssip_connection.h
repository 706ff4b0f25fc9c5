// One connection to speech-dispatcher in its text protocol, SSIP: a command a line, each answered
// by lines whose three-digit code tells success (2xx) or why not. Every wait also ends when the
// owner's stop descriptor becomes readable, so a stuck server never holds up its owner.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "hosts/window/speech_address.h"

namespace pc {

// The lines SPEAK sends for text: one line, whatever line ends or control characters it held,
// a leading dot doubled, then the lone dot that ends the message. Empty for text of no words.
std::string SpeakLines(std::string_view text);

// The user part of a client's name: letters, digits, dashes and underscores only.
std::string ClientNamePart(std::string_view name);

class SsipConnection {
 public:
  // Connects; nothing, with error and error_number (errno: ENOENT or ECONNREFUSED when nothing
  // listens there), when it cannot. A wait for the connection ends too at stop_fd.
  static std::unique_ptr<SsipConnection> Open(const SpeechAddress& address, int stop_fd,
                                              std::string& error, int& error_number);
  ~SsipConnection();
  SsipConnection(const SsipConnection&) = delete;
  SsipConnection& operator=(const SsipConnection&) = delete;

  // Sends one command line and reads its reply: true when the server did it. Otherwise error says
  // what it answered, or that it went away, or that the stop came.
  bool Command(std::string_view line, std::string& error);
  // SPEAK with the text: true once the server has queued the message.
  bool Speak(std::string_view text, std::string& error);
  // False once the connection is lost or the stop came; a command refused leaves it alive.
  bool Alive() const { return !broken_; }
  // Sends the lines without waiting for room or for replies, for the last words on the way out.
  void SendLast(std::string_view lines);

 private:
  SsipConnection(int socket_fd, int stop_fd) : fd_(socket_fd), stop_fd_(stop_fd) {}
  bool Send(std::string_view bytes, std::string& error);
  // The reply's last line; false when it could not be read whole.
  bool ReadReply(std::string& last_line, std::string& error);
  bool ReadLine(std::string& line, std::string& error);
  // Waits until the socket is ready for events; false at the stop or on a fault.
  bool WaitFor(short events, std::string& error);

  int fd_;
  int stop_fd_;
  std::string received_;  // bytes read past the last whole line
  bool broken_ = false;
};

}  // namespace pc
