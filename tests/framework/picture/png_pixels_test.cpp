// PNG decoding: exact pixels of a picture made here, premultiplied and in blue, green,
// red, alpha order; the shipped pictures; a clear error for bytes it cannot read.

#include "framework/picture/png_pixels.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessalo::testing {
namespace {

// Writes the value most significant byte first, as PNG stores its numbers: 13 becomes 00 00 00 0D.
void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<uint8_t>(value >> shift));
  }
}

// Lays out one chunk as length, type, data and CRC. The length counts only the data, while the CRC
// covers both type and data, which is why those two are joined in one buffer first.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  PutBigEndian(out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// An 8-bit RGBA PNG of one row, each row filtered with "none".
std::vector<uint8_t> RgbaPng(const std::vector<uint8_t>& rgba, uint32_t width) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBigEndian(header, width);
  // The height is always 1, so rgba must hold exactly width * 4 bytes.
  PutBigEndian(header, 1);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // depth 8, RGBA, no interlace
  PutChunk(png, "IHDR", header);
  // Each row starts with a filter byte, 0 meaning none; with one row, one byte is enough.
  std::vector<uint8_t> raw = {0};
  raw.insert(raw.end(), rgba.begin(), rgba.end());
  // compressBound gives zlib's worst-case size. compress writes the real length into packedSize,
  // and the buffer is cut to that length.
  std::vector<uint8_t> packed(compressBound(static_cast<uLong>(raw.size())));
  uLongf packedSize = static_cast<uLongf>(packed.size());
  compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
  packed.resize(packedSize);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", {});
  return png;
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngPixels, ColoursArePremultipliedInBlueGreenRedAlphaOrder) {
  const std::vector<uint8_t> rgba = {
      255, 0,   0,   255,  // opaque red
      0,   0,   255, 128,  // half-clear blue
      10,  200, 30,  0,    // clear: no colour left
      255, 255, 255, 51,   // white at a fifth
  };
  TPngPixels pixels = DecodePng(RgbaPng(rgba, 4));
  EXPECT_EQ(pixels.width, 4);
  EXPECT_EQ(pixels.height, 1);
  // Each colour is scaled by alpha / 255: blue 255 at alpha 128 gives 128, white at 51 gives 51,
  // and alpha 0 leaves no colour. Red 255, 0, 0 becomes 0, 0, 255 in blue-first order.
  const std::vector<uint8_t> expected = {
      0,   0,  255, 255,  //
      128, 0,  0,   128,  //
      0,   0,  0,   0,    //
      51,  51, 51,  51,   //
  };
  EXPECT_EQ(pixels.bgra, expected);
}

TEST(PngPixels, ShippedPicturesDecodeWithTheirSizes) {
  struct Case {
    const char* file;
    int width;
    int height;
  };
  for (const Case& c : {Case{"logo.png", 103, 66}, Case{"logo_large.png", 256, 256}}) {
    // PICTURES_FOLDER is joined to the file name as it stands, so it must end in a separator.
    TPngPixels pixels = DecodePng(ReadFile(std::string(PICTURES_FOLDER) + c.file));
    EXPECT_EQ(pixels.width, c.width) << c.file;
    EXPECT_EQ(pixels.height, c.height) << c.file;
    // The assertion ends the test here, so the loop below never reads past a short buffer.
    ASSERT_EQ(pixels.bgra.size(), size_t(c.width) * c.height * 4) << c.file;
    for (size_t i = 0; i < pixels.bgra.size(); i += 4) {
      uint8_t alpha = pixels.bgra[i + 3];
      // In a premultiplied pixel, no colour channel can be above its alpha.
      ASSERT_TRUE(pixels.bgra[i] <= alpha && pixels.bgra[i + 1] <= alpha &&
                  pixels.bgra[i + 2] <= alpha)
          << c.file << ": pixel " << i / 4 << " is not premultiplied";
    }
  }
}

TEST(PngPixels, BadBytesGiveAClearError) {
  std::vector<uint8_t> good = RgbaPng({1, 2, 3, 4}, 1);
  // Forty bytes keep the 8-byte signature, the whole 25-byte IHDR chunk, and the IDAT length and
  // type, but none of the compressed data.
  std::vector<uint8_t> truncated(good.begin(), good.begin() + 40);
  std::vector<uint8_t> damaged = good;
  damaged[41] ^= 0xFF;  // the compressed pixels' header, after the signature and IHDR
  std::vector<uint8_t> huge = RgbaPng({1, 2, 3, 4}, 1);
  huge[16] = 0x7F;  // a width of about two thousand million
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {{"empty", {}},
                        {"not a PNG", {'B', 'M', 0, 0, 0, 0}},
                        {"truncated", truncated},
                        {"damaged pixels", damaged},
                        {"too large", huge}};
  for (const Case& c : cases) {
    try {
      DecodePng(c.bytes);
      ADD_FAILURE() << c.name << " was decoded";
    } catch (const std::runtime_error& error) {
      // rfind from position 0 returns 0 only when the message starts with the prefix.
      EXPECT_EQ(std::string(error.what()).rfind("Cannot decode the picture: ", 0), 0u)
          << c.name << ": " << error.what();
    }
  }
}

}  // namespace
}  // namespace tessalo::testing
