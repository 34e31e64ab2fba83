/*
 * Checks that TChunkSource::Next returns, request by request, the same bytes as FillChunk for the
 * same length, mode and text. The requests repeat, shorten, lengthen and change the text, switch
 * between modes, and run several random chunks in a row. Each request also checks that both paths
 * leave the random state at the same value.
 */
#include "tools/generation/chunk_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessalo {
namespace {

TEST(ChunkSource, EveryChunkHoldsExactlyTheModesBytes) {
  // One run's chunks: patterns kept and reused (shorter, longer, changed text),
  // random bytes continuing the generator, and changes of mode between files.
  struct Request {
    size_t length;
    TContentMode mode;
    std::string text;
  } requests[] = {
      {1000, TContentMode::RepeatedText, "line\r\n"},
      {1000, TContentMode::RepeatedText, "line\r\n"},
      {600, TContentMode::RepeatedText, "line\r\n"},
      {1500, TContentMode::RepeatedText, "line\r\n"},
      {10, TContentMode::RepeatedText, "ab"},
      {7, TContentMode::SingleCharacter, "x"},
      {9, TContentMode::SingleCharacter, "y"},
      {5, TContentMode::RepeatedText, ""},
      {4096, TContentMode::RandomBytes, ""},
      {4096, TContentMode::RandomBytes, ""},
      {100, TContentMode::RandomBytes, ""},
      {700, TContentMode::RepeatedText, "line\r\n"},
      {300, TContentMode::RandomBytes, ""},
  };
  TChunkSource source;
  // Both states start from the same seed; Next advances one and FillChunk the other, and they must
  // agree after every request.
  uint32_t state = 77;
  uint32_t expectedState = 77;
  for (const Request& r : requests) {
    std::vector<uint8_t> expected(r.length);
    FillChunk(expected, r.mode, r.text, expectedState);
    const uint8_t* bytes = source.Next(r.length, r.mode, r.text, state);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + r.length), expected)
        << r.length << " bytes of \"" << r.text << "\"";
    EXPECT_EQ(state, expectedState);
  }
}

}  // namespace
}  // namespace tessalo
