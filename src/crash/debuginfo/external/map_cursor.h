#pragma once
// The elementary reading steps of the map parser over the loaded text. Every step
// stops at the end of the text and every loop built on them moves forward.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "crash/debuginfo/external/map_parser.h"

namespace tessalo::dbg {

class TMapCursor {
 public:
  explicit TMapCursor(std::string_view text) : text_(text) {}

  size_t Position() const { return position_; }
  bool AtEnd() const { return position_ >= text_.size(); }
  bool AtDigit() const;
  bool StartsWith(std::string_view prefix) const;
  void Advance(size_t count);

  // Characters 9..13 and blanks.
  void SkipBlanks();
  // Past the next line feed, then past blanks.
  void EndOfLine();
  uint32_t Decimal();
  // A trailing "H" or "h" is consumed.
  uint32_t Hex();
  // segment[:offset], both hexadecimal.
  TDbgMapAddress Address();
  // The start of the next run of non-blank characters; the cursor moves past it.
  size_t Token();
  // Past the next "<letter>=".
  void Parameter(char letter);
  // Reads line after line until one holds the words in this order; the cursor then
  // stands past blanks after that line. Without such a line it ends at the end.
  bool FindHeader(std::initializer_list<std::string_view> words);
  // The position of the next "(" on the current line, or kNoText.
  size_t OpeningParenthesisOnLine() const;

 private:
  std::string_view ReadLine();

  std::string_view text_;
  size_t position_ = 0;
};

}  // namespace tessalo::dbg
