// Graphics mode as a terminal receives it: the program runs in a pseudo-terminal that answers
// its questions as a sixel or a kitty terminal would, and the images it writes, decoded by
// Debian's sixel2png or by the kitty protocol's own rules, show the headless host's screenshot of
// the same moment, pixel for pixel at the centre of each scaled CGA pixel.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/terminal/pty_session.h"
#include "support/test_support.h"

namespace {

using namespace std::chrono_literals;
using terminal_test::Answers;
using terminal_test::PtySession;
using terminal_test::RgbImage;

// From the title to the board, where the word's timer runs; the last key, a digit the board
// passes over, comes when the board stands, and from there on the terminal plays on the wall
// clock.
constexpr char kToTheBoard[] = "@0 <SPACE>1NN<SPACE>\n@21000 1\n";
constexpr uint64_t kLastKeyMs = 21000;
constexpr uint64_t kFrameEveryMs = 25;  // the headless screenshots compared with
// After the last key the timer's figure steps on to where it had never stood before: from then on
// the terminal shows the board as it runs on the wall clock.
constexpr uint64_t kSteppedOnMs = 300;

int Channel(uint32_t rgb, int shift) {
  return static_cast<int>((rgb >> shift) & 0xFF);
}

// Whether image shows frame scaled: the centre of each frame pixel's place in the image has the
// frame pixel's colour, within tolerance per channel.
bool Shows(const RgbImage& image, const RgbImage& frame, int tolerance) {
  if (image.width < frame.width || image.height < frame.height) return false;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      int ix = static_cast<int>((x + 0.5) * image.width / frame.width);
      int iy = static_cast<int>((y + 0.5) * image.height / frame.height);
      uint32_t a = image.pixels[static_cast<std::size_t>(iy * image.width + ix)];
      uint32_t b = frame.pixels[static_cast<std::size_t>(y * frame.width + x)];
      for (int shift : {16, 8, 0}) {
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
      }
    }
  }
  return true;
}

// The headless host's screenshots of the board every kFrameEveryMs from the last key on.
std::vector<RgbImage> HeadlessFrames(const std::string& play, const std::string& script) {
  test::TempDir work;
  std::string options = "--headless --clock-start 12:00:00 --max-time 26000 --keys " +
                        test::ShellQuoted(work.Write("keys", script));
  std::vector<std::string> files;
  for (uint64_t ms = kLastKeyMs; ms <= kLastKeyMs + 4000; ms += kFrameEveryMs) {
    files.push_back(work.path() + "/" + std::to_string(ms) + ".png");
    options += " --screenshot " + std::to_string(ms) + ":" + test::ShellQuoted(files.back());
  }
  std::string output;
  test::RunBinary(play, "", options, output);
  std::vector<RgbImage> frames;
  for (const std::string& file : files) {
    RgbImage frame;
    if (terminal_test::ReadPngFile(file, frame)) frames.push_back(frame);
  }
  EXPECT_EQ(frames.size(), files.size()) << output;
  return frames;
}

struct Protocol {
  const char* name;
  Answers answers;
  int tolerance;                     // sixel colours are percentages
  bool cell_size_by_report = false;  // the kernel knows no pixel size; the terminal tells it
};

void PrintTo(const Protocol& protocol, std::ostream* out) {
  *out << protocol.name;
}

// The last image written whole so far, decoded: sixel2png runs only for an image not seen before.
class LastImage {
 public:
  LastImage(Answers answers, std::string work_folder)
      : answers_(answers), work_folder_(std::move(work_folder)) {}

  const std::optional<RgbImage>& Of(const std::string& output) {
    if (answers_ == Answers::kSixel) {
      std::vector<std::string> sixels = terminal_test::SixelImages(output);
      if (!sixels.empty() && sixels.back() != sixel_) {
        sixel_ = sixels.back();
        RgbImage image;
        if (terminal_test::DecodeSixel(sixel_, work_folder_, image)) last_ = image;
      }
      return last_;
    }
    // A kitty image begins with its a=T command: the last one that is whole is decoded alone.
    for (std::size_t at = output.rfind("\x1b_Ga=T"); at != std::string::npos && at >= decoded_at_;
         at = at == 0 ? std::string::npos : output.rfind("\x1b_Ga=T", at - 1)) {
      std::vector<RgbImage> images =
          terminal_test::KittyImages(std::string_view(output).substr(at));
      if (images.empty()) continue;
      last_ = images.front();
      decoded_at_ = at + 1;
      break;
    }
    return last_;
  }

 private:
  Answers answers_;
  std::string work_folder_;
  std::string sixel_;
  std::size_t decoded_at_ = 0;
  std::optional<RgbImage> last_;
};

class TerminalImages : public ::testing::TestWithParam<Protocol> {};

TEST_P(TerminalImages, ShowTheHeadlessScreenshotOfTheSameMoment) {
  const Protocol& protocol = GetParam();
  test::TempDir play, work;
  play.Write("engl.lex", "CAT\r\n");
  const std::string script = work.Write("keys", kToTheBoard);
  std::vector<RgbImage> frames = HeadlessFrames(play.path(), kToTheBoard);
  ASSERT_FALSE(frames.empty());

  PtySession terminal(play.path(), {"--terminal", "--clock-start", "12:00:00", "--keys", script},
                      {.answers = protocol.answers,
                       .cell_width_px = protocol.cell_size_by_report ? 0 : 8,
                       .cell_height_px = protocol.cell_size_by_report ? 0 : 16,
                       .reports_cell_size = protocol.cell_size_by_report});
  // Read until the terminal shows the board on the wall clock, a moment of the headless run after
  // the figure has stepped on.
  const auto stepped_on =
      std::ssize(frames) > static_cast<std::ptrdiff_t>(kSteppedOnMs / kFrameEveryMs)
          ? frames.begin() + kSteppedOnMs / kFrameEveryMs
          : frames.end();
  const std::vector<RgbImage> on_the_wall_clock(stepped_on, frames.end());
  LastImage last_image(protocol.answers, work.path());
  EXPECT_TRUE(terminal.ReadUntil(
      [&](const std::string& output) {
        const std::optional<RgbImage>& image = last_image.Of(output);
        return image && std::any_of(on_the_wall_clock.begin(), on_the_wall_clock.end(),
                                    [&](const RgbImage& frame) {
                                      return Shows(*image, frame, protocol.tolerance);
                                    });
      },
      30s))
      << "the terminal never showed the board after the last key";
  terminal.Signal(SIGTERM);
  EXPECT_EQ(terminal.Wait(5s), 128 + SIGTERM) << test::ReadFile(play.path() + "/err");

  std::vector<RgbImage> images;
  if (protocol.answers == Answers::kSixel) {
    for (const std::string& sixel : terminal_test::SixelImages(terminal.output())) {
      RgbImage image;
      ASSERT_TRUE(terminal_test::DecodeSixel(sixel, work.path(), image));
      images.push_back(image);
    }
  } else {
    images = terminal_test::KittyImages(terminal.output());
  }
  ASSERT_FALSE(images.empty()) << "no image in " << terminal.output().size() << " bytes";
  // Only a changed frame is sent.
  for (std::size_t i = 1; i < images.size(); ++i) {
    EXPECT_NE(images[i].pixels, images[i - 1].pixels) << "image " << i << " sent again";
  }
  // The board on the wall clock: the last image is some moment of the headless run.
  const RgbImage& last = images.back();
  bool found = false;
  for (const RgbImage& frame : frames) found = found || Shows(last, frame, protocol.tolerance);
  EXPECT_TRUE(found) << images.size() << " images, the last " << last.width << "x" << last.height;
  // 4:3 at whole-number factors where they come near it: 8x16 cells give 640x384 pixels above
  // the last row, where 2x2 is 640x400, too tall, and 1x1 too small for 4:3 at any size.
  EXPECT_NEAR(1.0 * last.width / last.height, 4.0 / 3.0, 0.01);
  EXPECT_TRUE(terminal_test::SameSettings(terminal.SettingsNow(), terminal.settings_before()));
}

// A screen that stands still costs nothing on the wire: the title, waiting for its key, blinks
// through SGR 5, and nothing is written once it stands.
TEST(TerminalWire, AScreenThatStandsStillSendsNothing) {
  test::TempDir play;
  PtySession terminal(play.path(), {"--terminal"});
  ASSERT_TRUE(terminal.ReadUntil(
      [](const std::string& output) {
        return output.find("\x1b[?25") != std::string::npos &&
               output.find("\xe2\x96\x88") != std::string::npos;
      },
      10s));
  // The prompts come last, after the title's tone; then the title waits for its key. What it
  // sends in the second and a half after them is what standing still costs.
  ASSERT_TRUE(terminal.ReadUntil(
      [](const std::string& output) {
        return output.find("press any key...") != std::string::npos &&
               output.find("tekan sembarang tombol...") != std::string::npos;
      },
      10s));
  const std::size_t shown = terminal.output().size();
  terminal.ReadFor(1500ms);
  EXPECT_EQ(terminal.output().size(), shown);
  EXPECT_NE(terminal.output().find(";5m"), std::string::npos) << "blinking through SGR 5";
}

// A terminal that answers neither image query: the graphics in half blocks, upper pixel as the
// foreground in 24-bit colour, and after the run one line on standard error that says so.
TEST(TerminalWithoutImages, DrawsHalfBlocksAndSaysSoAfterTheRun) {
  test::TempDir play, work;
  play.Write("engl.lex", "CAT\r\n");
  PtySession terminal(
      play.path(),
      {"--terminal", "--clock-start", "12:00:00", "--keys", work.Write("keys", kToTheBoard)},
      {.answers = Answers::kNeither});
  // The text screens have half blocks too, in the palette's colours; 24-bit colours come with the
  // first graphics screen.
  EXPECT_TRUE(terminal.ReadUntil(
      [](const std::string& output) { return output.find("\x1b[38;2;") != std::string::npos; },
      10s));
  terminal.Signal(SIGTERM);
  EXPECT_EQ(terminal.Wait(5s), 128 + SIGTERM);
  EXPECT_NE(terminal.output().find("m\u2580"), std::string::npos);
  EXPECT_NE(terminal.output().find("\x1b[38;2;"), std::string::npos);
  EXPECT_TRUE(terminal_test::SixelImages(terminal.output()).empty());
  EXPECT_TRUE(terminal_test::KittyImages(terminal.output()).empty());
  const std::string err = test::ReadFile(play.path() + "/err");
  EXPECT_NE(err.find("half blocks"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Protocols, TerminalImages,
    ::testing::Values(Protocol{"Sixel", Answers::kSixel, 3}, Protocol{"Kitty", Answers::kKitty, 0},
                      Protocol{"SixelCellSizeReported", Answers::kSixel, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
