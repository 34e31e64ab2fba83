#include "skin/data/bmp_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "skin/store/byte_order.h"
#include "skin_fixture.h"
#include "store_fixtures.h"

namespace tessalo::skin {
namespace {

using testing::BmpFile;

TEST(BmpDecoderTest, TwentyFourBitRowsComeBackTopFirstWithPaddingSkipped) {
  // Width 3 makes each row 9 bytes plus 3 of padding.
  TPixelImage image(3, 2);
  image.SetPixel(0, 0, 0x0000FF);
  image.SetPixel(1, 0, 0x00FF00);
  image.SetPixel(2, 0, 0xFF0000);
  image.SetPixel(0, 1, 0xFF00FF);
  image.SetPixel(1, 1, 0x123456);
  image.SetPixel(2, 1, 0xFFFFFF);
  EXPECT_EQ(DecodeBmp(BmpFile(image)), image);
}

TEST(BmpDecoderTest, TopDownFileKeepsItsRowOrder) {
  TPixelImage image(2, 2);
  image.SetPixel(0, 0, 0x010203);
  image.SetPixel(1, 1, 0x040506);
  std::vector<uint8_t> file = BmpFile(image);
  // Negative height: the rows are stored from the top, so swap them too.
  int32_t negative = -2;
  std::memcpy(file.data() + 22, &negative, 4);
  std::vector<uint8_t> rows(file.begin() + 54, file.end());
  std::copy(rows.begin() + 8, rows.end(), file.begin() + 54);
  std::copy(rows.begin(), rows.begin() + 8, file.begin() + 62);
  EXPECT_EQ(DecodeBmp(file), image);
}

TEST(BmpDecoderTest, PalettedFilesUseTheirPalette) {
  // The fixture's grey palette maps index i to grey i * 255 / (2^bits - 1); pixel bytes
  // are 0, 7, 14, ... in file order (bottom row first).
  std::vector<uint8_t> eightBit = fixtures::MakeBmp(2, 1, 8);
  TPixelImage decoded = DecodeBmp(eightBit);
  ASSERT_EQ(decoded.Dimensions(), (Size{2, 1}));
  EXPECT_EQ(decoded.Pixel(0, 0), 0x000000u);
  EXPECT_EQ(decoded.Pixel(1, 0), 0x070707u);

  std::vector<uint8_t> oneBit = fixtures::MakeBmp(8, 1, 1);
  oneBit[oneBit.size() - 4] = 0b10100000;
  decoded = DecodeBmp(oneBit);
  EXPECT_EQ(decoded.Pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(decoded.Pixel(1, 0), 0x000000u);
  EXPECT_EQ(decoded.Pixel(2, 0), 0xFFFFFFu);

  std::vector<uint8_t> fourBit = fixtures::MakeBmp(2, 1, 4);
  fourBit[fourBit.size() - 4] = 0xF3;
  decoded = DecodeBmp(fourBit);
  EXPECT_EQ(decoded.Pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(decoded.Pixel(1, 0), 0x333333u);
}

TEST(BmpDecoderTest, SixteenBitDefaultsToFiveBitsPerChannel) {
  std::vector<uint8_t> file = fixtures::MakeBmp(1, 1, 16);
  // Red all ones, green zero, blue all ones.
  file[file.size() - 4] = 0x1F;
  file[file.size() - 3] = 0x7C;
  EXPECT_EQ(DecodeBmp(file).Pixel(0, 0), 0xFF00FFu);
}

TEST(BmpDecoderTest, UnusableFilesGiveAnEmptyImage) {
  std::vector<uint8_t> good = BmpFile(TPixelImage(4, 4, 0x808080));
  std::vector<uint8_t> truncated(good.begin(), good.end() - 10);
  std::vector<uint8_t> rle = fixtures::MakeBmp(4, 4, 8);
  rle[30] = 1;  // run-length compression
  std::vector<uint8_t> notBitmap = fixtures::Bytes("not a bitmap at all, just text......");
  for (const auto& file : {truncated, rle, notBitmap, std::vector<uint8_t>{}}) {
    EXPECT_TRUE(DecodeBmp(file).IsEmpty());
  }
}

}  // namespace
}  // namespace tessalo::skin
