// Where the window looks for speech-dispatcher, as its own clients look (SPEECHD_ADDRESS, else the
// socket in the runtime folder, else in the cache folder), and the lines a message is sent as.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "hosts/window/speech_address.h"
#include "hosts/window/ssip_connection.h"

namespace {

using pc::SpeechAddress;
using Kind = pc::SpeechAddress::Kind;

// A row for one parameterised run: the environment goes in, and either the address or the
// refusal's words must come out. The test reads error only when address is empty, so a row that
// expects an address can leave it out.
struct AddressCase {
  const char* name;
  pc::SpeechEnvironment environment;
  std::optional<SpeechAddress> address;  // nothing: refused
  // The empty default is found in every string, so a refusal row that left it out would check only
  // that no address came back.
  const char* error = "";                // a part of the refusal's words
};

// GoogleTest finds this by the argument's type and prints the case's name in a failure instead of
// the struct's raw bytes.
void PrintTo(const AddressCase& c, std::ostream* out) {
  *out << c.name;
}

class SpeechAddressFrom : public ::testing::TestWithParam<AddressCase> {};

TEST_P(SpeechAddressFrom, TheEnvironment) {
  const AddressCase& c = GetParam();
  std::string error;
  // The whole SpeechAddress is compared, so the fields a kind of socket has no use for must match
  // too. That is why the two helpers below fill in every field.
  EXPECT_EQ(pc::SpeechAddressFrom(c.environment, error), c.address);
  if (!c.address) {
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

SpeechAddress Unix(std::string path, bool is_default) {
  return {Kind::kUnixSocket, std::move(path), "127.0.0.1", 6560, is_default};
}

// The path is empty and is_default false, even where the variable holds only the method and both
// host and port are filled in.
SpeechAddress Inet(std::string host, int port) {
  return {Kind::kInetSocket, "", std::move(host), port, false};
}

// The path after the method is 5 + 110 = 115 characters, while Linux gives a Unix socket's path
// 108 bytes. The string stands at namespace scope because the case below is handed its c_str().
const std::string kLongAddress = "unix_socket:/tmp/" + std::string(110, 'a');

// The folder rows set the lower choices as well, so they show which one wins: with all three set
// the runtime folder is taken, and an empty runtime_dir counts as none. 65536 is one above the
// highest port, and 66x starts with digits but must be refused whole. A colon inside a socket's
// path belongs to the path.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeechAddressFrom,
    ::testing::Values(
        AddressCase{"TheRuntimeFolder",
                    {.runtime_dir = "/run/user/7", .cache_home = "/c", .home = "/h"},
                    Unix("/run/user/7/speech-dispatcher/speechd.sock", true)},
        AddressCase{"TheCacheFolderWithoutARuntimeFolder",
                    {.runtime_dir = "", .cache_home = "/c", .home = "/h"},
                    Unix("/c/speech-dispatcher/speechd.sock", true)},
        AddressCase{"TheHomesCacheWithoutEither",
                    {.home = "/h"},
                    Unix("/h/.cache/speech-dispatcher/speechd.sock", true)},
        AddressCase{"NoFolderAtAll", {}, std::nullopt, "neither XDG_RUNTIME_DIR nor HOME"},
        AddressCase{"ASocketNamed",
                    {.speechd_address = "unix_socket:/tmp/a:b.sock", .runtime_dir = "/run/user/7"},
                    Unix("/tmp/a:b.sock", false)},
        AddressCase{"TheMethodAloneIsTheDefaultSocket",
                    {.speechd_address = "unix_socket", .runtime_dir = "/run/user/7"},
                    Unix("/run/user/7/speech-dispatcher/speechd.sock", true)},
        AddressCase{
            "AnInetSocketByDefault", {.speechd_address = "inet_socket"}, Inet("127.0.0.1", 6560)},
        AddressCase{"AnInetSocketsHost",
                    {.speechd_address = "inet_socket:localhost"},
                    Inet("localhost", 6560)},
        AddressCase{"AnInetSocketsHostAndPort",
                    {.speechd_address = "inet_socket:localhost:6563"},
                    Inet("localhost", 6563)},
        AddressCase{"APortOutOfRange",
                    {.speechd_address = "inet_socket:localhost:65536"},
                    std::nullopt,
                    "SPEECHD_ADDRESS=inet_socket:localhost:65536 is not an address"},
        AddressCase{"APortThatIsNoNumber",
                    {.speechd_address = "inet_socket:localhost:66x"},
                    std::nullopt,
                    "is not an address"},
        AddressCase{"AnotherMethod",
                    {.speechd_address = "tcp:localhost", .runtime_dir = "/run/user/7"},
                    std::nullopt,
                    "(unix_socket:PATH or inet_socket:HOST:PORT)"},
        AddressCase{"ASocketPathTooLong",
                    {.speechd_address = kLongAddress.c_str()},
                    std::nullopt,
                    "longer than a socket's path can be"}));

// The message's text stays one line whatever it holds, so that nothing in it is read as the end
// of the message or as a command.
TEST(SpeakLines, OneLineEndedByTheLoneDot) {
  // Each control character becomes a space of its own, so the \r\n pairs in the third text leave
  // two spaces on either side of the dot. A dot at the start is doubled, spaces at the ends go,
  // and bytes above 0x7F pass unchanged. Text with nothing left gives no lines at all, not even
  // the closing dot.
  struct Case {
    std::string text, lines;
  } cases[] = {
      {"pick a letter", "pick a letter\r\n.\r\n"},
      {".5 points", "..5 points\r\n.\r\n"},
      {"one\r\n.\r\nQUIT", "one  .  QUIT\r\n.\r\n"},
      {"tab\there\x7F", "tab here\r\n.\r\n"},
      {"  spaced  ", "spaced\r\n.\r\n"},
      {"WATCH CAREFULLY \xE2\x86\x93", "WATCH CAREFULLY \xE2\x86\x93\r\n.\r\n"},
      {" \r\n ", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(pc::SpeakLines(c.text), c.lines) << c.text;
}

// Characters that may not stand in the name are dropped, not replaced: a:b c with its line end
// becomes abc. Where nothing remains, unknown takes its place, so the part is not empty.
TEST(ClientNamePart, KeepsWhatAClientNameMayHold) {
  EXPECT_EQ(pc::ClientNamePart("ana-maria_2"), "ana-maria_2");
  EXPECT_EQ(pc::ClientNamePart("a:b c\r\n"), "abc");
  EXPECT_EQ(pc::ClientNamePart(":::"), "unknown");
}

}  // namespace
