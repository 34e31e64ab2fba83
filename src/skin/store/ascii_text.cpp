/*
 * Byte-wise ASCII helpers for lower-casing, case-blind comparison and trimming, which change only
 * A–Z and drop only bytes up to the space.
 */
#include "skin/store/ascii_text.h"

namespace tessalo::skin {
namespace {

char LowerChar(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsBlank(char c) {
  // The unsigned cast keeps bytes 128..255 from counting as blank where char is signed.
  return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

std::string LowerAscii(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    c = LowerChar(c);
  }
  return lowered;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerChar(a[i]) != LowerChar(b[i])) {
      return false;
    }
  }
  return true;
}

std::string_view TrimBlanks(std::string_view text) {
  size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) {
    ++first;
  }
  size_t last = text.size();
  // last > first makes an all-blank text end as an empty view; the result points into text.
  while (last > first && IsBlank(text[last - 1])) {
    --last;
  }
  return text.substr(first, last - first);
}

}  // namespace tessalo::skin
