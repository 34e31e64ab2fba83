/*
 * Decodes the bytes of a BMP file into a TPixelImage. ParseBmpFile supplies the header facts, and
 * PaletteOf and MasksOf read the colour table or bit-field masks that follow the header. DecodeBmp
 * then converts each pixel of each row according to its bit depth. Rows are stored bottom-up
 * unless the header says top-down, and the loop maps them so that image row 0 is the top of the
 * picture.
 */
#include "skin/data/bmp_decoder.h"

#include <array>
#include <bit>
#include <vector>

#include "skin/primitives/colour_arithmetic.h"
#include "skin/store/bmp_header.h"
#include "skin/store/byte_order.h"

namespace tessalo::skin {
namespace {

constexpr size_t kFileHeaderSize = 14;

// Scales the bits under mask to 0..255.
uint32_t MaskedChannel(uint32_t value, uint32_t mask) {
  // A zero mask gives channel 0, which also keeps countr_zero and the division below away from an
  // empty mask.
  if (mask == 0) {
    return 0;
  }
  int shift = std::countr_zero(mask);
  uint32_t maximum = mask >> shift;
  // Example: with mask 0x7C00 the shift is 10 and the maximum 31, so a field of 31 gives 255 and a
  // field of 16 gives 16*255/31 = 131.
  return ((value & mask) >> shift) * 255 / maximum;
}

struct TMasks {
  uint32_t red;
  uint32_t green;
  uint32_t blue;
};

TMasks MasksOf(std::span<const uint8_t> file, const TBmpInfo& info) {
  if (info.compression == kBmpBitFields) {
    // Right after a 40-byte header, or inside the larger ones at the same place.
    size_t at = kFileHeaderSize + 40;
    return {ReadUInt32Le(file, at), ReadUInt32Le(file, at + 4), ReadUInt32Le(file, at + 8)};
  }
  // Without bit fields, 16-bit pixels use 5-5-5 masks and 32-bit pixels use 8-8-8, which ignores
  // the top byte.
  if (info.bitCount == 16) {
    return {0x7C00, 0x03E0, 0x001F};
  }
  return {0xFF0000, 0x00FF00, 0x0000FF};
}

std::vector<uint32_t> PaletteOf(std::span<const uint8_t> file, const TBmpInfo& info) {
  // The palette holds 2^bitCount entries for depths up to 8 bits and a single entry otherwise.
  // Every index computed below fits: the 1-bit index is masked to 1, the 4-bit index to 15, and
  // the 8-bit index is one byte. Entries beyond colorCount stay 0.
  std::vector<uint32_t> palette(size_t{1} << (info.bitCount <= 8 ? info.bitCount : 0), 0);
  // The 12-byte core header uses 3-byte colour triples, while the larger headers use 4-byte
  // entries with a spare byte.
  size_t entrySize = info.infoHeaderSize == 12 ? 3 : 4;
  size_t at = kFileHeaderSize + info.infoHeaderSize;
  for (uint32_t i = 0; i < info.colorCount && i < palette.size(); ++i) {
    const uint8_t* entry = file.data() + at + i * entrySize;
    // Palette entries are stored in blue, green, red order.
    palette[i] = MakeColour(entry[2], entry[1], entry[0]);
  }
  return palette;
}

}  // namespace

TPixelImage DecodeBmp(std::span<const uint8_t> file) {
  std::optional<TBmpInfo> info = ParseBmpFile(file);
  if (!info || !IsDrawableCompression(info->compression)) {
    return {};
  }
  // ParseBmpFile has checked that every row lies inside the file.
  size_t rowBytes = (static_cast<size_t>(info->width) * info->bitCount + 31) / 32 * 4;
  std::vector<uint32_t> palette = PaletteOf(file, *info);
  // The three masks occupy bytes 54 to 65, so a bit-field file shorter than 66 bytes is rejected
  // before MasksOf reads them.
  if (info->compression == kBmpBitFields && kFileHeaderSize + 52 > file.size()) {
    return {};
  }
  TMasks masks = MasksOf(file, *info);
  TPixelImage image(info->width, info->height);
  for (int y = 0; y < info->height; ++y) {
    int fileRow = info->topDown ? y : info->height - 1 - y;
    // rowBytes rounds each row up to whole 4-byte words; for example, 10 pixels at 24 bits are 240
    // bits, which gives (240+31)/32*4 = 32 bytes.
    const uint8_t* row = file.data() + info->pixelOffset + static_cast<size_t>(fileRow) * rowBytes;
    for (int x = 0; x < info->width; ++x) {
      uint32_t colour = 0;
      switch (info->bitCount) {
        case 1:
          // The most significant bit comes first: x = 9 reads byte 1 shifted right by 6.
          colour = palette[(row[x / 8] >> (7 - x % 8)) & 1];
          break;
        case 4:
          // The high nibble holds the even pixel and the low nibble the odd one.
          colour = palette[(row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF];
          break;
        case 8:
          colour = palette[row[x]];
          break;
        case 16: {
          uint32_t value = ReadUInt16Le(std::span(row + 2 * x, 2), 0);
          colour = MakeColour(MaskedChannel(value, masks.red), MaskedChannel(value, masks.green),
                              MaskedChannel(value, masks.blue));
          break;
        }
        case 24:
          // 24-bit pixels are stored as blue, green, red.
          colour = MakeColour(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
          break;
        case 32: {
          uint32_t value = ReadUInt32Le(std::span(row + 4 * x, 4), 0);
          colour = MakeColour(MaskedChannel(value, masks.red), MaskedChannel(value, masks.green),
                              MaskedChannel(value, masks.blue));
          break;
        }
      }
      image.SetPixel(x, y, colour);
    }
  }
  return image;
}

}  // namespace tessalo::skin
