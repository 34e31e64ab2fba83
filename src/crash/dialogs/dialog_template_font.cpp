/*
 * Rewrites the header of a DIALOG or DIALOGEX template so that it carries a chosen font. The
 * header is parsed through its menu, class and title, and any existing font block is skipped. A
 * new copy is then built from the bytes before the font, a new font block, padding, and the
 * original items starting from their DWORD-aligned offset. TTemplateReader reads little-endian
 * words and bytes, and sets a lasting failure flag instead of reading past the end, so a chain of
 * reads is checked once through Failed().
 */
#include "crash/dialogs/dialog_template_font.h"

#include <optional>

namespace tessalo {
namespace {

constexpr uint32_t kSetFontStyle = 0x40;  // DS_SETFONT
constexpr uint16_t kNormalWeight = 400;
// This is DEFAULT_CHARSET, used when a plain DIALOG template supplies none.
constexpr uint8_t kDefaultCharset = 1;

class TTemplateReader {
 public:
  explicit TTemplateReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  size_t Offset() const { return offset_; }
  bool Failed() const { return failed_; }

  // Reading past the end returns 0 and marks failure. That 0 also ends SkipTextAfter's loop.
  uint16_t Word() {
    if (offset_ + 2 > bytes_.size()) {
      failed_ = true;
      return 0;
    }
    const uint16_t value = static_cast<uint16_t>(bytes_[offset_] | bytes_[offset_ + 1] << 8);
    offset_ += 2;
    return value;
  }
  uint8_t Byte() {
    if (offset_ + 1 > bytes_.size()) {
      failed_ = true;
      return 0;
    }
    return bytes_[offset_++];
  }
  // No bounds check is done here; the caller first makes sure the header, and so the style DWORD,
  // fits.
  uint32_t DwordAt(size_t at) const {
    return static_cast<uint32_t>(bytes_[at] | bytes_[at + 1] << 8 | bytes_[at + 2] << 16 |
                                 bytes_[at + 3] << 24);
  }
  void Skip(size_t count) {
    if (offset_ + count > bytes_.size()) {
      failed_ = true;
      return;
    }
    offset_ += count;
  }
  // A zero-terminated UTF-16 text whose first unit has been read already.
  void SkipTextAfter(uint16_t first) {
    // The loop stops at the zero terminator, or at failure when the text runs off the end.
    for (uint16_t unit = first; unit != 0 && !failed_;) {
      unit = Word();
    }
  }
  // The menu and the class: none, an ordinal, or a name.
  void SkipNameOrOrdinal() {
    const uint16_t first = Word();
    // 0xFFFF is followed by a single ordinal word. A first word of 0 means none, which the text
    // skip ends on at once.
    if (first == 0xFFFF) {
      Word();
    } else {
      SkipTextAfter(first);
    }
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t offset_ = 0;
  bool failed_ = false;
};

// Rounds up to a multiple of 4: 37 gives 40, and 40 stays 40.
size_t AlignedToDword(size_t offset) {
  return (offset + 3) & ~size_t{3};
}

void AppendWord(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

}  // namespace

std::vector<uint8_t> WithDialogFont(std::span<const uint8_t> dialogTemplate, std::string_view face,
                                    int points) {
  // 18 bytes is the plain DIALOG header. points must fit the template's WORD size field.
  if (dialogTemplate.size() < 18 || points <= 0 || points > 0xFFFF) {
    return {};
  }
  TTemplateReader reader(dialogTemplate);
  // A DIALOGEX begins with version 1 and signature 0xFFFF. Its style follows the help id and
  // extended style at offset 12, and its header is 26 bytes, against 18 for DIALOG.
  const bool extended = reader.Word() == 1 && reader.Word() == 0xFFFF;
  const size_t styleAt = extended ? 12 : 0;
  const size_t headerSize = extended ? 26 : 18;
  if (dialogTemplate.size() < headerSize) {
    return {};
  }
  const uint32_t style = reader.DwordAt(styleAt);
  TTemplateReader names(dialogTemplate);
  names.Skip(headerSize);
  names.SkipNameOrOrdinal();          // menu
  names.SkipNameOrOrdinal();          // class
  names.SkipTextAfter(names.Word());  // title
  if (names.Failed()) {
    return {};
  }
  const size_t fontAt = names.Offset();

  uint16_t weight = kNormalWeight;
  uint8_t italic = 0;
  uint8_t charset = kDefaultCharset;
  size_t itemsAt = AlignedToDword(fontAt);
  // An existing font block holds the size, then (for DIALOGEX) weight, italic and charset, then
  // the face. The old weight, italic and charset are kept; the old size and face are dropped.
  if (style & kSetFontStyle) {
    names.Word();  // the old size
    if (extended) {
      weight = names.Word();
      italic = names.Byte();
      charset = names.Byte();
    }
    names.SkipTextAfter(names.Word());
    if (names.Failed()) {
      return {};
    }
    itemsAt = AlignedToDword(names.Offset());
  }
  // A template without items may end before its padding.
  if (itemsAt > dialogTemplate.size()) {
    itemsAt = dialogTemplate.size();
  }

  // Everything up to the font is copied unchanged; fontAt lies within the bytes because the reader
  // did not fail.
  std::vector<uint8_t> out(dialogTemplate.begin(), dialogTemplate.begin() + fontAt);
  // DS_SETFONT is in the low byte of the little-endian style DWORD, so setting it in this one byte
  // is enough.
  out[styleAt] |= static_cast<uint8_t>(kSetFontStyle);
  AppendWord(out, static_cast<uint16_t>(points));
  if (extended) {
    AppendWord(out, weight);
    out.push_back(italic);
    out.push_back(charset);
  }
  // Each ASCII character is widened to one UTF-16 unit.
  for (char ch : face) {
    AppendWord(out, static_cast<unsigned char>(ch));
  }
  AppendWord(out, 0);
  // Padding with zeros makes the items start on a DWORD boundary, as the template format requires.
  out.resize(AlignedToDword(out.size()), 0);
  out.insert(out.end(), dialogTemplate.begin() + itemsAt, dialogTemplate.end());
  return out;
}

}  // namespace tessalo
