// The one interface between the emulated PC and whatever shows it: the headless host (virtual
// clock), the terminal host, the window host (SDL2) and the page's host (a browser) implement it.
// The machine calls it; it never knows the game.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

struct Machine;

// The only exception in the program: it unwinds from Halt (or a fatal input/output failure, or a
// host that must stop) to main, so that hosts close cleanly.
struct ProgramEnd {
  int exit_code = 0;
  std::string message;   // printed on standard error when not empty
  bool at_once = false;  // Ctrl-C or Ctrl-Break: nothing more is shown, no last screen kept
};

class Host {
 public:
  virtual ~Host() = default;

  // Waits until the machine's time deadline_ms (never earlier than machine.now_ms), taking keys
  // that arrive meanwhile into the keyboard buffer; Delay then moves the clock there. The headless
  // host jumps; the real-time hosts sleep to the deadline, which counts from the previous one so
  // long sequences keep their length. No host writes the clock.
  virtual void AdvanceTo(Machine& machine, uint64_t deadline_ms) = 0;

  // Takes keys that have arrived by now (KeyPressed asks this).
  virtual void Poll(Machine& machine) = 0;

  // Blocks until the keyboard buffer holds a key. Returns the milliseconds the machine lived
  // through meanwhile, by which ReadKey moves the clock on.
  virtual uint64_t WaitForKey(Machine& machine) = 0;

  // The speaker changed at machine.now_ms.
  virtual void SpeakerChanged(Machine& /*machine*/) {}

  // Code 7 was written to the console. A host that rings a bell of its own says true, and the
  // speaker stays silent through the beep; otherwise the beep sounds on the speaker.
  virtual bool RingBell(Machine& /*machine*/) { return false; }

  // The program has ended as end says; the window host keeps its last screen until a key. A host
  // whose own outputs failed throws a ProgramEnd of its own, which then takes the place of end.
  virtual void Finish(Machine& /*machine*/, const ProgramEnd& /*end*/) {}
};

}  // namespace pc
