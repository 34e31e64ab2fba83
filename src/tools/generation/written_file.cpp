/*
 * Produces a written file's bytes again from its record: the content by its mode, with random
 * draws restarting at each recorded resume, then the tail drawn from tailState. position_, state_
 * and nextResume_ carry over between Next calls, so pieces of any size line up.
 */
#include "tools/generation/written_file.h"

#include <algorithm>
#include <cstring>

#include "tools/generation/random_fill.h"

namespace tessalo {

int64_t TWrittenFile::TotalSize() const {
  return contentSize + (hasTail ? kUniqueTailBytes : 0);
}

void TExpectedContent::Next(uint8_t* out, size_t count) {
  while (count > 0) {
    size_t done = 0;
    if (position_ < file_.contentSize) {
      done = NextContent(out, count);
    } else {
      // NextContent never passes contentSize, so the tail starts exactly here and its state is set
      // only once.
      if (position_ == file_.contentSize) {
        state_ = file_.tailState;
      }
      done = count;
      FillRandomBytes(out, done, state_);
    }
    position_ += static_cast<int64_t>(done);
    out += done;
    count -= done;
  }
}

size_t TExpectedContent::NextContent(uint8_t* out, size_t count) {
  size_t length = static_cast<size_t>(
      std::min<int64_t>(static_cast<int64_t>(count), file_.contentSize - position_));
  switch (file_.mode) {
    case TContentMode::RandomBytes:
      return NextRandom(out, length);
    case TContentMode::SingleCharacter:
      std::memset(out, static_cast<uint8_t>(file_.text[0]), length);
      return length;
    case TContentMode::RepeatedText:
      FillText(out, length);
      return length;
  }
  return length;
}

size_t TExpectedContent::NextRandom(uint8_t* out, size_t count) {
  const std::vector<TRandomResume>& resumes = file_.resumes;
  // The resume at offset 0 gives the starting state. Any later ones apply once the position
  // reaches them.
  while (nextResume_ < resumes.size() && resumes[nextResume_].offset <= position_) {
    state_ = resumes[nextResume_].state;
    ++nextResume_;
  }
  // Stop where the draws went on from another state.
  if (nextResume_ < resumes.size()) {
    // With resumes at 0 and 4096 and position_ at 0, a call for 8192 bytes yields 4096. The next
    // call then switches state.
    count = static_cast<size_t>(
        std::min<int64_t>(static_cast<int64_t>(count), resumes[nextResume_].offset - position_));
  }
  FillRandomBytes(out, count, state_);
  return count;
}

void TExpectedContent::FillText(uint8_t* out, size_t count) const {
  const std::string& text = file_.text;
  if (text.empty()) {
    std::memset(out, 0, count);  // as the writer fills a text emptied during the run
    return;
  }
  // Every chunk holds whole repetitions, so the file is the text repeated throughout.
  size_t phase = static_cast<size_t>(position_ % static_cast<int64_t>(text.size()));
  size_t filled = std::min(count, text.size());
  for (size_t i = 0; i < filled; ++i) {
    out[i] = static_cast<uint8_t>(text[(phase + i) % text.size()]);
  }
  // Each copy starts at a multiple of the text length, so out[filled + j] = out[j] keeps the
  // repetition going.
  while (filled < count) {
    size_t copy = std::min(filled, count - filled);
    std::memcpy(out + filled, out, copy);
    filled += copy;
  }
}

}  // namespace tessalo
