/*
 * Exercises the bitmap header parser in three ways: on files the fixture builds, on a hand-made
 * file with the short 12-byte header, and on copies of a valid 24-bit file damaged one field at a
 * time. A good parse reports the width, the absolute height with a top-down flag for a negative
 * height, the bit count, the palette size and the pixel offset. Every damaged copy must make the
 * parse return no value.
 */
#include "skin/store/bmp_header.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "skin/store/byte_order.h"
#include "store_fixtures.h"

namespace tessalo::skin {
namespace {

using fixtures::MakeBmp;

// Writes the value little-endian, low byte first; offset + 4 must stay within the file.
void Put32(std::vector<uint8_t>& file, size_t offset, uint32_t value) {
  for (int index = 0; index < 4; ++index) {
    file[offset + index] = static_cast<uint8_t>(value >> (8 * index));
  }
}

TEST(BmpHeaderTest, ReadsTheLayoutOfValidFiles) {
  struct Case {
    int32_t width;
    int32_t height;
    uint16_t bitCount;
    uint32_t colorCount;
  };
  // Paletted depths expect 2^bits colours and the others none, so the pixel offset is the 54-byte
  // headers plus 4 bytes a colour, e.g. 54 + 4 * 16 = 118 at 4 bits; the last case stores a
  // negative height.
  const Case cases[] = {
      {1, 1, 1, 2}, {13, 3, 4, 16}, {5, 2, 8, 256}, {3, 3, 16, 0}, {3, 4, 24, 0}, {2, -5, 32, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bitCount);
    std::vector<uint8_t> file = MakeBmp(c.width, c.height, c.bitCount);
    std::optional<TBmpInfo> info = ParseBmpFile(file);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->width, c.width);
    EXPECT_EQ(info->height, c.height < 0 ? -c.height : c.height);
    EXPECT_EQ(info->topDown, c.height < 0);
    EXPECT_EQ(info->bitCount, c.bitCount);
    EXPECT_EQ(info->colorCount, c.colorCount);
    EXPECT_EQ(info->pixelOffset, 54 + 4 * c.colorCount);
  }
}

TEST(BmpHeaderTest, ReadsTheOldCoreHeader) {
  // Signature, then unused size and reserved fields, then pixel offset 32 (14 + 12 + 6), then a
  // 12-byte core header with 16-bit width 2, height 1, one plane and 1 bit a pixel.
  std::vector<uint8_t> file = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 26 + 6, 0, 0,
                               0,   12,  0, 0, 0, 2, 0, 1, 0, 1, 0,      1, 0};
  file.insert(file.end(), {0, 0, 0, 255, 255, 255});  // two palette entries of 3 bytes
  // Two 1-bit pixels fit in one byte, and the row is padded to 4 bytes.
  file.insert(file.end(), {0x40, 0, 0, 0});           // one row
  std::optional<TBmpInfo> info = ParseBmpFile(file);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->infoHeaderSize, 12u);
  EXPECT_EQ(info->width, 2);
  EXPECT_EQ(info->colorCount, 2u);
}

TEST(BmpHeaderTest, RefusesFilesThatCannotBeShownSafely) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  // Offsets into the 14-byte file header and 40-byte info header: 10 pixel offset, 14 header size,
  // 18 width, 22 height, 26 planes, 28 bit count, 30 compression.
  const Case cases[] = {
      {"empty", [](auto& f) { f.clear(); }},
      {"signature", [](auto& f) { f[1] = 'A'; }},
      {"header size", [](auto& f) { Put32(f, 14, 41); }},
      {"header past the end", [](auto& f) { f.resize(30); }},
      {"zero width", [](auto& f) { Put32(f, 18, 0); }},
      {"negative width", [](auto& f) { Put32(f, 18, 0xFFFFFFFF); }},
      {"zero height", [](auto& f) { Put32(f, 22, 0); }},
      {"lowest height", [](auto& f) { Put32(f, 22, 0x80000000); }},
      {"huge width", [](auto& f) { Put32(f, 18, 0x7FFFFFFF); }},
      {"two planes", [](auto& f) { f[26] = 2; }},
      {"bit count 3", [](auto& f) { f[28] = 3; }},
      {"compression unknown", [](auto& f) { Put32(f, 30, 4); }},
      {"run-length with 24 bits", [](auto& f) { Put32(f, 30, 1); }},
      {"pixels one byte short", [](auto& f) { f.pop_back(); }},
      {"pixel offset past the end",
       [](auto& f) { Put32(f, 10, static_cast<uint32_t>(f.size() + 1)); }},
      {"pixel offset inside the header", [](auto& f) { Put32(f, 10, 20); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh 4 x 3 file that is first shown to parse, so only the one
    // damaged field can make it fail.
    std::vector<uint8_t> file = MakeBmp(4, 3, 24);
    ASSERT_TRUE(ParseBmpFile(file).has_value());
    c.damage(file);
    EXPECT_FALSE(ParseBmpFile(file).has_value());
  }
}

TEST(BmpHeaderTest, RefusesAPalettePastTheEnd) {
  std::vector<uint8_t> file = MakeBmp(1, 1, 8);
  // An 8-bit file with a zero colour count needs 256 entries, or 1024 bytes, which the 100 bytes
  // after the header cannot hold.
  file.resize(54 + 100);
  Put32(file, 10, 54);
  EXPECT_FALSE(ParseBmpFile(file).has_value());
  // A file that says it uses fewer colours needs only those.
  Put32(file, 46, 20);
  // Twenty colours take 80 bytes, so the pixels start at 134, and the single padded 4-byte row
  // still fits in the 154-byte file.
  Put32(file, 10, 54 + 80);
  EXPECT_TRUE(ParseBmpFile(file).has_value());
}

}  // namespace
}  // namespace tessalo::skin
