/*
 * Splits one value of the options file into tokens by moving a single position through the text.
 * Each reader first skips spaces and tabs, so callers never deal with blanks. A reader that fails
 * leaves the position just past the blanks it skipped.
 */
#include "options_block/value_scanner.h"

namespace tessalo::options_block {
namespace {

// ASCII ranges only, so bytes of other encodings never count as word characters, whatever the
// locale.
bool IsWordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

void TValueScanner::SkipBlanks() {
  while (position_ < text_.size() && (text_[position_] == ' ' || text_[position_] == '\t')) {
    ++position_;
  }
}

bool TValueScanner::AtEnd() {
  SkipBlanks();
  return position_ == text_.size();
}

bool TValueScanner::Consume(char c) {
  SkipBlanks();
  if (position_ < text_.size() && text_[position_] == c) {
    ++position_;
    return true;
  }
  return false;
}

std::optional<std::string> TValueScanner::Word() {
  SkipBlanks();
  size_t start = position_;
  while (position_ < text_.size() && IsWordCharacter(text_[position_])) {
    ++position_;
  }
  if (position_ == start) {
    return std::nullopt;
  }
  return std::string(text_.substr(start, position_ - start));
}

std::optional<std::string> TValueScanner::Quoted() {
  SkipBlanks();
  if (position_ >= text_.size() || text_[position_] != '"') {
    return std::nullopt;
  }
  size_t i = position_ + 1;
  std::string out;
  while (i < text_.size()) {
    char c = text_[i];
    if (c == '"') {
      position_ = i + 1;
      return out;
    }
    // A backslash that is the last character has nothing to escape and is kept as itself. The loop
    // then ends without a closing quote, so nothing is returned and position_ stays put.
    if (c == '\\' && i + 1 < text_.size()) {
      char next = text_[i + 1];
      switch (next) {
        case '"':
        case '\\':
          out += next;
          i += 2;
          continue;
        case 'r':
          out += '\r';
          i += 2;
          continue;
        case 'n':
          out += '\n';
          i += 2;
          continue;
        case 't':
          out += '\t';
          i += 2;
          continue;
        default:
          break;
      }
    }
    out += c;
    ++i;
  }
  return std::nullopt;  // no closing quote
}

}  // namespace tessalo::options_block
