#include "tools/generation/chunk_source.h"

#include "tools/generation/random_fill.h"

namespace tessalo {

const uint8_t* TChunkSource::Next(size_t length, TContentMode mode, const std::string& text,
                                  uint32_t& state) {
  if (mode == TContentMode::RandomBytes) {
    return NextRandom(length, state);
  }
  return NextPattern(length, mode, text);
}

const uint8_t* TChunkSource::NextRandom(size_t length, uint32_t& state) {
  if (patternMode_) {
    pattern_ = {};
    patternMode_.reset();
  }
  if (random_.size() < length) {
    random_.resize(length);
  }
  FillRandomBytes(random_.data(), length, state);
  return random_.data();
}

const uint8_t* TChunkSource::NextPattern(size_t length, TContentMode mode,
                                         const std::string& text) {
  random_ = {};
  // Every chunk is the start of the same endless pattern: a shorter chunk is a
  // prefix of what is laid out already.
  if (patternMode_ != mode || patternText_ != text || pattern_.size() < length) {
    pattern_.resize(length);
    uint32_t unused = 0;
    FillChunk(pattern_, mode, text, unused);
    patternMode_ = mode;
    patternText_ = text;
  }
  return pattern_.data();
}

}  // namespace tessalo
