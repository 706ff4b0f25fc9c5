// The environment SDL's video start finds: the small compose table unless the player keeps one of
// their own, no session bus where none can be found, and the player's environment whole again once
// the start is over.
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "hosts/window/window_video_start.h"
#include "support/test_support.h"

namespace {

// saved_ and before are filled in this order and read back by the same index, so the three lists
// stay in step when a name is added here.
constexpr const char* kNames[] = {"LC_ALL", "HOME", "XCOMPOSEFILE", "DBUS_SESSION_BUS_ADDRESS",
                                  "XDG_RUNTIME_DIR"};

// Copies the value, because the pointer getenv returns may not survive a later setenv. Nothing
// means unset, which is kept apart from set but empty.
std::optional<std::string> Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// The counterpart of Env: a variable that was unset is removed again, not left behind as an empty
// one.
void SetEnv(const char* name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

struct StartCase {
  const char* name;
  bool compose_file_at_home;
  std::optional<std::string> compose_file_named;
  std::optional<std::string> bus_address;
  bool bus_in_runtime_folder;
  // What the start sees.
  std::optional<std::string> locale_seen;  // LC_ALL
  // Holds only on a machine without dbus-launch; with it, the test expects the address unchanged.
  bool bus_disabled;                       // where dbus-launch could start none
};

void PrintTo(const StartCase& start, std::ostream* out) {
  *out << start.name;
}

class VideoStart : public ::testing::TestWithParam<StartCase> {
 protected:
  void SetUp() override {
    // Saved before the first change, since TearDown puts back exactly these values. Everything
    // after this gives each case the same start: empty folders of its own, a known locale, and
    // neither a compose file nor a bus named.
    for (const char* name : kNames) saved_.push_back(Env(name));
    setenv("LC_ALL", "id_ID.UTF-8", 1);
    setenv("HOME", home_.path().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    unsetenv("XCOMPOSEFILE");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  void TearDown() override {
    for (std::size_t i = 0; i < std::size(kNames); ++i) SetEnv(kNames[i], saved_[i]);
  }

  std::vector<std::optional<std::string>> saved_;
  test::TempDir home_;
  test::TempDir runtime_;
};

TEST_P(VideoStart, SeesWhatItNeedsAndLeavesThePlayersEnvironment) {
  const StartCase& start = GetParam();
  if (start.compose_file_at_home) home_.Write(".XCompose", "include \"%L\"\n");
  if (start.compose_file_named) setenv("XCOMPOSEFILE", start.compose_file_named->c_str(), 1);
  if (start.bus_address) setenv("DBUS_SESSION_BUS_ADDRESS", start.bus_address->c_str(), 1);
  if (start.bus_in_runtime_folder) runtime_.Write("bus", "");
  std::vector<std::optional<std::string>> before;
  // Taken after the case's own changes, so the last loop compares with what the start found, not
  // with what SetUp saved.
  for (const char* name : kNames) before.push_back(Env(name));
  {
    // Changes the environment on construction and restores it at the end of this block, so the
    // expectations on what the start sees must stand inside it.
    pc::VideoStartEnvironment video_start;
    EXPECT_EQ(Env("LC_ALL"), start.locale_seen);
    const bool launcher = access("/usr/bin/dbus-launch", X_OK) == 0;
    if (start.bus_disabled && !launcher) {
      EXPECT_EQ(Env("DBUS_SESSION_BUS_ADDRESS"), "disabled:");
    } else {
      // An address named by the case must come through untouched; where the case names none, both
      // sides are empty and the variable must still be unset.
      EXPECT_EQ(Env("DBUS_SESSION_BUS_ADDRESS"), start.bus_address);
    }
  }
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    EXPECT_EQ(Env(kNames[i]), before[i]) << kNames[i] << " after the start";
  }
}

// LC_ALL becomes C only where the player has no compose file; either kind of compose file keeps
// id_ID.UTF-8, even a named one that doesn't exist. A bus address, or a file called bus in the
// runtime folder, keeps the bus from being disabled.
INSTANTIATE_TEST_SUITE_P(Environments, VideoStart,
                         ::testing::Values(StartCase{"NothingOfThePlayers", false, std::nullopt,
                                                     std::nullopt, false, "C", true},
                                           StartCase{"AComposeFileAtHome", true, std::nullopt,
                                                     std::nullopt, false, "id_ID.UTF-8", true},
                                           StartCase{"AComposeFileNamed", false, "/nowhere/Compose",
                                                     std::nullopt, false, "id_ID.UTF-8", true},
                                           StartCase{"ABusNamed", false, std::nullopt,
                                                     "unix:path=/nowhere", false, "C", false},
                                           StartCase{"ABusInTheSessionsFolder", false, std::nullopt,
                                                     std::nullopt, true, "C", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
