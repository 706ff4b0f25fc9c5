// The PC switched on for one run: its hardware in the state the BIOS leaves it, the run-time
// libraries fresh, and the settings of the run (where files are found, the time of day at the
// start) held apart from the hardware.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace pc {

class Host;

struct RunSettings {
  // Where the program's files are looked for, in order: a file is read from the first folder that
  // holds one by its name.
  std::vector<std::filesystem::path> file_folders{"."};
  uint32_t clock_start_s = 12 * 60 * 60;  // time of day when the program starts
};

// Memory, video mode (80x25 colour text), cursor, keyboard buffer, speaker and clock as at power
// on, the console and graphics libraries as at program start, the run's settings taken and host
// (may be null) plugged in. Tests, benchmarks and fuzz targets run many programs in one process:
// each begins here, and nothing else puts state back.
void PowerOn(Host* host, const RunSettings& settings = {});

// The settings the machine was last powered on with.
const RunSettings& CurrentRun();

// Time of day in hundredths of a second since midnight, as DOS reports it.
uint32_t TimeOfDayHundredths();

}  // namespace pc
