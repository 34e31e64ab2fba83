#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "skin/store/lzh.h"
#include "store_fixtures.h"

namespace tessalo::skin {
namespace {

using fixtures::Bytes;
using fixtures::TLzhStreamWriter;

std::string Text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Streams worked out by hand from the starting tree: symbol 0 sits at depth 9 behind
// the code 110001100, byte 255 at depth 8 behind 10001011, and the match length 3 behind
// 10001100; match position 0 is nine zero bits.
TEST(LzhDecoderTest, DecodesHandCodedStreamsOfTheStartingTree) {
  struct Case {
    const char* what;
    std::vector<uint8_t> stream;
    std::vector<uint8_t> expected;
  };
  const Case cases[] = {
      {"deepest literal", {1, 0, 0, 0, 0xC6, 0x00}, {0x00}},
      {"shallow literal", {1, 0, 0, 0, 0x8B}, {0xFF}},
      // The match copies the window's initial spaces; its position bits are missing and
      // read as zeros.
      {"match into the initial window", {3, 0, 0, 0, 0x8C}, Bytes("   ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LzhUnpack(c.stream), c.expected);
  }
}

uint64_t Fnv1a64(const std::vector<uint8_t>& bytes, size_t count) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (size_t index = 0; index < count; ++index) {
    hash = (hash ^ bytes[index]) * 0x100000001b3u;
  }
  return hash;
}

// Any bits form a valid stream. These 100000 bytes drive about 60000 symbols: literals,
// matches of every reach, window wrap-around and the tree's periodic rebuild. The
// expected digest is what LHarc's -lh1- method (the same coding) decodes them to in an
// independent decoder (lhasa).
TEST(LzhDecoderTest, RandomBitsDecodeLikeAnIndependentDecoder) {
  std::vector<uint8_t> stream = {0xD0, 0xDD, 0x06, 0x00};  // 450000
  uint32_t state = 7;
  for (int index = 0; index < 100000; ++index) {
    state = state * 1664525u + 1013904223u;
    stream.push_back(static_cast<uint8_t>(state >> 24));
  }
  std::vector<uint8_t> output = LzhUnpack(stream);
  ASSERT_GE(output.size(), 450000u);
  EXPECT_EQ(Fnv1a64(output, 450000), 0xcb7911395246f046u);
}

TEST(LzhDecoderTest, CopiesMatchesByteByByte) {
  struct Case {
    const char* what;
    std::string prefix;  // sent as literals
    int length;
    int position;
    std::string expected;
  };
  std::string noise;
  for (int index = 0; index < 5000; ++index) {
    noise += static_cast<char>('a' + (index * 7919 % 26));
  }
  const Case cases[] = {
      {"overlapping its own output", "ab", 7, 1, "ababababa"},
      {"run of one byte", "x", 5, 0, "xxxxxx"},
      {"into the initial spaces", "x", 4, 4035, "x    "},
      // 4096 back from the end of 5000 bytes; the copy crosses the ring's end.
      {"farthest and longest", noise, 60, 4095, noise + noise.substr(5000 - 4096, 60)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TLzhStreamWriter writer;
    for (char byte : c.prefix) {
      writer.Literal(static_cast<uint8_t>(byte));
    }
    writer.Match(c.length, c.position);
    EXPECT_EQ(Text(LzhUnpack(writer.Finish(static_cast<uint32_t>(c.expected.size())))), c.expected);
  }
}

TEST(LzhDecoderTest, ReadsMissingInputAsZeroBits) {
  // Nothing but a length: zero bits code 't' first, then a 60-byte match copying it,
  // which is written whole.
  EXPECT_EQ(Text(LzhUnpack(std::vector<uint8_t>{5, 0, 0, 0})), std::string(61, 't'));
  // A partial length is completed with zero bytes too.
  EXPECT_EQ(Text(LzhUnpack(std::vector<uint8_t>{1})), "t");
  EXPECT_TRUE(LzhUnpack(std::vector<uint8_t>{}).empty());

  // A cut stream still yields the full length, correct as far as its bits go.
  std::vector<uint8_t> stream = fixtures::PackLiterals(Bytes("hello, skinned world"));
  stream.resize(stream.size() - 4);
  std::vector<uint8_t> output = LzhUnpack(stream);
  ASSERT_GE(output.size(), 20u);  // zero bits may end in a match that runs past
  EXPECT_EQ(Text(output).substr(0, 10), "hello, ski");
}

TEST(LzhDecoderTest, WritesAMatchThatCrossesTheLengthWhole) {
  TLzhStreamWriter writer;
  writer.Literal('a');
  writer.Match(10, 0);
  EXPECT_EQ(Text(LzhUnpack(writer.Finish(5))), std::string(11, 'a'));
}

TEST(LzhDecoderTest, TakesInputAndGivesOutputThroughCallbacks) {
  std::string text(10000, 'z');
  text += "tail";
  std::vector<uint8_t> stream = fixtures::PackLiterals(Bytes(text));
  size_t position = 0;
  std::vector<size_t> readSizes;
  std::string output;
  TLZH decoder;
  // The same decoder can be used again.
  for (int pass = 0; pass < 2; ++pass) {
    position = 0;
    output.clear();
    decoder.Unpack(
        [&](uint8_t* buffer, size_t count) {
          readSizes.push_back(count);
          size_t n = std::min(count, stream.size() - position);
          std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(position), n, buffer);
          position += n;
          return n;
        },
        [&](const uint8_t* bytes, size_t count) { output.append(bytes, bytes + count); });
    EXPECT_EQ(output, text);
  }
  EXPECT_EQ(readSizes.front(), 4u);  // the length alone comes first
}

}  // namespace
}  // namespace tessalo::skin
