/*
 * Parses the skin's INI text into its significant lines and answers section and key lookups from
 * them. LoadFromText keeps each trimmed, non-blank, non-comment line in lines_, records each
 * header with its line index in sections_, and maps the lower-cased header to its first index in
 * sectionLines_. ReadString finds a header through that map and walks forward to the next header;
 * ReadInteger and ReadSections build on ReadString and sections_. Loading replaces all three, so
 * reads see only the last text loaded.
 */
#include "skin/store/quick_ini.h"

#include <optional>

#include "base/errors.h"
#include "skin/store/ascii_text.h"

namespace tessalo::skin {
namespace {

bool IsSectionLine(std::string_view line) {
  return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// Letters count only below the base: with base 10, 'a' gives 10 and is refused.
int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') {
    value = c - '0';
  } else if (c >= 'a' && c <= 'f') {
    value = c - 'a' + 10;
  } else if (c >= 'A' && c <= 'F') {
    value = c - 'A' + 10;
  }
  return value < base ? value : -1;
}

// A signed 32-bit decimal, or "$" and up to 32 bits of hexadecimal (so "$FF000005", a
// system colour, reads as the negative number with those bits). Either may be signed.
std::optional<int32_t> ParseInteger(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  bool hex = i < text.size() && text[i] == '$';
  if (hex) {
    ++i;
  }
  if (i == text.size()) {
    return std::nullopt;
  }
  int base = hex ? 16 : 10;
  // The negative limit is one larger so "-2147483648" fits, while hexadecimal takes any 32 bits
  // whatever the sign; each digit is checked before the next, so value stays below 2^36 and never
  // wraps.
  uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 2147483648u : 2147483647u);
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    int digit = DigitValue(text[i], base);
    if (digit < 0) {
      return std::nullopt;
    }
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    if (value > limit) {
      return std::nullopt;
    }
  }
  uint32_t bits = static_cast<uint32_t>(value);
  if (negative) {
    // Two's complement negation: "-$1" gives 0xFFFFFFFF, which reads as -1, and "$FF000005" reads
    // as -16777211.
    bits = 0u - bits;
  }
  return static_cast<int32_t>(bits);
}

}  // namespace

void TQuickIni::LoadFromStream(TMemoryStream* stream) {
  if (stream == nullptr) {
    return;
  }
  std::span<const uint8_t> rest = stream->Remaining();
  LoadFromText(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
  stream->SetPosition(stream->Size());
}

void TQuickIni::LoadFromText(std::string_view text) {
  lines_.clear();
  sections_.clear();
  sectionLines_.clear();
  // Everything from the first NUL on is ignored, as if the text ended there.
  text = text.substr(0, text.find('\0'));
  // CR LF counts as one break, but the empty line between two breaks is dropped
  // anyway, so every CR and LF can simply end a line.
  size_t start = 0;
  // The "<=" lets the last piece be read even when empty; a text ending in a break gives an empty
  // last line, which is dropped.
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    std::string_view line = TrimBlanks(text.substr(start, end - start));
    if (!line.empty() && line.front() != ';') {
      if (IsSectionLine(line)) {
        sections_.push_back({std::string(line), static_cast<int>(lines_.size())});
        // emplace keeps an existing key, so a repeated header maps to its first occurrence.
        sectionLines_.emplace(LowerAscii(line), static_cast<int>(lines_.size()));
      }
      lines_.emplace_back(line);
    }
    start = end + 1;
  }
}

int TQuickIni::SectionIndex(std::string_view section) const {
  auto found = sectionLines_.find(LowerAscii("[" + std::string(section) + "]"));
  return found != sectionLines_.end() ? found->second : -1;
}

std::string TQuickIni::ReadString(std::string_view section, std::string_view key,
                                  std::string_view defaultValue) const {
  std::string result(defaultValue);
  int sectionLine = lines_.empty() ? -1 : SectionIndex(section);
  if (sectionLine < 0) {
    return result;
  }
  std::string loweredKey = LowerAscii(key);
  for (size_t index = static_cast<size_t>(sectionLine) + 1; index < lines_.size(); ++index) {
    std::string_view line = lines_[index];
    if (IsSectionLine(line)) {
      break;
    }
    size_t equals = line.find('=');
    std::string keyPart = equals == std::string_view::npos
                              ? std::string()
                              : LowerAscii(TrimBlanks(line.substr(0, equals)));
    if (keyPart != loweredKey) {
      continue;
    }
    // Without "=", only an empty key matches, and the whole line is its value.
    std::string_view value =
        TrimBlanks(equals == std::string_view::npos ? line : line.substr(equals + 1));
    if (!value.empty()) {
      result = value;
    }
    // The first matching key ends the search even when its value is empty, so a later repeat of
    // that key is never read.
    break;
  }
  return result;
}

int32_t TQuickIni::ReadInteger(std::string_view section, std::string_view key,
                               int32_t defaultValue) const {
  std::string text = ReadString(section, key, "");
  // "0x1F" becomes "$1F" and reads as 31; a bare "0x" stays as it is, fails to parse and gives the
  // default.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.replace(0, 2, "$");
  }
  return ParseInteger(text).value_or(defaultValue);
}

void TQuickIni::ReadSections(std::vector<std::string>* strings) const {
  if (strings == nullptr) {
    throw EAssertionFailed("The parameter Strings is unassigned!");
  }
  strings->clear();
  for (const TSection& section : sections_) {
    std::string_view header = section.header;
    // Headers have at least two characters, so dropping the brackets stays in range; "[ Main ]"
    // gives "Main".
    strings->emplace_back(TrimBlanks(header.substr(1, header.size() - 2)));
  }
}

}  // namespace tessalo::skin
