// The real-time hosts' pacing on a fake wall clock: each case is a run of waits as a host makes
// them, with the wall times the pacer must answer.
#include "hosts/common/wall_pacer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int64_t kNsPerMs = 1'000'000;

enum class Ask {
  kStart,     // the machine's clock reads machine_ms at wall_ms
  kDeadline,  // expect: the wall deadline of machine_ms
  kReached,   // the wait for machine_ms ended at wall_ms
  kKeyWait,   // an untimed wait from started_ms to wall_ms; expect: the ms the machine lived
  kSound,     // expect: when a speaker change at machine_ms sounds
};

struct Step {
  Ask ask;
  uint64_t machine_ms;
  int64_t wall_ms;
  int64_t expect_ms = 0;
  int64_t started_ms = 0;
};

struct PacerCase {
  std::string name;
  std::vector<Step> steps;
};

void PrintTo(const PacerCase& c, std::ostream* out) {
  *out << c.name;
}

class WallPacerTest : public ::testing::TestWithParam<PacerCase> {};

TEST_P(WallPacerTest, AnswersEachWaitOnTheWallClock) {
  pc::WallPacer pacer;
  int index = 0;
  for (const Step& step : GetParam().steps) {
    SCOPED_TRACE("step " + std::to_string(index++));
    const int64_t now_ns = step.wall_ms * kNsPerMs;
    switch (step.ask) {
      case Ask::kStart:
        pacer.Start(step.machine_ms, now_ns);
        break;
      case Ask::kDeadline:
        EXPECT_EQ(pacer.Deadline(step.machine_ms, now_ns), step.expect_ms * kNsPerMs);
        break;
      case Ask::kReached:
        pacer.Reached(step.machine_ms, now_ns);
        break;
      case Ask::kKeyWait:
        EXPECT_EQ(pacer.UntimedWaitEnded(step.machine_ms, step.started_ms * kNsPerMs, now_ns),
                  static_cast<uint64_t>(step.expect_ms));
        break;
      case Ask::kSound:
        EXPECT_EQ(pacer.SoundAt(step.machine_ms, now_ns), step.expect_ms * kNsPerMs);
        break;
    }
  }
}

// The machine starts at 40 ms of its own time when the wall clock reads 1000 ms.
INSTANTIATE_TEST_SUITE_P(
    Waits, WallPacerTest,
    ::testing::Values(PacerCase{"EarlyWaitsEndAtTheirDeadlines",
                                {{Ask::kStart, 40, 1000},
                                 {Ask::kDeadline, 140, 1000, 1100},
                                 {Ask::kReached, 140, 1100},
                                 {Ask::kDeadline, 240, 1100, 1200}}},
                      PacerCase{"ALateWaitIsMadeUpByTheNext",
                                {{Ask::kStart, 40, 1000},
                                 {Ask::kReached, 140, 1130},
                                 {Ask::kDeadline, 240, 1130, 1200},
                                 {Ask::kReached, 240, 1200},
                                 {Ask::kDeadline, 1240, 1200, 2200}}},
                      PacerCase{"LateByTheMostStillMadeUp",
                                {{Ask::kStart, 40, 1000},
                                 {Ask::kReached, 140, 1350},
                                 {Ask::kDeadline, 240, 1350, 1200}}},
                      PacerCase{"AVeryLateWaitLosesItsTime",
                                {{Ask::kStart, 40, 1000},
                                 {Ask::kReached, 140, 1351},
                                 {Ask::kDeadline, 240, 1351, 1451},
                                 {Ask::kReached, 240, 6000},
                                 {Ask::kDeadline, 250, 6000, 6010}}},
                      PacerCase{"ALongKeyWaitCountsForTheMachineAndTheDeadlinesAfterItFromItsEnd",
                                {{Ask::kStart, 40, 1000},
                                 {Ask::kReached, 140, 1103},
                                 {Ask::kKeyWait, 140, 61103, 60000, 1103},
                                 {Ask::kDeadline, 60240, 61103, 61203},
                                 {Ask::kKeyWait, 60240, 61204, 1, 61203}}},
                      PacerCase{"AClockThatJumpsBackwardsKeepsTheWaitUnderWay",
                                {{Ask::kStart, 40, 1000},
                                 {Ask::kDeadline, 140, 1050, 1100},
                                 {Ask::kDeadline, 140, 500, 550},
                                 {Ask::kReached, 140, 550},
                                 {Ask::kDeadline, 240, 550, 650},
                                 {Ask::kKeyWait, 240, 400, 0, 650},
                                 {Ask::kDeadline, 340, 400, 500}}},
                      PacerCase{"SpeakerChangesSoundOnTimeButNeverFarBehindNow",
                                {{Ask::kStart, 40, 1000},
                                 {Ask::kStart, 90, 1020},
                                 {Ask::kSound, 40, 1000, 1000},
                                 {Ask::kSound, 140, 1050, 1100},
                                 {Ask::kSound, 140, 1101, 1100},
                                 {Ask::kSound, 140, 1130, 1128}}}),
    [](const ::testing::TestParamInfo<PacerCase>& info) { return info.param.name; });

TEST(WallPacer, ARestartLetsThePauseNotCount) {
  pc::WallPacer pacer;
  pacer.Start(40, 1000 * kNsPerMs);
  pacer.Restart(90, 9000 * kNsPerMs);  // paused for eight seconds at 90 ms
  EXPECT_EQ(pacer.Deadline(140, 9000 * kNsPerMs), 9050 * kNsPerMs);
}

}  // namespace
