#include "tools/generation/content_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "base/random_generator.h"
#include "tools/generation/random_fill.h"

namespace tessalo {
namespace {

// A path the processor lacks is skipped at run time.
const TFillPath kPaths[] = {TFillPath::Portable, TFillPath::Avx2, TFillPath::Avx512};

// The draws RandomBelow(255) one at a time, as the generator makes them.
std::vector<uint8_t> SlowBytes(size_t count, uint32_t& state) {
  std::vector<uint8_t> bytes(count);
  for (uint8_t& b : bytes) {
    // Draws below 255 give 0 to 254, so byte 255 never appears.
    b = static_cast<uint8_t>(NextRandomBelow(state, 255));
  }
  return bytes;
}

// Index of the first byte where `bytes` differs from `expected`, or its size.
size_t FirstDifference(const uint8_t* bytes, const std::vector<uint8_t>& expected) {
  // The count of matching leading bytes; bytes must hold at least expected.size() bytes.
  return std::mismatch(expected.begin(), expected.end(), bytes).first - expected.begin();
}

// Compares each fill path with the one-draw-at-a-time generator over every seed, start offset and
// size, checking the final state as well as the bytes.
TEST(FillRandomBytes, EveryPathGivesExactlyTheGeneratorsSequence) {
  // Sizes around the lane widths (64 and 128) and large enough for the kernels;
  // offsets move the start off the cache line the kernels align to.
  const size_t sizes[] = {0, 1, 7, 63, 64, 65, 127, 128, 129, 191, 255, 256, 1000, 65537};
  const size_t offsets[] = {0, 1, 63};
  const uint32_t seeds[] = {0, 1, 0x12345678u, 0xFFFFFFFFu};
  for (TFillPath path : kPaths) {
    if (!CanUseFillPath(path)) {
      std::printf("%s path not available here, not tested\n", FillPathName(path));
      continue;
    }
    // Room for the largest size plus the largest offset of 63.
    std::vector<uint8_t> bytes(65537 + 64);
    for (uint32_t seed : seeds) {
      for (size_t offset : offsets) {
        for (size_t size : sizes) {
          uint32_t fast = seed;
          uint32_t slow = seed;
          FillRandomBytesOn(path, bytes.data() + offset, size, fast);
          // ASSERT stops at the first wrong combination instead of flooding the output.
          ASSERT_EQ(FirstDifference(bytes.data() + offset, SlowBytes(size, slow)), size)
              << FillPathName(path) << " seed " << seed << " offset " << offset << " size " << size;
          EXPECT_EQ(fast, slow) << FillPathName(path) << " state after seed " << seed << " size "
                                << size;
        }
      }
    }
  }
}

TEST(FillRandomBytes, EveryPathGivesZeroWhereTheStateWrapsToZero) {
  // The vector kernels compute the byte of state 0 apart from all others: put
  // that draw at many places, in the aligning head, in every lane and in the tail.
  constexpr uint32_t kInverse = 0xD94FA8CDu;  // of the multiplier 134775813, modulo 2^32
  static_assert(kInverse * 134775813u == 1u);
  std::vector<uint8_t> bytes(1200 + 64);
  for (TFillPath path : kPaths) {
    if (!CanUseFillPath(path)) {
      continue;
    }
    for (size_t offset : {size_t{0}, size_t{5}}) {
      // Each step below undoes one step of state * 134775813 + 1, moving the seed one draw
      // earlier. After the first step, draw 0 reaches state 0; after i + 1 steps it is draw i,
      // checked to give byte 0.
      uint32_t seed = 0;  // the state whose draw i gives state 0
      for (size_t i = 0; i < 1200; ++i) {
        seed = (seed - 1u) * kInverse;
        uint32_t fast = seed;
        uint32_t slow = seed;
        FillRandomBytesOn(path, bytes.data() + offset, 1200, fast);
        ASSERT_EQ(FirstDifference(bytes.data() + offset, SlowBytes(1200, slow)), 1200u)
            << FillPathName(path) << " state 0 at byte " << i << " offset " << offset;
        ASSERT_EQ(bytes[offset + i], 0) << FillPathName(path);
      }
    }
  }
}

// Two fills of 100 and 37 bytes through one state must equal one fill of 137 bytes from the same
// seed.
TEST(FillRandomBytes, ChunksContinueTheSequence) {
  uint32_t chunked = 99;
  uint32_t whole = 99;
  std::vector<uint8_t> a(100), b(37), expected(137);
  FillRandomBytes(a.data(), a.size(), chunked);
  FillRandomBytes(b.data(), b.size(), chunked);
  FillRandomBytes(expected.data(), expected.size(), whole);
  a.insert(a.end(), b.begin(), b.end());
  EXPECT_EQ(a, expected);
  EXPECT_EQ(std::count(expected.begin(), expected.end(), 255), 0);
}

TEST(NextChunkLength, SplitsAFileIntoBufferSizedChunks) {
  struct Case {
    int64_t buffer, size;
    std::vector<int64_t> chunks;
  } cases[] = {
      {10, 4, {4}},
      {10, 10, {10}},
      {10, 25, {10, 10, 5}},
      {1024, 4294967296LL, {}},  // only the first and the count are checked below
  };
  for (const Case& c : cases) {
    std::vector<int64_t> chunks;
    // ASSERT_GT ends the case at once should a zero chunk keep written from advancing.
    for (int64_t written = 0; written < c.size;) {
      int64_t chunk = NextChunkLength(c.buffer, c.size, written);
      ASSERT_GT(chunk, 0);
      written += chunk;
      if (!c.chunks.empty()) {
        chunks.push_back(chunk);
      }
      if (c.chunks.empty() && written == c.size) {
        EXPECT_EQ(chunk, 1024);
      }
    }
    if (!c.chunks.empty()) {
      EXPECT_EQ(chunks, c.chunks) << "buffer " << c.buffer << " size " << c.size;
    }
  }
}

TEST(TextChunkBuffer, HoldsWholeRepetitions) {
  // The buffer is rounded down to whole repetitions: 77 * 14 = 1078 and 10240 / 1078 = 9, so 9702.
  // A text longer than the buffer gives its own length, and an empty text leaves the buffer
  // unchanged.
  EXPECT_EQ(TextChunkBuffer(10240, 77 * 14), 10240 / 1078 * 1078);
  EXPECT_EQ(TextChunkBuffer(10, 2), 10);
  EXPECT_EQ(TextChunkBuffer(10, 3), 9);
  EXPECT_EQ(TextChunkBuffer(1024, 1117), 1117) << "a text longer than the buffer still repeats";
  EXPECT_EQ(TextChunkBuffer(1024, 0), 1024);
}

TEST(FillChunk, FillsEachModesBytes) {
  uint32_t state = 1;
  std::vector<uint8_t> chunk(5);
  // Without randomness, a text of several characters, one character or none chooses repeated text,
  // a single character or zeros; five bytes of "ab" are "ababa".
  FillChunk(chunk, ContentModeOf(false, "ab"), "ab", state);
  EXPECT_EQ(std::string(chunk.begin(), chunk.end()), "ababa");
  FillChunk(chunk, ContentModeOf(false, "x"), "x", state);
  EXPECT_EQ(std::string(chunk.begin(), chunk.end()), "xxxxx");
  FillChunk(chunk, ContentModeOf(false, ""), "", state);
  EXPECT_EQ(chunk, std::vector<uint8_t>(5, 0));
  EXPECT_EQ(state, 1u) << "text modes draw nothing";

  std::string text = "line\r\n";
  std::vector<uint8_t> big(1000);
  FillChunk(big, TContentMode::RepeatedText, text, state);
  for (size_t i = 0; i < big.size(); ++i) {
    ASSERT_EQ(big[i], static_cast<uint8_t>(text[i % text.size()])) << i;
  }
  EXPECT_EQ(ContentModeOf(true, "x"), TContentMode::RandomBytes);
}

TEST(GeneratedFileName, RandomAndPatternNames) {
  uint32_t state = 0;
  uint32_t expected = 0;
  // The random name draws one number below 100000000 from the state, and the expected name puts it
  // after "Tessalo 1".
  uint32_t r = NextRandomBelow(expected, 100000000);
  EXPECT_EQ(GeneratedFileName("C:\\Test", true, 1, "", "", state),
            "C:\\Test\\Tessalo 1" + std::to_string(r) + ".bin");
  EXPECT_EQ(state, expected);
  // Pattern names are prefix, index, a dot and the extension; a folder that already ends in a
  // backslash gets no second one, and an empty folder leaves the bare name.
  EXPECT_EQ(GeneratedFileName("C:\\Test\\", false, 10, "AutoGen", "Bin", state),
            "C:\\Test\\AutoGen10.Bin");
  EXPECT_EQ(GeneratedFileName("C:\\Test", false, 3, "", "Bin", state), "C:\\Test\\3.Bin");
  EXPECT_EQ(GeneratedFileName("", false, 1, "A", "b", state), "A1.b");
  EXPECT_EQ(state, expected) << "pattern names draw nothing";
}

}  // namespace
}  // namespace tessalo
