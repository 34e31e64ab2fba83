/*
 * Checks the packer against the unpacker. Every data kind, at sizes placed around the stream's
 * boundaries, must round-trip unchanged, and repetitive data must shrink under fixed bounds. Input
 * that is only literals must pack to exactly the bytes of the hand-written literal streams. When
 * an external LHA program is configured, that program must extract a level-0 archive built around
 * the packed bits back to the original bytes.
 */
#include "skin_packer/lzh_encoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "skin/store/lzh.h"
#include "store_fixtures.h"
#include "temp_folder.h"
#include "test_data.h"

namespace tessalo::skin {
namespace {

using fixtures::KindName;
using fixtures::MakeData;
using fixtures::TDataKind;
using packer::LzhPack;

// Each kind is crossed with every entry of kSizes in the round-trip test, and with three sizes in
// the extractor test.
constexpr TDataKind kKinds[] = {TDataKind::Random, TDataKind::Text, TDataKind::Zeros,
                                TDataKind::Spaces, TDataKind::ShortPeriod};

// Sizes around the look-ahead (60), the first write position (4036), the window (4096),
// and large enough for many tree rebuilds.
constexpr size_t kSizes[] = {0,    1,    2,    3,    59,   60,   61,    62,    4035,
                             4036, 4037, 4095, 4096, 4097, 8193, 65536, 300000};

// ASSERT_EQ stops at the first failing kind and size, which SCOPED_TRACE names, so one broken case
// does not flood the log with later ones.
TEST(LzhEncoderTest, RoundTripsEveryKindAndSize) {
  for (TDataKind kind : kKinds) {
    for (size_t size : kSizes) {
      SCOPED_TRACE(KindName(kind) + ", " + std::to_string(size) + " bytes");
      std::vector<uint8_t> data = MakeData(kind, size);
      std::vector<uint8_t> packed = LzhPack(data);
      ASSERT_EQ(LzhUnpack(packed), data);
    }
  }
}

TEST(LzhEncoderTest, RoundTripsABitmapAndAnIniText) {
  std::vector<uint8_t> bitmap = fixtures::MakeBmp(37, 19, 24);
  EXPECT_EQ(LzhUnpack(LzhPack(bitmap)), bitmap);
  std::vector<uint8_t> ini = fixtures::Bytes(
      "[Personality]\r\nLeft=left.bmp\r\nRight=right.bmp\r\n; comment\r\n"
      "[Buttons]\r\nImage=button.bmp\r\nLeftWidth=4\r\nRightWidth=4\r\n");
  EXPECT_EQ(LzhUnpack(LzhPack(ini)), ini);
}

TEST(LzhEncoderTest, CompressesWhatRepeatsAndBarelyGrowsWhatDoesNot) {
  struct Case {
    TDataKind kind;
    size_t size;
    size_t maxPacked;
  };
  // Worked bounds: zeros give 5000 matches of 60 bytes at 12 bits each, 7500 bytes in all; spaces
  // allow the 4-byte length plus 6 bytes of bits; random data allows 112500 + 16 = 112516 bytes.
  const Case cases[] = {
      {TDataKind::Text, 100000, 40000},
      // 60-byte matches at distance 1: a short length code and 9 position bits each.
      {TDataKind::Zeros, 300000, 300000 / 60 * 12 / 8},
      // Nothing but two matches that copy the window's initial spaces.
      {TDataKind::Spaces, 100, 4 + 6},
      // Literals of random bytes cost about 9 bits at worst.
      {TDataKind::Random, 100000, 100000 * 9 / 8 + 16},
  };
  // These are upper bounds only, so a packer that compresses better still passes.
  for (const Case& c : cases) {
    SCOPED_TRACE(KindName(c.kind));
    EXPECT_LE(LzhPack(MakeData(c.kind, c.size)).size(), c.maxPacked);
  }
}

// Compares exact bytes, not just a round trip, and the empty string must also give the same stream
// as PackLiterals of nothing.
TEST(LzhEncoderTest, CodesLiteralsLikeTheHandWrittenStreams) {
  for (const char* text : {"", "a", "abcdefgh", "The quick brown fox"}) {
    SCOPED_TRACE(text);
    std::vector<uint8_t> data = fixtures::Bytes(text);
    EXPECT_EQ(LzhPack(data), fixtures::PackLiterals(data));
  }
}

#ifdef LHA_PROGRAM
// LHarc's -lh1- method is the same coding; an independent extractor must read our
// streams back. The archive is a level-0 header around the bit stream.
uint16_t LhaCrc16(std::span<const uint8_t> bytes) {
  // Bitwise CRC starting from zero that folds each byte in from its low bit, shifting right and
  // XORing the constant whenever the bit shifted out is set.
  uint16_t crc = 0;
  for (uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) {
      crc =
          (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
  }
  return crc;
}

std::vector<uint8_t> LhaArchive(const std::string& name, std::span<const uint8_t> original,
                                std::span<const uint8_t> packed) {
  // The first 4 bytes of a packed stream hold the unpacked length, which the decoder reads on its
  // own first; the archive header carries both sizes instead, so only the bits go in.
  std::span<const uint8_t> bits = packed.subspan(4);
  std::vector<uint8_t> body = {'-', 'l', 'h', '1', '-'};
  auto put32 = [&body](uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
      body.push_back(static_cast<uint8_t>(value >> shift));
    }
  };
  // Packed size, then original size, each written little-endian by put32.
  put32(static_cast<uint32_t>(bits.size()));
  put32(static_cast<uint32_t>(original.size()));
  put32(0x21000000);     // 1 Jan 1996
  body.push_back(0x20);  // archive attribute
  body.push_back(0);     // header level
  body.push_back(static_cast<uint8_t>(name.size()));
  body.insert(body.end(), name.begin(), name.end());
  uint16_t crc = LhaCrc16(original);
  body.push_back(static_cast<uint8_t>(crc));
  body.push_back(static_cast<uint8_t>(crc >> 8));
  // The header checksum is the 8-bit wrapping sum of the body bytes only; it goes after the body's
  // length byte and before the body, and the bit stream that follows is not included.
  uint8_t checksum = 0;
  for (uint8_t byte : body) {
    checksum = static_cast<uint8_t>(checksum + byte);
  }
  std::vector<uint8_t> archive = {static_cast<uint8_t>(body.size()), checksum};
  archive.insert(archive.end(), body.begin(), body.end());
  archive.insert(archive.end(), bits.begin(), bits.end());
  archive.push_back(0);  // end of archive
  return archive;
}

TEST(LzhEncoderTest, IndependentExtractorReadsOurStreams) {
  fixtures::TTempFolder folder;
  for (TDataKind kind : kKinds) {
    for (size_t size : {size_t{1}, size_t{4097}, size_t{200000}}) {
      SCOPED_TRACE(KindName(kind) + ", " + std::to_string(size) + " bytes");
      std::vector<uint8_t> data = MakeData(kind, size);
      folder.Write("data.lzh", LhaArchive("data.bin", data, LzhPack(data)));
      // Removing the previous run's output means a failed extraction cannot leave an older
      // data.bin that happens to compare equal.
      std::filesystem::remove(folder.Path() / "data.bin");
      // LHA_PROGRAM is a string literal joined to the command at compile time; the quiet
      // extraction's output is discarded, so only the exit status and the extracted file are
      // checked.
      std::string command =
          "cd '" + folder.Path().string() + "' && '" LHA_PROGRAM "' xq data.lzh >/dev/null 2>&1";
      ASSERT_EQ(std::system(command.c_str()), 0);
      EXPECT_EQ(fixtures::ReadFile(folder.Path() / "data.bin"), data);
    }
  }
}
#endif

}  // namespace
}  // namespace tessalo::skin
