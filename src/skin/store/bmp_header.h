#pragma once
// The headers of a Windows bitmap file, checked so that a later step can hand the file
// to the platform without reading past its end.

#include <cstdint>
#include <optional>
#include <span>

namespace tessalo::skin {

struct TBmpInfo {
  int32_t width = 0;
  int32_t height = 0;     // always positive; see topDown
  bool topDown = false;   // rows stored from the top (negative height in the file)
  uint16_t bitCount = 0;  // 1, 4, 8, 16, 24 or 32
  uint32_t compression = 0;
  uint32_t infoHeaderSize = 0;  // 12 for the old core header, 40 or more otherwise
  uint32_t colorCount = 0;      // palette entries
  uint32_t pixelOffset = 0;     // where the pixels start in the file
};

inline constexpr uint32_t kBmpRgb = 0;
inline constexpr uint32_t kBmpRle8 = 1;
inline constexpr uint32_t kBmpRle4 = 2;
inline constexpr uint32_t kBmpBitFields = 3;

// The file's layout, or nullopt when it is not a bitmap file this program can show:
// wrong signature, an unknown header or compression, impossible dimensions, or a
// palette or pixel array that runs past the end.
std::optional<TBmpInfo> ParseBmpFile(std::span<const uint8_t> file);

// Whether the skin's decoder draws pixels stored this way: plain or with bit-field masks,
// never run-length compressed.
constexpr bool IsDrawableCompression(uint32_t compression) {
  return compression == kBmpRgb || compression == kBmpBitFields;
}

}  // namespace tessalo::skin
