/*
 * Tests reducing a 32-bit bitmap to an indexed image of at most 256 colours and writing that image
 * as a palette PNG. TestBitmap builds the input with padded rows, and ReduceToPalette turns it
 * into a palette plus one index per pixel. The bytes from EncodePng are split into chunks, each
 * CRC is checked with zlib, and the image data is inflated back. A last check hands the file to
 * ImageMagick's identify when it is installed.
 */
#include "crash/dialogs/palette_image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace tessalo {
namespace {

// A 32-bit bitmap with a padded row, filled by `colour(x, y)`.
struct TestBitmap {
  // stride is the row length in bytes: four per pixel plus 8 padding bytes. The padding keeps its
  // 0xEE fill, so pixels come only from the first width * 4 bytes of each row.
  int width, height, stride;
  std::vector<uint8_t> bytes;

  template <typename F>
  TestBitmap(int w, int h, F colour)
      : width(w), height(h), stride(w * 4 + 8), bytes(stride * h, 0xEE) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        TRgb c = colour(x, y);
        uint8_t* p = &bytes[y * stride + 4 * x];
        // Pixels are stored as blue, green, red, then a zero fourth byte.
        p[0] = c.blue;
        p[1] = c.green;
        p[2] = c.red;
        p[3] = 0;
      }
    }
  }
  TPaletteImage Reduced() const { return ReduceToPalette(bytes.data(), width, height, stride); }
};

TRgb ColourAt(const TPaletteImage& image, int x, int y) {
  // at() throws on an index outside the palette or the image, so a bad index fails the test
  // instead of reading past the vectors.
  return image.palette.at(image.indices.at(y * image.width + x));
}

TEST(ReduceToPalette, FewColoursAreKeptExactly) {
  TestBitmap bitmap(17, 5, [](int x, int y) {
    return TRgb{static_cast<uint8_t>(x * 15), static_cast<uint8_t>(y * 50), 7};
  });
  TPaletteImage image = bitmap.Reduced();
  // Red differs per column and green per row, giving 17 x 5 = 85 distinct colours. That is under
  // 256, so each colour is kept exactly.
  EXPECT_EQ(image.palette.size(), 85u);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 17; ++x) {
      EXPECT_EQ(ColourAt(image, x, y),
                (TRgb{static_cast<uint8_t>(x * 15), static_cast<uint8_t>(y * 50), 7}));
    }
  }
}

TEST(ReduceToPalette, ManyColoursBecomeAtMost256CloseOnes) {
  // Every pixel a different colour: 256 x 64 = 16384 colours.
  auto colour = [](int x, int y) {
    return TRgb{static_cast<uint8_t>(x), static_cast<uint8_t>(y * 4),
                static_cast<uint8_t>(255 - x)};
  };
  TestBitmap bitmap(256, 64, colour);
  TPaletteImage image = bitmap.Reduced();
  EXPECT_LE(image.palette.size(), 256u);
  EXPECT_GT(image.palette.size(), 16u);
  // Pixels are sampled every 7th row and every 13th column. Reduced colours only need to be close:
  // within 32 on red and green and within 64 on blue.
  for (int y = 0; y < 64; y += 7) {
    for (int x = 0; x < 256; x += 13) {
      TRgb want = colour(x, y);
      TRgb got = ColourAt(image, x, y);
      EXPECT_LE(std::abs(want.red - got.red), 32) << x << "," << y;
      EXPECT_LE(std::abs(want.green - got.green), 32) << x << "," << y;
      EXPECT_LE(std::abs(want.blue - got.blue), 64) << x << "," << y;
    }
  }
}

uint32_t ReadUint32(const std::vector<uint8_t>& bytes, size_t at) {
  return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
         (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

struct Chunk {
  std::string type;
  std::vector<uint8_t> data;
};

// Walks the chunks after the 8-byte signature. Each chunk is a big-endian 4-byte length, a 4-byte
// type, its data, and a CRC-32 over type and data. The walk must end exactly at the end of the
// buffer, so trailing bytes or a truncated chunk fail the test.
std::vector<Chunk> ChunksOf(const std::vector<uint8_t>& png) {
  std::vector<Chunk> chunks;
  size_t at = 8;
  while (at + 12 <= png.size()) {
    uint32_t length = ReadUint32(png, at);
    Chunk chunk{std::string(png.begin() + at + 4, png.begin() + at + 8),
                std::vector<uint8_t>(png.begin() + at + 8, png.begin() + at + 8 + length)};
    uLong crc = crc32(0, png.data() + at + 4, 4 + length);
    EXPECT_EQ(ReadUint32(png, at + 8 + length), crc) << chunk.type;
    chunks.push_back(std::move(chunk));
    at += 12 + length;
  }
  EXPECT_EQ(at, png.size());
  return chunks;
}

TEST(EncodePng, WritesAPaletteImageWhoseRowsInflateBack) {
  TPaletteImage image{3, 2, {{255, 0, 0}, {0, 255, 0}}, {0, 1, 0, 1, 1, 1}};
  std::vector<uint8_t> png = EncodePng(image);
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 8),
            (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  std::vector<Chunk> chunks = ChunksOf(png);
  ASSERT_EQ(chunks.size(), 4u);
  EXPECT_EQ(chunks[0].type, "IHDR");
  // IHDR holds width 3 and height 2 as big-endian 32-bit values, then bit depth 8, colour type 3
  // (palette), and zero for compression, filter and interlace.
  EXPECT_EQ(chunks[0].data, (std::vector<uint8_t>{0, 0, 0, 3, 0, 0, 0, 2, 8, 3, 0, 0, 0}));
  EXPECT_EQ(chunks[1].type, "PLTE");
  // PLTE has 768 bytes, which is 256 RGB entries, even though only two colours are used. Byte 0 is
  // the first entry's red and byte 4 is the second entry's green.
  ASSERT_EQ(chunks[1].data.size(), 768u);
  EXPECT_EQ(chunks[1].data[0], 255);
  EXPECT_EQ(chunks[1].data[4], 255);
  EXPECT_EQ(chunks[2].type, "IDAT");
  EXPECT_EQ(chunks[3].type, "IEND");

  // Each of the two rows inflates to a filter byte of 0 and then three one-byte indices: 2 x (1 +
  // 3) = 8 bytes.
  std::vector<uint8_t> rows(8);
  uLongf size = rows.size();
  ASSERT_EQ(uncompress(rows.data(), &size, chunks[2].data.data(), chunks[2].data.size()), Z_OK);
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(rows, (std::vector<uint8_t>{0, 0, 1, 0, 0, 1, 1, 1}));
}

// ImageMagick reads what we write, and sees no more than 256 colours.
TEST(EncodePng, AnIndependentReaderOpensTheFile) {
  // The test is skipped, not failed, where identify cannot run.
  if (std::system("identify -version > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "ImageMagick's identify is not installed";
  }
  TestBitmap bitmap(300, 40, [](int x, int y) {
    return TRgb{static_cast<uint8_t>(x), static_cast<uint8_t>(y * 6), static_cast<uint8_t>(x ^ y)};
  });
  std::vector<uint8_t> png = EncodePng(bitmap.Reduced());
  auto path = std::filesystem::temp_directory_path() / "palette_image_test.png";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), png.size());
  // %w, %h and %k print the width, the height and the count of distinct colours.
  std::string command = "identify -format '%w %h %k' " + path.string();
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  int width = 0, height = 0, colours = 0;
  int read = fscanf(pipe, "%d %d %d", &width, &height, &colours);
  EXPECT_EQ(pclose(pipe), 0);
  // The file is removed before the count of scanned values is checked, so a failed parse still
  // cleans up.
  std::filesystem::remove(path);
  ASSERT_EQ(read, 3);
  EXPECT_EQ(width, 300);
  EXPECT_EQ(height, 40);
  EXPECT_LE(colours, 256);
  EXPECT_GT(colours, 16);
}

}  // namespace
}  // namespace tessalo
