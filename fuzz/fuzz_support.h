// What the fuzz targets share: a power-on machine driven by a headless host (so every wait runs
// on the virtual clock) and one scratch folder for the files they write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "hosts/headless/headless.h"

namespace fuzz {

// The machine, the console library, the graphics library and the game state at power-on, with
// host installed and files looked for in folder.
void PowerOn(pc::HeadlessHost& host, const std::string& folder = ".");

// A folder made at the first call and removed when the fuzzer ends.
const std::string& ScratchFolder();

// Writes bytes to name in the scratch folder; returns the full path.
std::string WriteScratch(const std::string& name, std::string_view bytes);

// Ends the fuzzer with a crash report when a property the game relies on does not hold.
void Require(bool holds, const char* what);

}  // namespace fuzz
