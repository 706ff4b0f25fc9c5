// The PCX picture display: decodes the run-length data of a picture held in memory straight into
// display memory, four-colour pictures into the CGA memory, 256-colour ones into the linear A000
// memory and 16-colour ones plane by plane through the EGA's map mask.
#include "picture/pcx.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "pc/machine.h"

namespace {

enum class PictureKind : uint8_t { kUnsupported = 0, kCga4 = 1, kLinear256 = 2, kPlanar16 = 3 };

constexpr int kHeaderBytes = 128;
constexpr int kStagingBytes = 16384;
constexpr int kCgaRowBytes = pc::kCgaBytesPerLine;
constexpr int kPlanarLineBytes = 320;
constexpr int kPlaneRowBytes = 80;
constexpr uint8_t kManufacturer = 10;
constexpr uint8_t kVgaMode = 0x13;
constexpr uint8_t kEgaMode = 0x10;

uint16_t CachedMode = 0;
std::array<uint8_t, kHeaderBytes> PictureHeader{};
// Kept between pictures: a 16-colour picture that ends inside a line writes out whatever the
// rest of the line still held.
std::array<uint8_t, 640> LineBuffer{};
constexpr std::array<int, 4> PlaneOffsets{0, 80, 160, 240};

// The source as the decoder takes it: in blocks of 16 384 bytes through the staging buffer.
struct Source {
  const uint8_t* data = nullptr;
  int32_t size = 0;
  int32_t next_block_at = kHeaderBytes;  // source offset of the next block to stage
  int32_t bytes_left = 0;                // data bytes not yet taken
  int position = kStagingBytes;          // 1 to 16 384: the staged byte last taken
  std::array<uint8_t, kStagingBytes> staging{};

  uint8_t TakeByte() {
    ++position;
    --bytes_left;
    if (position > kStagingBytes) {
      const int32_t available = std::min<int32_t>(kStagingBytes, size - next_block_at);
      if (available > 0) std::memcpy(staging.data(), data + next_block_at, available);
      next_block_at += kStagingBytes;
      position = 1;
    }
    return staging[position - 1];
  }
};

struct Run {
  int count = 0;
  uint8_t value = 0;
};

// A count byte that is the last byte of the data has no value: the run is empty.
Run FetchRun(Source& source) {
  const uint8_t first = source.TakeByte();
  if (first < 0xC0) return {1, first};
  if (source.bytes_left <= 0) return {0, 0};
  const int count = first & 0x3F;
  return {count, source.TakeByte()};
}

uint8_t BiosVideoMode() {
  return static_cast<uint8_t>(pc::TheMachine().mode) & 0x7F;
}

void SelectMode(uint8_t mode) {
  if (CachedMode == mode) return;
  pc::SetVideoMode(static_cast<pc::VideoMode>(mode));
  CachedMode = BiosVideoMode();
}

// Each header byte of 55, AA or FF hex lights a gun's one-third bit, two-thirds bit or both.
uint8_t EgaColourBits(const uint8_t* rgb) {
  constexpr std::array<uint8_t, 3> kThirdBits{0x20, 0x10, 0x08};
  constexpr std::array<uint8_t, 3> kTwoThirdsBits{0x04, 0x02, 0x01};
  uint8_t bits = 0;
  for (int gun = 0; gun < 3; ++gun) {
    if (rgb[gun] == 0x55) bits |= kThirdBits[gun];
    if (rgb[gun] == 0xAA) bits |= kTwoThirdsBits[gun];
    if (rgb[gun] == 0xFF) bits |= kThirdBits[gun] | kTwoThirdsBits[gun];
  }
  return bits;
}

void SetEgaPalette() {
  for (int n = 0; n < 16; ++n) {
    pc::TheMachine().ega_palette[n] = EgaColourBits(&PictureHeader[16 + 3 * n]);
  }
}

// The EGA memory as the processor sees it: a read comes from the plane the read map selects, a
// write lands in every plane the map mask enables. Offsets past a plane's 64 KB are dropped.
uint8_t ReadEgaByte(uint64_t offset) {
  const pc::Machine& machine = pc::TheMachine();
  return offset < pc::kA000Bytes ? machine.ega_planes[machine.ega_read_map & 3][offset] : 0;
}

void WriteEgaByte(uint64_t offset, uint8_t value) {
  pc::Machine& machine = pc::TheMachine();
  if (offset >= pc::kA000Bytes) return;
  for (int plane = 0; plane < 4; ++plane) {
    if (machine.ega_map_mask & (1 << plane)) machine.ega_planes[plane][offset] = value;
  }
}

// The map mask cannot be read back: each plane is tried by complementing the first byte. The
// bytes of all four planes are put back afterwards, one plane at a time, so the probe leaves no
// trace on the picture.
uint8_t ProbeMapMask() {
  pc::Machine& machine = pc::TheMachine();
  std::array<uint8_t, 4> saved{};
  for (int plane = 0; plane < 4; ++plane) saved[plane] = machine.ega_planes[plane][0];
  uint8_t enabled = 0;
  for (uint8_t plane = 0; plane < 4; ++plane) {
    machine.ega_read_map = plane;
    const uint8_t before = ReadEgaByte(0);
    WriteEgaByte(0, static_cast<uint8_t>(~before));
    if (ReadEgaByte(0) != before) {
      WriteEgaByte(0, before);
      enabled |= static_cast<uint8_t>(1 << plane);
    }
  }
  const uint8_t mask = machine.ega_map_mask;
  for (int plane = 0; plane < 4; ++plane) {
    machine.ega_map_mask = static_cast<uint8_t>(1 << plane);
    WriteEgaByte(0, saved[plane]);
  }
  machine.ega_map_mask = mask;
  return enabled;
}

void WritePlaneLine(int plane, uint64_t destination, const uint8_t* source, int count) {
  pc::Machine& machine = pc::TheMachine();
  const uint8_t enabled = ProbeMapMask();
  machine.ega_map_mask = static_cast<uint8_t>(1 << (plane - 1));
  for (int i = 0; i < count; ++i) WriteEgaByte(destination + i, source[i]);
  machine.ega_map_mask = enabled;
}

// Whatever would pass the end of the memory is dropped.
void FillClipped(std::span<uint8_t> memory, uint64_t offset, int count, uint8_t value) {
  if (offset >= memory.size()) return;
  const uint64_t end = std::min<uint64_t>(offset + count, memory.size());
  std::fill(memory.begin() + offset, memory.begin() + end, value);
}

void DecodeLinear256(Source& source) {
  uint64_t x = 0;
  while (source.bytes_left > 0) {
    const Run run = FetchRun(source);
    FillClipped(pc::TheMachine().vga_linear, x, run.count, run.value);
    x += run.count;
  }
}

// Lines alternate between the even bank and the odd bank. A run that passes the end of a line
// goes on at the start of the next line, as the 16-colour kind does.
void DecodeCga4(Source& source) {
  int x = 0;
  uint64_t line_start = 0;
  uint64_t row_base = 0;
  bool even_line = true;
  while (source.bytes_left > 0) {
    Run run = FetchRun(source);
    while (run.count > 0) {
      const int part = std::min(run.count, kCgaRowBytes - x);
      FillClipped(pc::TheMachine().b800, line_start + x, part, run.value);
      x += part;
      run.count -= part;
      if (x < kCgaRowBytes) continue;
      x = 0;
      if (even_line) {
        line_start = row_base + pc::kOddBank;
      } else {
        row_base += kCgaRowBytes;
        line_start = row_base;
      }
      even_line = !even_line;
    }
  }
}

void DecodePlanar16(Source& source) {
  int x = 0;
  uint64_t line_start = 0;
  while (source.bytes_left > 0) {
    const Run run = FetchRun(source);
    std::fill_n(LineBuffer.begin() + x, run.count, run.value);
    x += run.count;
    if (x < kPlanarLineBytes && source.bytes_left > 0) continue;
    for (int plane = 1; plane <= 4; ++plane) {
      WritePlaneLine(plane, line_start, LineBuffer.data() + PlaneOffsets[plane - 1],
                     kPlaneRowBytes);
    }
    x -= kPlanarLineBytes;
    if (x > 0) std::copy_n(LineBuffer.begin() + kPlanarLineBytes, x, LineBuffer.begin());
    line_start += kPlaneRowBytes;
  }
}

PictureKind KindOf(const std::array<uint8_t, kHeaderBytes>& header) {
  if (header[0] != kManufacturer) return PictureKind::kUnsupported;
  switch (header[3]) {
    case 8:
      return PictureKind::kLinear256;
    case 2:
      return PictureKind::kCga4;
    case 1:
      return PictureKind::kPlanar16;
    default:
      return PictureKind::kUnsupported;
  }
}

}  // namespace

void InitPictures() {
  CachedMode = BiosVideoMode();
}

uint8_t ShowPicture(const uint8_t* data, int32_t size) {
  if (data == nullptr) size = 0;
  PictureHeader.fill(0);
  if (size > 0) std::memcpy(PictureHeader.data(), data, std::min(size, kHeaderBytes));
  const PictureKind kind = KindOf(PictureHeader);
  if (kind == PictureKind::kUnsupported) return 2;

  Source source;
  source.data = data;
  source.size = std::max<int32_t>(size, 0);
  source.bytes_left = source.size - kHeaderBytes;
  switch (kind) {
    case PictureKind::kLinear256:
      SelectMode(kVgaMode);
      DecodeLinear256(source);
      break;
    case PictureKind::kPlanar16:
      SelectMode(kEgaMode);
      SetEgaPalette();
      DecodePlanar16(source);
      break;
    default:
      DecodeCga4(source);
      break;
  }
  return 0;
}
