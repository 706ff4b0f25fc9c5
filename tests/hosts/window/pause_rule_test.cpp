// The window's pause rule, event by event: each hold (the player's Pause, minimised, the focus
// elsewhere) is lifted by its own opposite alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/window/window_pause.h"

namespace {

using pc::PauseEvent;

// Plays short lists of key and window events through pc::NextPauseState and checks whether the
// game ends up held. Each row of the table is a test of its own: it starts from a default state,
// passes its events in order with the row's keep_running setting, and asks pc::Held about the last
// state. Several rows mix the holds, so that lifting one while another stands must leave the game
// held.
struct PauseCase {
  const char* name;
  bool keep_running;
  std::vector<PauseEvent> events;  // from a game that nothing holds
  bool held;                       // after the last of them
};

// GoogleTest finds this through the parameter's namespace and prints the case's name instead of
// its raw bytes, so it must stay in the namespace of PauseCase.
void PrintTo(const PauseCase& pause_case, std::ostream* out) {
  *out << pause_case.name;
}

class PauseRule : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PauseRule, HoldsUntilEachHoldIsLiftedByItsOwnOpposite) {
  const PauseCase& pause_case = GetParam();
  pc::PauseState state;
  for (PauseEvent event : pause_case.events) {
    // Each result is the next call's input, so the order of events counts; an empty list leaves
    // the starting state, which must not be held.
    state = pc::NextPauseState(state, event, pause_case.keep_running);
  }
  EXPECT_EQ(pc::Held(state), pause_case.held);
}

constexpr PauseEvent kPause = PauseEvent::kPauseKey;
constexpr PauseEvent kMinimise = PauseEvent::kMinimised;
constexpr PauseEvent kRestore = PauseEvent::kRestored;
constexpr PauseEvent kLoseFocus = PauseEvent::kFocusLost;
constexpr PauseEvent kGainFocus = PauseEvent::kFocusGained;

// Lost focus, minimise and restore end held with keep_running false, since the focus hold outlasts
// the restore, but not held with it true, where lost focus holds nothing. The names become part of
// the test names, so each must be unique and a valid identifier part.
INSTANTIATE_TEST_SUITE_P(
    Cases, PauseRule,
    ::testing::Values(
        PauseCase{"NothingHolds", false, {}, false}, PauseCase{"PauseHolds", false, {kPause}, true},
        PauseCase{"PauseAgainGoesOn", false, {kPause, kPause}, false},
        PauseCase{"MinimisingHolds", false, {kMinimise}, true},
        PauseCase{"RestoringGoesOn", false, {kMinimise, kRestore}, false},
        PauseCase{"RestoringKeepsThePlayersPause", false, {kPause, kMinimise, kRestore}, true},
        PauseCase{"RestoringKeepsAPauseFromBeforeTheFocusWent",
                  false,
                  {kPause, kLoseFocus, kMinimise, kRestore, kGainFocus},
                  true},
        PauseCase{"PauseAfterRestoringGoesOn", false, {kPause, kMinimise, kRestore, kPause}, false},
        PauseCase{"ARestoreWithoutAMinimiseLiftsNoPause", false, {kPause, kRestore}, true},
        PauseCase{"LosingTheFocusHolds", false, {kLoseFocus}, true},
        PauseCase{"TheFocusBackGoesOn", false, {kLoseFocus, kGainFocus}, false},
        PauseCase{
            "TheFocusBackKeepsThePlayersPause", false, {kPause, kLoseFocus, kGainFocus}, true},
        PauseCase{
            "RestoredButNotYetFocusedStillHolds", false, {kLoseFocus, kMinimise, kRestore}, true},
        PauseCase{"RestoredAndFocusedGoesOn",
                  false,
                  {kLoseFocus, kMinimise, kRestore, kGainFocus},
                  false},
        PauseCase{"TheFocusBackWhileMinimisedStillHolds",
                  false,
                  {kMinimise, kLoseFocus, kGainFocus},
                  true},
        PauseCase{"KeepRunningGoesOnWithoutTheFocus", true, {kLoseFocus}, false},
        PauseCase{"KeepRunningStillPausesWhenMinimised", true, {kLoseFocus, kMinimise}, true},
        PauseCase{"KeepRunningGoesOnWhenRestored", true, {kLoseFocus, kMinimise, kRestore}, false},
        PauseCase{"KeepRunningKeepsThePlayersPause", true, {kPause, kLoseFocus, kGainFocus}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
