#pragma once
// What goes into one generated file: the content mode, the chunk lengths and
// the bytes of each chunk. Free of any platform call, so the run and the
// benchmark share it.

#include <cstdint>
#include <string>
#include <vector>

namespace tessalo {

enum class TContentMode { RandomBytes, SingleCharacter, RepeatedText };

// The mode for one file: random unless `randomContent` is off; then a text of
// one character repeats that character and any other text repeats itself.
TContentMode ContentModeOf(bool randomContent, const std::string& fillText);

// Length of the next chunk: the buffer (or the whole file when smaller), never
// past the end of the file.
int64_t NextChunkLength(int64_t bufferBytes, int64_t fileSize, int64_t written);

// The repeated text's chunk: the largest whole number of repetitions that fits
// the buffer, and at least one repetition, so every chunk starts the text anew.
int64_t TextChunkBuffer(int64_t bufferBytes, size_t textLength);

// Fills `chunk` with the mode's bytes. Random bytes advance `randomState`.
// An empty text (emptied while a run goes on) fills zero bytes.
void FillChunk(std::vector<uint8_t>& chunk, TContentMode mode, const std::string& fillText,
               uint32_t& randomState);

// Name of file `index` (from 1): random names draw one number from the generator.
std::string GeneratedFileName(const std::string& folder, bool randomName, uint32_t index,
                              const std::string& pattern, const std::string& extension,
                              uint32_t& randomState);

}  // namespace tessalo
