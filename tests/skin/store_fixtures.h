#pragma once
// Hand-made skin stores, LZHUF streams and bitmap files for the reader tests. They are
// built here, independently of the packer, so that the readers are tested in the
// Windows build too and malformed stores can be made on purpose.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "skin/store/lzh_tree.h"

namespace tessalo::skin::fixtures {

// Writes LZHUF symbols one by one, coded as the decoder reads them.
class TLzhStreamWriter {
 public:
  void Literal(uint8_t byte);
  // position: how far back the copy starts, minus one (0 .. 4095).
  void Match(int length, int position);
  // The 32-bit unpacked length, then the bits, zero-padded to a whole byte.
  std::vector<uint8_t> Finish(uint32_t unpackedLength) const;

 private:
  void PutSymbol(int symbol);
  void PutBits(uint32_t value, int count);

  lzh::TLzhTree tree_;
  std::vector<bool> bits_;
};

// A compressed store of nothing but literals.
std::vector<uint8_t> PackLiterals(std::span<const uint8_t> data);

// The parts of an unpacked store, each of which a test may get wrong on purpose.
struct TArchiveLayout {
  uint32_t version = 20000;
  std::string names;                    // the names text exactly as stored
  std::optional<int32_t> namesLength;   // the header's field; names.size() when unset
  std::optional<size_t> extensionSize;  // the version's size when unset
  std::vector<uint32_t> sizes;
  std::vector<uint8_t> data;
};

// Reserved bytes and extension block are filled with junk a reader must not interpret.
std::vector<uint8_t> ArchiveBytes(const TArchiveLayout& layout);

// A layout holding the given entries correctly.
TArchiveLayout LayoutOf(const std::vector<std::pair<std::string, std::string>>& entries,
                        uint32_t version = 20000);

// A valid bottom-up bitmap file with an info header and a grey palette for 8 bits or less.
std::vector<uint8_t> MakeBmp(int32_t width, int32_t height, uint16_t bitCount);

std::vector<uint8_t> Bytes(std::string_view text);

}  // namespace tessalo::skin::fixtures
