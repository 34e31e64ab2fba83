#pragma once
// Constants of the embedded debug-data container (the "FLDATA" resource) that the
// reader and the build-time writer share.

#include <cstdint>
#include <optional>

namespace tessalo {

inline constexpr uint32_t kEmbeddedMagic = 0x100FAB10;
inline constexpr uint32_t kEmbeddedOldMagic = 0x000FAB10;

// The newest data version this reader understands, and the one the writer writes.
inline constexpr uint16_t kEmbeddedVersion = 6020;

// Version thresholds of the layout.
inline constexpr uint16_t kFlagBytesVersion = 6000;      // two flag bytes after the date
inline constexpr uint16_t kSeparateBlocksVersion = 500;  // symbols, options, check, debug
inline constexpr uint16_t kSingleStreamVersion = 450;    // 450..499: one zlib stream
inline constexpr uint16_t kLeadingBlockVersion = 405;    // 405..499: skipped leading block
inline constexpr uint16_t kEscapeVersion = 423;          // the 4-byte entry's escape
inline constexpr uint16_t kContinuationVersion = 502;    // name length byte >= 128

// Code offsets count from here above the module's load address.
inline constexpr uint64_t kCodeOffsetBase = 0x1000;

// Names of data older than kSeparateBlocksVersion are XORed with this byte.
inline constexpr uint8_t kOldNameKey = 0x6B;

// Appended to a unit name without "." when the names can be read.
inline constexpr const char* kEmbeddedUnitExtension = ".cpp";

// The id that no symbol can be asked for.
inline constexpr uint8_t kNoSymbolId = 255;

// The 4-byte entry whose line and address fields hold this value (bits 4..31) is
// followed by two 16-bit steps.
inline constexpr uint32_t kLineEntryEscape = 0x0FFEFFFE;

// 600..602 stand for 6000..6002; anything above kEmbeddedVersion is refused.
inline std::optional<uint16_t> NormalizedEmbeddedVersion(uint16_t stored) {
  uint16_t version = stored;
  if (stored >= 600 && stored <= 602) {
    version = static_cast<uint16_t>(stored % 600 + 6000);
  }
  if (version > kEmbeddedVersion) {
    return std::nullopt;
  }
  return version;
}

inline bool IsEmbeddedMagic(uint32_t value) {
  return value == kEmbeddedMagic || value == kEmbeddedOldMagic;
}

}  // namespace tessalo
