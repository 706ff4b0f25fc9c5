// The settings file's text as the window reads it: what each line sets, what makes a file not
// one, and where the file is.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "hosts/window/window_settings.h"

namespace {

using pc::Scaler;
using pc::WindowSettings;

// One case of the parser test: the text goes in whole, and either settings or the start of why is
// compared, never both.
struct SettingsText {
  const char* name;
  std::string text;
  std::optional<WindowSettings> settings;  // nothing: not a settings file
  const char* why;                         // then the start of why
};

void PrintTo(const SettingsText& text, std::ostream* out) {
  *out << text.name;
}

class ParseSettings : public ::testing::TestWithParam<SettingsText> {};

// The optional is compared whole, so a refused text has to give nothing rather than half-filled
// settings. why is looked at only in the refused cases, and rfind from position 0 matches it as a
// prefix, so the rest of a message can be reworded freely.
TEST_P(ParseSettings, SetsWhatEachLineSays) {
  const SettingsText& text = GetParam();
  std::string why;
  std::optional<WindowSettings> parsed = pc::ParseSettings(text.text, why);
  EXPECT_EQ(parsed, text.settings);
  if (!text.settings) {
    EXPECT_EQ(why.rfind(text.why, 0), 0u) << why;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseSettings,
    ::testing::Values(
        SettingsText{"Empty", "", WindowSettings{}, ""},
        SettingsText{"All", "volume=75\nsound=off\nfullscreen=yes\nscaler=integer\n",
                     WindowSettings{75, true, true, Scaler::kInteger}, ""},
        SettingsText{"CommentsBlankLinesSpacesAndCrLf",
                     "# mine\r\n\r\n  volume = 0 \r\n\tscaler=nearest",
                     WindowSettings{0, false, false, Scaler::kNearest}, ""},
        SettingsText{"TheLastOfTwiceSaidCounts", "volume=10\nvolume=100\n",
                     WindowSettings{100, false, false, Scaler::kSharp}, ""},
        SettingsText{"NotKeyValue", "volume=40\nloud\n", std::nullopt, "line 2: not key=value"},
        SettingsText{"AnUnknownKey", "colour=yes\n", std::nullopt, "line 1: no setting is called"},
        SettingsText{"AVolumeTooHigh", "volume=101\n", std::nullopt, "line 1: the volume"},
        SettingsText{"AVolumeNotANumber", "volume=loud\n", std::nullopt, "line 1: the volume"},
        SettingsText{"ANegativeVolume", "volume=-5\n", std::nullopt, "line 1: the volume"},
        SettingsText{"SoundNeitherOnNorOff", "sound=yes\n", std::nullopt, "line 1: sound"},
        SettingsText{"AnUnknownScaler", "\n\nscaler=bilinear\n", std::nullopt,
                     "line 3: the scaler"},
        SettingsText{"BinaryBytes", std::string("volume=3\0\xff", 10), std::nullopt, "line 1:"}),
    [](const auto& info) { return std::string(info.param.name); });

// Takes in both ends of the volume's range, 0 and 100. A text that the parser refuses compares
// unequal to the settings, and why then tells the reason.
TEST(SettingsText, ReadsBackAsWritten) {
  for (const WindowSettings& settings :
       {WindowSettings{}, WindowSettings{0, true, true, Scaler::kNearest},
        WindowSettings{100, false, true, Scaler::kInteger}}) {
    std::string why;
    EXPECT_EQ(pc::ParseSettings(pc::SettingsText(settings), why), settings) << why;
  }
}

struct SettingsPlace {
  const char* name;
  const char* xdg_config_home;  // nullptr: unset
  const char* home;             // nullptr: unset
  const char* path;
};

void PrintTo(const SettingsPlace& place, std::ostream* out) {
  *out << place.name;
}

// The environment belongs to the whole process, so the fixture keeps both variables as they were
// and puts them back after each case.
class SettingsPath : public ::testing::TestWithParam<SettingsPlace> {
 protected:
  void TearDown() override {
    Restore("XDG_CONFIG_HOME", xdg_config_home_);
    Restore("HOME", home_);
  }
  // Copies the value, since the pointer from getenv may not outlive a later setenv or unsetenv.
  // Nothing means unset, which is kept apart from set but empty.
  static std::optional<std::string> Saved(const char* name) {
    const char* value = getenv(name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
  }
  // An empty value is set as such and not removed: the AnEmptyXdgConfigHome case depends on the
  // difference.
  static void Set(const char* name, const char* value) {
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    Set(name, value ? value->c_str() : nullptr);
  }
  // These initializers run as the fixture is constructed, before the test body changes either
  // variable.
  std::optional<std::string> xdg_config_home_ = Saved("XDG_CONFIG_HOME");
  std::optional<std::string> home_ = Saved("HOME");
};

// Both variables are set or unset in each case, so the result does not hang on the environment the
// tests are run from.
TEST_P(SettingsPath, FollowsTheXdgBaseDirectories) {
  Set("XDG_CONFIG_HOME", GetParam().xdg_config_home);
  Set("HOME", GetParam().home);
  EXPECT_EQ(pc::SettingsPath(), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Places, SettingsPath,
    ::testing::Values(
        SettingsPlace{"XdgConfigHome", "/x/conf", "/h", "/x/conf/zirkopan/settings.conf"},
        SettingsPlace{"TheHomesConfig", nullptr, "/h", "/h/.config/zirkopan/settings.conf"},
        SettingsPlace{"AnEmptyXdgConfigHome", "", "/h", "/h/.config/zirkopan/settings.conf"},
        SettingsPlace{"ARelativeXdgConfigHomeCountsAsNone", "conf", "/h",
                      "/h/.config/zirkopan/settings.conf"},
        SettingsPlace{"NoHomeEither", nullptr, nullptr, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
