#include "tools/generation/content_plan.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/random_generator.h"
#include "tools/generation/random_fill.h"
#include "tools/generation/random_prefetcher.h"

namespace tessalo {
namespace {

TEST(FillRandomBytes, IsExactlyTheGeneratorsSequence) {
  // Sizes around the lane width and large enough for the fast path.
  const size_t sizes[] = {0, 1, 7, 8, 15, 16, 17, 23, 24, 25, 63, 64, 1000, 65537};
  const uint32_t seeds[] = {0, 1, 0x12345678u, 0xFFFFFFFFu};
  for (uint32_t seed : seeds) {
    for (size_t size : sizes) {
      uint32_t fast = seed;
      uint32_t slow = seed;
      std::vector<uint8_t> bytes(size);
      FillRandomBytes(bytes.data(), size, fast);
      for (size_t i = 0; i < size; ++i) {
        ASSERT_EQ(bytes[i], NextRandomBelow(slow, 255)) << "seed " << seed << " size " << size
                                                        << " byte " << i;
      }
      EXPECT_EQ(fast, slow) << "state after seed " << seed << " size " << size;
    }
  }
}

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
  EXPECT_EQ(TextChunkBuffer(10240, 77 * 14), 10240 / 1078 * 1078);
  EXPECT_EQ(TextChunkBuffer(10, 2), 10);
  EXPECT_EQ(TextChunkBuffer(10, 3), 9);
  EXPECT_EQ(TextChunkBuffer(1024, 1117), 1117) << "a text longer than the buffer still repeats";
  EXPECT_EQ(TextChunkBuffer(1024, 0), 1024);
}

TEST(FillChunk, FillsEachModesBytes) {
  uint32_t state = 1;
  std::vector<uint8_t> chunk(5);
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
  uint32_t r = NextRandomBelow(expected, 100000000);
  EXPECT_EQ(GeneratedFileName("C:\\Test", true, 1, "", "", state),
            "C:\\Test\\Tessalo 1" + std::to_string(r) + ".bin");
  EXPECT_EQ(state, expected);
  EXPECT_EQ(GeneratedFileName("C:\\Test\\", false, 10, "AutoGen", "Bin", state),
            "C:\\Test\\AutoGen10.Bin");
  EXPECT_EQ(GeneratedFileName("C:\\Test", false, 3, "", "Bin", state), "C:\\Test\\3.Bin");
  EXPECT_EQ(GeneratedFileName("", false, 1, "A", "b", state), "A1.b");
  EXPECT_EQ(state, expected) << "pattern names draw nothing";
}

}  // namespace
}  // namespace tessalo

namespace tessalo {
namespace {

TEST(RandomPrefetcher, GivesExactlyTheSequenceWhateverHappensBetweenChunks) {
  TRandomPrefetcher prefetcher;
  uint32_t state = 2024;
  uint32_t expected = 2024;
  // Lengths change and other draws interrupt: prepared chunks must then be dropped.
  const size_t lengths[] = {4096, 4096, 4096, 100, 100, 1 << 20, 1 << 20, 7, 4096};
  for (size_t i = 0; i < std::size(lengths); ++i) {
    std::vector<uint8_t> chunk(lengths[i]);
    prefetcher.Fill(chunk, state);
    std::vector<uint8_t> reference(lengths[i]);
    FillRandomBytes(reference.data(), reference.size(), expected);
    ASSERT_EQ(chunk, reference) << "chunk " << i;
    ASSERT_EQ(state, expected) << "chunk " << i;
    if (i == 4) {
      NextRandomBelow(state, 100000000);  // a draw elsewhere, as for a file name
      NextRandomBelow(expected, 100000000);
    }
  }
}

}  // namespace
}  // namespace tessalo
