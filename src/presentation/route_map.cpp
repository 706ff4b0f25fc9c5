// The route map after a solved word: the dotted route, the average and the warnings, the zig-zag
// track through the legs flown, the bobbing aeroplane, and arrival or out of fuel at leg 20.
#include "presentation/route_map.h"

#include <algorithm>
#include <string>

#include "game/endings.h"
#include "game/language.h"
#include "game/screen_labels.h"
#include "game/state.h"
#include "game/tone.h"
#include "pc/graph.h"
#include "presentation/animations.h"
#include "presentation/sprite.h"

namespace {

constexpr std::array<int16_t, kRouteLegs + 1> UnshownTrack() {
  std::array<int16_t, kRouteLegs + 1> track{};
  for (auto& y : track) y = kLegNotShown;
  return track;
}

constexpr int16_t kOnCourseAverage = 75;

constexpr int16_t kOffCourseDrift_px = 10;
constexpr int16_t kLowFuelAfterLeg = 16;
constexpr int kBobSteps = 25;
constexpr uint16_t kBobTone_ms = 100;

bool OnCourse() {
  return AverageScore >= kOnCourseAverage;
}

// Off course the odd legs drift above the route and the even legs below it.
int16_t LegY(const FlightLayout& flight, int16_t leg) {
  int16_t y = static_cast<int16_t>(flight.start_y + flight.leg_dy * leg);
  if (!OnCourse())
    y = static_cast<int16_t>(y + (leg % 2 == 1 ? -kOffCourseDrift_px : kOffCourseDrift_px));
  return y;
}

int16_t TrackX(const FlightLayout& flight, int16_t leg) {
  return static_cast<int16_t>(flight.start_x + flight.leg_dx * leg);
}

void DrawHeadingAndWarnings(const FlightLayout& flight) {
  SetTextStyle(DefaultFont, HorizDir, 2);
  OutTextXY(20, 20, std::string(flight.heading) + AverageText);
  SetTextStyle(DefaultFont, HorizDir, 1);
  if (OnCourse()) return;
  OutTextXY(130, 140, flight.off_course_text);
  if (LegsFlown > kLowFuelAfterLeg) OutTextXY(130, 160, flight.low_fuel_text);
}

// The track from the route's start through every leg shown so far, ending at this leg's point.
void DrawTrack(const FlightLayout& flight, int16_t leg, int16_t leg_y) {
  SetColor(3);
  MoveTo(flight.start_x, flight.start_y);
  for (int16_t i = 1; i <= leg; ++i) {
    const int16_t y = i == leg ? leg_y : FlightTrack[i];
    if (y != kLegNotShown) LineTo(TrackX(flight, i), y);
  }
}

uint16_t BobTone_hz(int16_t above_half_average) {
  return static_cast<uint16_t>(static_cast<int16_t>(AverageScore / 2 + above_half_average));
}

// The aeroplane rises and sinks by one line with a two-note tone, five seconds in all.
void BobAeroplane(int16_t x, int16_t first_y, int16_t leg) {
  const int16_t second_y = static_cast<int16_t>(first_y - 1);
  for (int step = 0; step < kBobSteps; ++step) {
    DrawSprite(x, first_y);
    LabelAeroplane(x, first_y, leg);
    Tone(BobTone_hz(20), kBobTone_ms);
    DrawSprite(x, first_y);
    DrawSprite(x, second_y);
    LabelAeroplane(x, first_y, leg);
    Tone(BobTone_hz(50), kBobTone_ms);
    DrawSprite(x, second_y);
  }
}

[[noreturn]] void EndFlight(const FlightLayout& flight) {
  if (AverageScore >= flight.arrival_average) Arrive();
  OutOfFuel();
  if (flight.closing_frames) ClosingFrames();
  EndRun();
}

}  // namespace

std::array<int16_t, kRouteLegs + 1> FlightTrack = UnshownTrack();

void ShowRouteMap() {
  const FlightLayout& flight = Lang().flight;
  SetBkColor(1);
  if (!MapImage.empty()) PutImage(0, 0, MapImage.data(), NormalPut);
  CurrentSprite = SpriteTable[flight.plane_record];
  SetLineStyle(UserBitLn, 0x8888, NormWidth);
  SetColor(2);
  Line(35, 165, 275, 45);
  DrawHeadingAndWarnings(flight);

  // Beyond the 20th leg the aeroplane stays at the route's end and nothing more is stored.
  const int16_t leg = std::clamp<int16_t>(LegsFlown, 1, kRouteLegs);
  const int16_t leg_y = LegY(flight, leg);
  if (LegsFlown == leg) FlightTrack[leg] = leg_y;
  DrawTrack(flight, leg, leg_y);
  SetLineStyle(SolidLn, 0, NormWidth);
  SetColor(0);
  BobAeroplane(static_cast<int16_t>(flight.plane_x0 + flight.leg_dx * leg),
               static_cast<int16_t>(leg_y - flight.plane_lift_px), leg);

  if (LegsFlown == kRouteLegs) EndFlight(flight);
}

void ResetFlightTrack() {
  FlightTrack = UnshownTrack();
}
