// When the headless host takes a capture: a capture at T shows the screen as it stands when the
// clock passes T, so what is drawn at T itself, after a delay or a key wait that ends there, is in
// it; what is drawn after the clock has moved on is not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/crt.h"
#include "support/test_support.h"

namespace {

// The first character of each capture's text screen, and the run that drew them: A at 0, B after
// the delay that ends at 100, C after the key wait that ends at 250 with the key, D after the
// delay that ends at 300, when the run ends.
TEST(HeadlessCaptures, ShowWhatWasDrawnAtTheirTimeAfterTheWaitThatEndsThere) {
  struct Moment {
    uint64_t at_ms;
    char shows;
  };
  const Moment moments[] = {{0, 'A'},   {99, 'A'},  {100, 'B'}, {101, 'B'}, {249, 'B'},
                            {250, 'C'}, {299, 'C'}, {300, 'D'}, {400, 'D'}};
  test::TempDir dir;
  pc::HeadlessOptions options;
  for (const Moment& moment : moments) {
    options.captures.push_back(pc::Capture{pc::CaptureKind::kText, moment.at_ms,
                                           dir.path() + "/" + std::to_string(moment.at_ms)});
  }
  test::Headless pc("@250 k\n", options);
  TextMode(kCO80);
  auto draw = [](const char* text) {
    GotoXY(1, 1);
    Write(text);
  };
  draw("A");
  Delay(100);
  draw("B");
  Delay(50);
  ASSERT_EQ(ReadKey(), 'k');
  ASSERT_EQ(pc.now_ms(), 250u);
  draw("C");
  Delay(50);
  draw("D");
  pc.host().Finish(pc.machine(), pc::ProgramEnd{});
  for (const Moment& moment : moments) {
    const std::string text = test::ReadFile(dir.path() + "/" + std::to_string(moment.at_ms));
    ASSERT_FALSE(text.empty()) << moment.at_ms;
    EXPECT_EQ(text[0], moment.shows) << "the capture at " << moment.at_ms << " ms";
  }
}

}  // namespace
