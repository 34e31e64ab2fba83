#pragma once
// Reads the pieces of one value of the options file: words, numbers, quoted texts and
// punctuation, with blanks between them.

#include <optional>
#include <string>
#include <string_view>

namespace tessalo::options_block {

class TValueScanner {
 public:
  explicit TValueScanner(std::string_view text) : text_(text) {}

  // True when only blanks remain.
  bool AtEnd();
  // Takes c when it comes next.
  bool Consume(char c);
  // Letters, digits and "_" (at least one).
  std::optional<std::string> Word();
  // A text in double quotes with the escapes \" \\ \r \n \t; a backslash before any
  // other character stands for itself.
  std::optional<std::string> Quoted();

 private:
  void SkipBlanks();

  std::string_view text_;
  size_t position_ = 0;
};

}  // namespace tessalo::options_block
