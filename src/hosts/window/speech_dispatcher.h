// The voice of speech-dispatcher, spoken to in a thread of its own: nothing its server does
// (starting up, answering slowly, going away) holds up the one who speaks. Each thing to say
// waits for its time; what a new screen brings cuts off what is still said of the screen before.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "hosts/window/speech_address.h"

namespace pc {

class SsipConnection;

// Where the voice is and how it is started, as the environment tells.
struct SpeechSetup {
  std::optional<SpeechAddress> address;  // nothing: address_error says why
  std::string address_error;
  std::string spawn_command = "speech-dispatcher";
  std::string user = "unknown";
};
SpeechSetup SpeechSetupFrom(const SpeechEnvironment& environment);

struct Utterance {
  int64_t at_ns = 0;  // when it is said, on the steady clock
  std::string text;
  std::string language;     // a BCP 47 tag; empty: as the last one
  bool new_screen = false;  // what is being said and what waits are of a screen gone
};

// Why there is no speech: a line for standard error, and a short note for the window's title.
struct SpeechTrouble {
  std::string reason;
  std::string note;
};

class SpeechDispatcher {
 public:
  // Connects in the thread, starting the server where nothing listens at the default socket, as
  // speech-dispatcher's own clients do. on_trouble is called from that thread, once, when there
  // is no speech to be had or it stops; Trouble then says why.
  SpeechDispatcher(SpeechSetup setup, std::function<void()> on_trouble);
  // Stops at once: what is still being said is cut off, and the thread joined.
  ~SpeechDispatcher();
  SpeechDispatcher(const SpeechDispatcher&) = delete;
  SpeechDispatcher& operator=(const SpeechDispatcher&) = delete;

  // Never waits for the server. Utterances come in the order of their times.
  void Say(Utterance utterance);
  // What still waits for its time is said now.
  void SayWaitingNow();
  std::optional<SpeechTrouble> Trouble() const;

 private:
  void Run();
  std::unique_ptr<SsipConnection> Connect();
  std::unique_ptr<SsipConnection> ConnectAfterStarting(const SpeechAddress& address,
                                                       const std::string& nothing_there);
  bool Greet(SsipConnection& connection);
  bool Speak(SsipConnection& connection, const Utterance& utterance);
  // The next utterance once its time has come; nothing once stopped.
  std::optional<Utterance> NextDue();
  // Sleeps up to timeout_ms (-1: for ever) or until the stop; true at the stop.
  bool StopWithin(int timeout_ms) const;
  bool Stopping() const;
  void Fail(std::string reason, std::string note);
  void Wake();

  const SpeechSetup setup_;
  const std::function<void()> on_trouble_;
  int stop_fd_ = -1;  // readable once stopping: ends every wait of the thread
  int wake_fd_ = -1;  // readable when something new is to be said
  mutable std::mutex mutex_;
  std::deque<Utterance> waiting_;
  bool stopping_ = false;
  std::optional<SpeechTrouble> trouble_;
  std::string language_;  // as the server was last told; the thread's own
  std::thread thread_;
};

}  // namespace pc
