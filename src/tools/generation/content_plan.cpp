/*
 * Decides what a generated file holds: ContentModeOf picks the mode, NextChunkLength and
 * TextChunkBuffer size each chunk, FillChunk writes its bytes, and GeneratedFileName names the
 * file.
 */
#include "tools/generation/content_plan.h"

#include <algorithm>
#include <cstring>

#include "base/random_generator.h"
#include "base/text_routines.h"
#include "tools/generation/random_fill.h"

namespace tessalo {

TContentMode ContentModeOf(bool randomContent, const std::string& fillText) {
  if (randomContent) {
    return TContentMode::RandomBytes;
  }
  return fillText.size() == 1 ? TContentMode::SingleCharacter : TContentMode::RepeatedText;
}

int64_t NextChunkLength(int64_t bufferBytes, int64_t fileSize, int64_t written) {
  // A 1 MiB buffer, a 2.5 MiB file and 2 MiB written give 0.5 MiB; a fully written file gives 0.
  int64_t chunk = bufferBytes < fileSize ? bufferBytes : fileSize;
  if (written + chunk > fileSize) {
    chunk = fileSize - written;
  }
  return chunk;
}

int64_t TextChunkBuffer(int64_t bufferBytes, size_t textLength) {
  if (textLength == 0) {
    return bufferBytes;
  }
  int64_t length = static_cast<int64_t>(textLength);
  // A 7-byte text in a 1000-byte buffer gives 994; in a 5-byte buffer it gives 7, more than the
  // buffer.
  int64_t whole = bufferBytes / length * length;
  return whole > 0 ? whole : length;
}

void FillChunk(std::vector<uint8_t>& chunk, TContentMode mode, const std::string& fillText,
               uint32_t& randomState) {
  switch (mode) {
    case TContentMode::RandomBytes:
      FillRandomBytes(chunk.data(), chunk.size(), randomState);
      break;
    case TContentMode::SingleCharacter:
      std::fill(chunk.begin(), chunk.end(), static_cast<uint8_t>(fillText[0]));
      break;
    case TContentMode::RepeatedText: {
      if (fillText.empty()) {
        std::fill(chunk.begin(), chunk.end(), uint8_t{0});
        break;
      }
      // Doubling copies: the chunk is the text repeated from its first character.
      size_t filled = std::min(fillText.size(), chunk.size());
      std::memcpy(chunk.data(), fillText.data(), filled);
      // Each pass copies what is filled so far: "abc" into 10 bytes fills 3, then 6, then 10.
      while (filled < chunk.size()) {
        size_t copy = std::min(filled, chunk.size() - filled);
        std::memcpy(chunk.data() + filled, chunk.data(), copy);
        filled += copy;
      }
      break;
    }
  }
}

std::string GeneratedFileName(const std::string& folder, bool randomName, uint32_t index,
                              const std::string& pattern, const std::string& extension,
                              uint32_t& randomState) {
  if (randomName) {
    // The number is below 100000000, has no leading zeros and follows the index directly; pattern
    // and extension are not used for random names.
    uint32_t number = NextRandomBelow(randomState, 100000000);
    return Trail(folder) + "Tessalo " + std::to_string(index) + std::to_string(number) + ".bin";
  }
  return Trail(folder) + pattern + std::to_string(index) + "." + extension;
}

}  // namespace tessalo
