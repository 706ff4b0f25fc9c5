// The window's voice against a real speech-dispatcher of the test's own: what is said, in which
// order and language; a new screen's reading cutting off the old one's; the server started when
// nothing listens at the default socket; and every way of there being no speech, said once.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hosts/common/steady_ns.h"
#include "hosts/window/speech_dispatcher.h"
#include "hosts/window/speech_server.h"
#include "hosts/window/xvfb.h"

namespace {

using namespace window_test;
using namespace std::chrono_literals;

// This has to be a macro: FAIL and GTEST_SKIP return from the function they stand in, and from a
// helper they would leave the calling test running. The break leaves only the do loop, so an
// installed server lets the test go on. In CI a missing server is a failure, so that the tests
// can't drop out unnoticed.
#define SKIP_OR_FAIL_WITHOUT_SPEECH_DISPATCHER()                                              \
  do {                                                                                        \
    if (SpeechDispatcherInstalled()) break;                                                   \
    if (InCi()) FAIL() << "speech-dispatcher is not installed (tools/deps.sh test), CI=true"; \
    GTEST_SKIP() << "speech-dispatcher is not installed";                                     \
  } while (false)

// The trouble the voice tells of, once it does.
class TroubleWatch {
 public:
  // The callback holds a plain pointer to this object, so a TroubleWatch must outlive the voice it
  // is given to. The tests declare it before the voice, or keep it in the fixture.
  std::function<void()> Callback() {
    return [this] {
      std::lock_guard<std::mutex> lock(mutex_);
      ++calls_;
      told_.notify_all();
    };
  }
  // Whether it was told within within.
  bool WaitTold(std::chrono::seconds within = 30s) {
    // The predicate looks at the count, so trouble told before the wait began is seen at once and
    // a spurious wakeup doesn't end the wait.
    std::unique_lock<std::mutex> lock(mutex_);
    return told_.wait_for(lock, within, [this] { return calls_ > 0; });
  }
  int Calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }

 private:
  // Guards calls_, which the callback may raise on another thread while the test reads it.
  std::mutex mutex_;
  std::condition_variable told_;
  int calls_ = 0;
};

pc::SpeechSetup SetupFor(pc::SpeechEnvironment environment) {
  return pc::SpeechSetupFrom(environment);
}

// The utterance is due at once. By default it names no language and starts no new screen, so it
// queues behind what is being said.
pc::Utterance Now(std::string text, std::string language = "", bool new_screen = false) {
  return {pc::SteadyNowNs(), std::move(text), std::move(language), new_screen};
}

class SpeechDispatcherVoice : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip or failure here returns from SetUp, and GoogleTest then doesn't run the test's body.
    // The fixture's server is already constructed by now; its constructor returns early when
    // speech-dispatcher is not installed, which is why ready() is asserted only after this.
    SKIP_OR_FAIL_WITHOUT_SPEECH_DISPATCHER();
    ASSERT_TRUE(server_.ready()) << "the test's speech-dispatcher did not start";
  }
  std::unique_ptr<pc::SpeechDispatcher> Voice() {
    // The environment is given a pointer into address_, a fixture member, so it stays valid for as
    // long as a test's voice lives.
    return std::make_unique<pc::SpeechDispatcher>(
        SetupFor({.speechd_address = address_.c_str(), .user = "player"}), trouble_.Callback());
  }

  SpeechServer server_;
  // Must stay below server_: members are initialised in order of declaration, and this one calls
  // server_.Address().
  std::string address_ = server_.Address();
  TroubleWatch trouble_;
};

TEST_F(SpeechDispatcherVoice, SaysEachInOrderInItsLanguage) {
  std::unique_ptr<pc::SpeechDispatcher> voice = Voice();
  voice->Say(Now("Do You Want COLOR ? [ Y / N ]", "en", true));
  voice->Say(Now("pilih satu huruf", "id"));
  voice->Say(Now("C tried. 55 points", ""));  // in the language before
  voice->Say(Now(".5 points \xE2\x86\x93", "en"));
  // The third line was sent without a language and is expected as id, carried over from the
  // second. The last must arrive with a single leading dot, although a dot at the start of a line
  // is doubled on its way to the server.
  const std::vector<Said> expected = {{"en", "Do You Want COLOR ? [ Y / N ]"},
                                      {"id", "pilih satu huruf"},
                                      {"id", "C tried. 55 points"},
                                      {"en", ".5 points \xE2\x86\x93"}};
  EXPECT_EQ(server_.WaitForSaid(expected.size()), expected);
  EXPECT_EQ(trouble_.Calls(), 0);
  EXPECT_FALSE(voice->Trouble().has_value());
}

// The recorder holds on to the first message as a voice still saying it would: what comes of the
// same screen waits behind it, a new screen's reading stops it and takes the place of what waits,
// on the server and in the voice alike.
TEST_F(SpeechDispatcherVoice, ANewScreenCutsOffWhatIsSaidAndWhatWaits) {
  std::unique_ptr<pc::SpeechDispatcher> voice = Voice();
  // Set before anything is said, because the recorder looks for the hold file right after writing
  // its line; set later, the first message could already have ended.
  server_.Hold();
  voice->Say(Now("Do You Want SOUND ? [ Y / N ]", "en", true));
  // Waits until the first message is being said, so that the next ones really arrive behind it.
  ASSERT_EQ(server_.WaitForSaid(1).size(), 1u);
  voice->Say(Now("a word of the same screen"));
  pc::Utterance later = Now("a word not yet due");
  // Due an hour from now, so it is still waiting in the voice when the new screen comes, while the
  // word before it has been due at once.
  later.at_ns += std::chrono::nanoseconds(1h).count();
  voice->Say(later);
  voice->Say(Now("* Type ESC to QUIT", "en", true));
  // The hold is still in place here, so a second line can appear only if the first message was cut
  // off; had it merely been waited for, this would time out with one line.
  ASSERT_EQ(server_.WaitForSaid(2).size(), 2u);
  server_.Release();
  // Belongs to the same screen as the message before it, so it must follow that one without
  // cutting it off. The list below then has three entries, with neither of the two waiting words
  // in it.
  voice->Say(Now("press any key..."));
  const std::vector<Said> expected = {{"en", "Do You Want SOUND ? [ Y / N ]"},
                                      {"en", "* Type ESC to QUIT"},
                                      {"en", "press any key..."}};
  EXPECT_EQ(server_.WaitForSaid(3), expected);
  EXPECT_EQ(trouble_.Calls(), 0);
}

TEST_F(SpeechDispatcherVoice, AServerGoneMidwayIsToldOnceAndNothingMoreIsSaid) {
  std::unique_ptr<pc::SpeechDispatcher> voice = Voice();
  voice->Say(Now("pick a letter", "en", true));
  ASSERT_EQ(server_.WaitForSaid(1).size(), 1u);
  // Returns only after the server was told to end and waited for, so the next utterance meets a
  // server that is gone.
  server_.Stop();
  voice->Say(Now("E tried. 50 points"));
  ASSERT_TRUE(trouble_.WaitTold());
  // Spoken after the trouble was told: it must neither be said nor bring a second call.
  voice->Say(Now("C tried. 45 points"));
  const std::optional<pc::SpeechTrouble> trouble = voice->Trouble();
  ASSERT_TRUE(trouble.has_value());
  EXPECT_NE(trouble->reason.find("speech stopped: speech-dispatcher at " + address_),
            std::string::npos)
      << trouble->reason;
  EXPECT_EQ(trouble->note, "speech stopped");
  // Destroying the voice first means that a call made while it shuts down would be counted as
  // well.
  voice.reset();
  EXPECT_EQ(trouble_.Calls(), 1);
}

// Where nothing listens at the default socket, the voice starts the server as speech-dispatcher's
// own clients do, through SPEECHD_CMD.
TEST(SpeechDispatcherStarted, WhereNothingListensAtTheDefaultSocket) {
  SKIP_OR_FAIL_WITHOUT_SPEECH_DISPATCHER();
  // With false no server runs; only the folder, the configuration and the command to start one are
  // made. The server that the voice starts is ended in this object's destructor, through the pid
  // file the command names.
  SpeechServer server(false);
  // Kept in named strings because the environment receives their c_str(), which must stay valid
  // while the voice is set up.
  const std::string runtime = server.RuntimeFolder(), command = server.SpawnCommand();
  TroubleWatch trouble;
  {
    pc::SpeechDispatcher voice(
        SetupFor({.runtime_dir = runtime.c_str(), .spawn_command = command.c_str()}),
        trouble.Callback());
    voice.Say(Now("press any key...", "en", true));
    EXPECT_EQ(server.WaitForSaid(1), (std::vector<Said>{{"en", "press any key..."}}));
  }
  EXPECT_EQ(trouble.Calls(), 0);
}

// A server that takes the connection and then says nothing: the voice still stops at once.
TEST(SpeechDispatcherSilent, StopsAtOnceWhileTheServerNeverAnswers) {
  test::TempDir folder;
  const std::string path = folder.path() + "/silent.sock";
  // This socket listens but nothing ever calls accept. The kernel still completes a client's
  // connect from the backlog, so the voice gets its connection and then waits for a reply that
  // never comes.
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  // Copying at most one byte less than the field's size keeps the last zero from the
  // initialisation above, so the path stays terminated.
  std::strncpy(where.sun_path, path.c_str(), sizeof where.sun_path - 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  const std::string address = "unix_socket:" + path;
  TroubleWatch trouble;
  {
    // The voice is destroyed at the end of this block while the server still owes it an answer; a
    // destructor that waited for one would hang the test.
    pc::SpeechDispatcher voice(SetupFor({.speechd_address = address.c_str()}), trouble.Callback());
    voice.Say(Now("pick a letter", "en", true));
  }
  EXPECT_EQ(trouble.Calls(), 0) << "stopping is no trouble";
  close(listener);
}

// One way of having no speech. The environment is a function because the temporary folder exists
// only once the test runs, long after the cases were listed. reason holds fragments, since the
// folder's path falls in the middle of the line, while note is compared whole.
struct NoSpeechCase {
  const char* name;
  // The environment, given a folder where nothing listens and a server to hang up.
  std::function<pc::SpeechEnvironment(const std::string& folder, const std::string& hangs_up)>
      environment;
  std::vector<std::string> reason;  // parts of the line for standard error
  const char* note;
};

void PrintTo(const NoSpeechCase& c, std::ostream* out) {
  *out << c.name;
}

class NoSpeech : public ::testing::TestWithParam<NoSpeechCase> {};

// A server that takes each connection and hangs up at once.
class HangingUpServer {
 public:
  explicit HangingUpServer(const std::string& path) : path_(path) {
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    std::strncpy(where.sun_path, path.c_str(), sizeof where.sun_path - 1);
    // If the socket can't be set up, no thread is started; the destructor allows for that by
    // checking joinable().
    if (bind(listener_, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 ||
        listen(listener_, 4) != 0) {
      return;
    }
    thread_ = std::thread([this] {
      for (;;) {
        // Blocks until a client connects or the destructor shuts the listener down, which makes it
        // return an error and ends the loop.
        const int fd = accept(listener_, nullptr, nullptr);
        if (fd < 0 || done_) break;
        close(fd);
      }
    });
  }
  // The order matters: done_ is set first so that a connection accepted just then also ends the
  // loop, shutdown wakes a blocked accept, and the listener is closed only after the join, so the
  // thread can't use a descriptor number that has been closed and handed out again.
  ~HangingUpServer() {
    done_ = true;
    shutdown(listener_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    close(listener_);
  }

 private:
  std::string path_;
  int listener_ = -1;
  // Written by the destructor and read by the accepting thread, hence atomic.
  std::atomic<bool> done_ = false;
  std::thread thread_;
};

TEST_P(NoSpeech, IsToldOnceWithWhatIsMissing) {
  const NoSpeechCase& c = GetParam();
  test::TempDir folder;
  const std::string hangs_up = folder.path() + "/hangs-up.sock";
  // Runs for every case, though only the one that names its socket connects to it.
  HangingUpServer server(hangs_up);
  TroubleWatch trouble;
  // Declared outside the block so that the trouble, copied while the voice is alive, can be
  // checked after it is gone.
  std::optional<pc::SpeechTrouble> told;
  {
    pc::SpeechDispatcher voice(SetupFor(c.environment(folder.path(), hangs_up)),
                               trouble.Callback());
    // Nothing has been said yet: the voice must find out and tell by itself. The utterance after
    // this checks that speaking later doesn't tell it again.
    ASSERT_TRUE(trouble.WaitTold());
    voice.Say(Now("pick a letter", "en", true));
    told = voice.Trouble();
  }
  EXPECT_EQ(trouble.Calls(), 1);
  ASSERT_TRUE(told.has_value());
  for (const std::string& part : c.reason) {
    EXPECT_NE(told->reason.find(part), std::string::npos) << told->reason;
  }
  EXPECT_EQ(told->note, c.note);
}

// The strings the environments point to live as long as the test program.
const char* Kept(std::string text) {
  // Each string has its own allocation, so when the vector grows only the pointers move. In a
  // plain vector of strings, a short text is stored inside the string object and its c_str() would
  // be left dangling.
  static std::vector<std::unique_ptr<std::string>> kept;
  return kept.emplace_back(std::make_unique<std::string>(std::move(text)))->c_str();
}

// The rows that name an address expect it to be blamed. NotInstalled and ItsStartRefused name
// none, so the default socket is tried and then the start command: the first points at a file that
// isn't in the folder, the second at false, which runs and ends with status 1. That is how not
// installed and did not start are told apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoSpeech,
    ::testing::Values(
        NoSpeechCase{"NothingAtTheSocketNamed",
                     [](const std::string& folder, const std::string&) {
                       return pc::SpeechEnvironment{
                           .speechd_address = Kept("unix_socket:" + folder + "/none.sock")};
                     },
                     {"no speech: nothing listens at unix_socket:", "/none.sock",
                      "which SPEECHD_ADDRESS names"},
                     "no speech: nothing at SPEECHD_ADDRESS"},
        NoSpeechCase{"NothingAtThePortNamed",
                     [](const std::string&, const std::string&) {
                       return pc::SpeechEnvironment{.speechd_address = "inet_socket:127.0.0.1:1"};
                     },
                     {"no speech: nothing listens at inet_socket:127.0.0.1:1"},
                     "no speech: nothing at SPEECHD_ADDRESS"},
        NoSpeechCase{
            "NotInstalled",
            [](const std::string& folder, const std::string&) {
              return pc::SpeechEnvironment{.runtime_dir = Kept(folder),
                                           .spawn_command = Kept(folder + "/speech-dispatcher")};
            },
            {"no speech: nothing listens at unix_socket:", "/speech-dispatcher/speechd.sock",
             "speech-dispatcher is not installed"},
            "no speech: speech-dispatcher is not installed"},
        NoSpeechCase{"ItsStartRefused",
                     [](const std::string& folder, const std::string&) {
                       return pc::SpeechEnvironment{.runtime_dir = Kept(folder),
                                                    .spawn_command = "false"};
                     },
                     {"false --spawn ended with exit status 1"},
                     "no speech: speech-dispatcher did not start"},
        NoSpeechCase{"AnAddressNotUnderstood",
                     [](const std::string&, const std::string&) {
                       return pc::SpeechEnvironment{.speechd_address = "speechd:1"};
                     },
                     {"no speech: SPEECHD_ADDRESS=speechd:1 is not an address"},
                     "no speech: SPEECHD_ADDRESS not understood"},
        NoSpeechCase{"AServerThatHangsUp",
                     [](const std::string&, const std::string& hangs_up) {
                       return pc::SpeechEnvironment{.speechd_address =
                                                        Kept("unix_socket:" + hangs_up)};
                     },
                     {"no speech: speech-dispatcher at unix_socket:", "/hangs-up.sock: "},
                     "no speech: speech-dispatcher refused"}));

}  // namespace
