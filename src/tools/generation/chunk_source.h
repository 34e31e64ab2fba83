#pragma once
// The bytes of each chunk a generation run writes, made with as little work as
// the content allows: a repeated character or text is the same in every chunk
// (each chunk starts the text anew), so it is laid out once and reused for the
// whole run. Random bytes are made right before their chunk is written, on
// the caller's core: the write then copies them from the processor's cache.
// Made ahead on a second core, while the previous chunk is written, they have
// left the cache by then and their making competes with the write for the
// memory bus; measured on a two-core machine, that was slower than this. The
// buffers live for the run: new memory costs a page fault per page. The bytes
// are exactly those FillChunk gives.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/generation/content_plan.h"

namespace tessalo {

class TChunkSource {
 public:
  // The next chunk of `length` bytes in `mode`: random bytes continue from
  // `state` and advance it; the text modes draw nothing. Valid until the next call.
  const uint8_t* Next(size_t length, TContentMode mode, const std::string& text, uint32_t& state);

 private:
  const uint8_t* NextRandom(size_t length, uint32_t& state);
  const uint8_t* NextPattern(size_t length, TContentMode mode, const std::string& text);

  // Only one kind is kept at a time, so a run holds at most one chunk.
  std::vector<uint8_t> random_;
  std::vector<uint8_t> pattern_;  // the pattern from its start, as long as the longest chunk
  std::optional<TContentMode> patternMode_;
  std::string patternText_;
};

}  // namespace tessalo
