// Any bytes, of any size, as a PCX picture held in memory, shown on the CGA graphics screen; then
// the same bytes again with a declared size that is shorter, zero or negative.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "pc/machine.h"
#include "picture/pcx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pc::HeadlessHost host{pc::HeadlessOptions{}};
  fuzz::PowerOn(host);
  pc::SetVideoMode(pc::VideoMode::kCga320);
  InitPictures();
  // A copy of exactly size bytes, so that a read one byte past the picture is caught.
  std::vector<uint8_t> picture(data, data + size);
  uint8_t result = ShowPicture(picture.data(), static_cast<int32_t>(picture.size()));
  fuzz::Require(result == 0 || result == 2, "ShowPicture returns 0 or 2");
  if (size >= 4) {
    int32_t declared = 0;
    std::memcpy(&declared, picture.data() + size - 4, sizeof declared);
    if (declared > 0) declared %= static_cast<int32_t>(size);  // never past the bytes there are
    result = ShowPicture(picture.data(), declared);
    fuzz::Require(result == 0 || result == 2, "ShowPicture returns 0 or 2");
  }
  pc::TheMachine().host = nullptr;
  return 0;
}
