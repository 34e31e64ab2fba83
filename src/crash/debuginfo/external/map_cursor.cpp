/*
 * Moves a position forward over a string_view of the map text in small scanning steps. Each step
 * checks AtEnd or clamps to the text size before reading, so truncated text ends the parse instead
 * of reading past the end. FindHeader skips line by line to a section heading. The number, address
 * and token readers then consume that section's entries.
 */
#include "crash/debuginfo/external/map_cursor.h"

namespace tessalo::dbg {
namespace {

bool IsBlank(char c) {
  return c == ' ' || (c >= 9 && c <= 13);
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  return -1;
}

// Each word's first occurrence must lie after the previous word's. "Start Length Name Class"
// passes and "Length Start Name Class" fails. Substrings count, so "Named" holds "Name".
bool HoldsWordsInOrder(std::string_view line, std::initializer_list<std::string_view> words) {
  size_t previous = 0;
  bool first = true;
  for (std::string_view word : words) {
    size_t found = line.find(word);
    if (found == std::string_view::npos || (!first && found <= previous)) {
      return false;
    }
    previous = found;
    first = false;
  }
  return true;
}

}  // namespace

bool TMapCursor::AtDigit() const {
  return !AtEnd() && text_[position_] >= '0' && text_[position_] <= '9';
}

bool TMapCursor::StartsWith(std::string_view prefix) const {
  // A position past the end is clamped so substr cannot throw.
  return text_.substr(position_ < text_.size() ? position_ : text_.size()).starts_with(prefix);
}

void TMapCursor::Advance(size_t count) {
  position_ = count < text_.size() - position_ ? position_ + count : text_.size();
}

void TMapCursor::SkipBlanks() {
  while (!AtEnd() && IsBlank(text_[position_])) {
    ++position_;
  }
}

void TMapCursor::EndOfLine() {
  // Without a line feed the cursor goes to the end, which ends every section loop.
  size_t lineFeed = AtEnd() ? std::string_view::npos : text_.find('\n', position_);
  position_ = lineFeed == std::string_view::npos ? text_.size() : lineFeed + 1;
  SkipBlanks();
}

uint32_t TMapCursor::Decimal() {
  uint32_t value = 0;
  while (AtDigit()) {
    value = value * 10 + static_cast<uint32_t>(text_[position_] - '0');
    ++position_;
  }
  return value;
}

uint32_t TMapCursor::Hex() {
  uint32_t value = 0;
  while (!AtEnd() && HexDigitValue(text_[position_]) >= 0) {
    // "0001A2H" gives 0x1A2 and consumes the H as well.
    value = value << 4 | static_cast<uint32_t>(HexDigitValue(text_[position_]));
    ++position_;
  }
  if (!AtEnd() && (text_[position_] == 'H' || text_[position_] == 'h')) {
    ++position_;
  }
  return value;
}

TDbgMapAddress TMapCursor::Address() {
  TDbgMapAddress address;
  address.segment = Hex();
  // Without ":" the offset stays 0, so "0001" gives segment 1, offset 0.
  if (!AtEnd() && text_[position_] == ':') {
    ++position_;
    address.offset = Hex();
  }
  return address;
}

size_t TMapCursor::Token() {
  SkipBlanks();
  size_t start = position_;
  while (!AtEnd() && !IsBlank(text_[position_])) {
    ++position_;
  }
  return start;
}

void TMapCursor::Parameter(char letter) {
  const char pattern[] = {letter, '='};
  size_t found =
      AtEnd() ? std::string_view::npos : text_.find(std::string_view(pattern, 2), position_);
  // The search is not bounded by the line. With no match, the cursor goes to the end of the whole
  // text.
  position_ = found == std::string_view::npos ? text_.size() : found + 2;
}

std::string_view TMapCursor::ReadLine() {
  // The explicit length 3 keeps the NUL in the set; the literal alone would end at it.
  size_t end = text_.find_first_of(std::string_view("\0\r\n", 3), position_);
  if (end == std::string_view::npos) {
    end = text_.size();
  }
  std::string_view line = text_.substr(position_, end - position_);
  position_ = end;
  if (!AtEnd()) {
    // Past CR LF, a lone CR or LF, or a NUL.
    bool crLf =
        text_[position_] == '\r' && position_ + 1 < text_.size() && text_[position_ + 1] == '\n';
    position_ += crLf ? 2 : 1;
  }
  return line;
}

bool TMapCursor::FindHeader(std::initializer_list<std::string_view> words) {
  while (!AtEnd()) {
    if (HoldsWordsInOrder(ReadLine(), words)) {
      // This also skips blank lines after the heading, so AtDigit then sees the first entry.
      SkipBlanks();
      return true;
    }
  }
  return false;
}

size_t TMapCursor::OpeningParenthesisOnLine() const {
  // Stops at CR or LF, so a "(" on a later line is not taken.
  for (size_t at = position_; at < text_.size(); ++at) {
    if (text_[at] == '(') {
      return at;
    }
    if (text_[at] == '\r' || text_[at] == '\n') {
      break;
    }
  }
  return TDbgAbstractMapParser::kNoText;
}

}  // namespace tessalo::dbg
