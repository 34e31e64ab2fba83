#pragma once
// A generated file as the run wrote it, with what it takes to produce its bytes
// again: the content mode, the text and the generator states the draws came from.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/generation/content_plan.h"

namespace tessalo {

// From content byte `offset` on, the random bytes are drawn from `state`.
struct TRandomResume {
  int64_t offset;
  uint32_t state;
};

struct TWrittenFile {
  std::string path;
  int64_t contentSize = 0;
  TContentMode mode = TContentMode::RandomBytes;
  std::string text;
  // Random content starts at offset 0; a further entry marks a chunk after which
  // another handler drew from the generator, so the draws went on elsewhere.
  std::vector<TRandomResume> resumes;
  bool hasTail = false;
  uint32_t tailState = 0;  // the unique tail's 1024 bytes are drawn from here

  int64_t TotalSize() const;
};

constexpr int64_t kUniqueTailBytes = 1024;

// A written file's bytes, produced again in order, piece by piece.
class TExpectedContent {
 public:
  explicit TExpectedContent(const TWrittenFile& file) : file_(file) {}

  // Fills the next `count` bytes; `count` must not pass the end of the file.
  void Next(uint8_t* out, size_t count);

 private:
  size_t NextContent(uint8_t* out, size_t count);
  size_t NextRandom(uint8_t* out, size_t count);
  void FillText(uint8_t* out, size_t count) const;

  const TWrittenFile& file_;
  int64_t position_ = 0;
  uint32_t state_ = 0;
  size_t nextResume_ = 0;
};

}  // namespace tessalo
