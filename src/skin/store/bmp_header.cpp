/*
 * Reads a bitmap file's headers and rejects any layout that could not be read within the file's
 * bytes. Fields come from the core or a longer info header. Planes, bit count, compression and
 * dimensions are checked first, then the palette, the pixel offset and, for uncompressed data, the
 * whole pixel array.
 */
#include "skin/store/bmp_header.h"

#include "skin/store/byte_order.h"

namespace tessalo::skin {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
// Large enough for any skin, small enough that row arithmetic cannot overflow.
constexpr int64_t kMaxDimension = 1 << 16;

bool IsKnownInfoHeaderSize(uint32_t size) {
  switch (size) {
    case 12:   // core
    case 40:   // info
    case 52:   // info with RGB masks
    case 56:   // info with RGBA masks
    case 64:   // OS/2 2.x
    case 108:  // v4
    case 124:  // v5
      return true;
    default:
      return false;
  }
}

bool IsValidBitCount(uint16_t bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
         bitCount == 32;
}

bool IsValidCompression(uint32_t compression, uint16_t bitCount) {
  switch (compression) {
    case kBmpRgb:
      return true;
    case kBmpRle8:
      return bitCount == 8;
    case kBmpRle4:
      return bitCount == 4;
    case kBmpBitFields:
      return bitCount == 16 || bitCount == 32;
    default:
      return false;
  }
}

}  // namespace

std::optional<TBmpInfo> ParseBmpFile(std::span<const uint8_t> file) {
  // 26 bytes, the file header plus the smallest info header, put the reads at offsets 10 and 14 in
  // range.
  if (file.size() < kFileHeaderSize + kCoreHeaderSize || file[0] != 'B' || file[1] != 'M') {
    return std::nullopt;
  }
  TBmpInfo info;
  info.pixelOffset = ReadUInt32Le(file, 10);
  info.infoHeaderSize = ReadUInt32Le(file, 14);
  // Every known size beyond 12 is at least 40, so once the whole info header fits, the reads up to
  // offset 50 are in range.
  if (!IsKnownInfoHeaderSize(info.infoHeaderSize) ||
      file.size() < kFileHeaderSize + info.infoHeaderSize) {
    return std::nullopt;
  }

  int64_t height = 0;
  uint16_t planes = 0;
  uint32_t colorsUsed = 0;
  uint32_t paletteEntrySize = 4;
  uint32_t masksSize = 0;
  // The core header holds unsigned 16-bit dimensions and no compression field, so such a file is
  // never top-down and stays kBmpRgb.
  if (info.infoHeaderSize == kCoreHeaderSize) {
    info.width = ReadUInt16Le(file, 18);
    height = ReadUInt16Le(file, 20);
    planes = ReadUInt16Le(file, 22);
    info.bitCount = ReadUInt16Le(file, 24);
    paletteEntrySize = 3;
  } else {
    info.width = static_cast<int32_t>(ReadUInt32Le(file, 18));
    height = static_cast<int32_t>(ReadUInt32Le(file, 22));
    planes = ReadUInt16Le(file, 26);
    info.bitCount = ReadUInt16Le(file, 28);
    info.compression = ReadUInt32Le(file, 30);
    colorsUsed = ReadUInt32Le(file, 46);
    // The plain info header keeps its three bit-field masks after itself.
    if (info.infoHeaderSize == 40 && info.compression == kBmpBitFields) {
      masksSize = 12;
    }
  }
  if (planes != 1 || !IsValidBitCount(info.bitCount) ||
      !IsValidCompression(info.compression, info.bitCount)) {
    return std::nullopt;
  }
  info.topDown = height < 0;
  if (info.topDown && info.compression != kBmpRgb && info.compression != kBmpBitFields) {
    return std::nullopt;
  }
  int64_t rows = height < 0 ? -height : height;
  if (info.width <= 0 || info.width > kMaxDimension || rows == 0 || rows > kMaxDimension) {
    return std::nullopt;
  }
  info.height = static_cast<int32_t>(rows);

  uint32_t fullPalette = info.bitCount <= 8 ? (1u << info.bitCount) : 0;
  // A smaller nonzero colorsUsed shortens the palette: 8 bits with 16 used gives 16 entries, and
  // with 0 used gives 256. Above 8 bits fullPalette is 0, so colorCount is 0.
  info.colorCount = colorsUsed != 0 && colorsUsed < fullPalette ? colorsUsed : fullPalette;
  uint64_t paletteEnd = uint64_t{kFileHeaderSize} + info.infoHeaderSize + masksSize +
                        uint64_t{info.colorCount} * paletteEntrySize;
  if (paletteEnd > file.size() || info.pixelOffset < kFileHeaderSize + info.infoHeaderSize ||
      info.pixelOffset > file.size()) {
    return std::nullopt;
  }
  if (info.compression == kBmpRgb || info.compression == kBmpBitFields) {
    // Rows are padded to 4 bytes: width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12 bytes.
    // Run-length data has no fixed size, so it is not measured.
    uint64_t rowBytes = (uint64_t{static_cast<uint32_t>(info.width)} * info.bitCount + 31) / 32 * 4;
    if (rowBytes * static_cast<uint64_t>(rows) > file.size() - info.pixelOffset) {
      return std::nullopt;
    }
  }
  return info;
}

}  // namespace tessalo::skin
