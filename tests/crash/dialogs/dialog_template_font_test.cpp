/*
 * Tests WithDialogFont, which rewrites dialog template bytes so they name a given face and point
 * size. Build writes either the old or the extended template layout from a Shape. Each case
 * compares WithDialogFont on one shape's bytes with Build on the same shape carrying the new font,
 * so the header, title, item alignment and item data must all come out byte for byte the same.
 * Input that does not parse must give an empty result.
 */
#include "crash/dialogs/dialog_template_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessalo {
namespace {

// DS_SETFONT, the style bit that says a font block follows the title.
constexpr uint32_t kSetFont = 0x40;
// WS_POPUP | WS_CAPTION.
constexpr uint32_t kPopupCaption = 0x80C00000;

// A dialog template laid out as a resource compiler writes it.
struct Shape {
  // Extended chooses the DIALOGEX layout; weight, italic and charset are written only in that
  // form.
  bool extended = true;
  uint16_t menuOrdinal = 0;  // 0: no menu
  std::string className;     // empty: the standard dialog class
  std::string title = "Error";
  bool hasFont = true;
  uint16_t points = 8;
  std::string face = "MS Shell Dlg";
  uint16_t weight = 400;
  uint8_t italic = 0;
  uint8_t charset = 1;
  int items = 2;
};

class Writer {
 public:
  // Little-endian, as templates store every word.
  void Word(uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
  }
  void Dword(uint32_t value) {
    Word(static_cast<uint16_t>(value));
    Word(static_cast<uint16_t>(value >> 16));
  }
  // Writes each char as one UTF-16 unit followed by a terminating zero word, so only ASCII text
  // comes out right.
  void Text(const std::string& text) {
    for (char ch : text) {
      Word(static_cast<unsigned char>(ch));
    }
    Word(0);
  }
  // Pads with zeros to the next 4-byte boundary, where each item must start in both layouts.
  void Align() {
    while (bytes.size() % 4 != 0) {
      bytes.push_back(0);
    }
  }
  std::vector<uint8_t> bytes;
};

std::vector<uint8_t> Build(const Shape& shape) {
  Writer w;
  // Without a font, DS_SETFONT is left clear and no font block is written, so WithDialogFont must
  // both set the bit and insert the block.
  const uint32_t style = kPopupCaption | (shape.hasFont ? kSetFont : 0);
  if (shape.extended) {
    // Version 1 and signature 0xFFFF mark the extended layout.
    w.Word(1);
    w.Word(0xFFFF);
    w.Dword(0);     // help id
    w.Dword(0x80);  // extended style
    w.Dword(style);
  } else {
    // The old layout starts with style, then extended style, with no version, signature or help
    // id.
    w.Dword(style);
    w.Dword(0x80);
  }
  w.Word(static_cast<uint16_t>(shape.items));
  // Template position and size, x, y, width, height.
  for (uint16_t coordinate : {0, 0, 419, 200}) {
    w.Word(coordinate);
  }
  // A menu is the word 0xFFFF followed by its ordinal, or a single zero word for none.
  if (shape.menuOrdinal != 0) {
    w.Word(0xFFFF);
    w.Word(shape.menuOrdinal);
  } else {
    w.Word(0);
  }
  if (shape.className.empty()) {
    w.Word(0);
  } else {
    w.Text(shape.className);
  }
  w.Text(shape.title);
  if (shape.hasFont) {
    w.Word(shape.points);
    if (shape.extended) {
      w.Word(shape.weight);
      w.bytes.push_back(shape.italic);
      w.bytes.push_back(shape.charset);
    }
    w.Text(shape.face);
  }
  // An extended item is help id, extended style, style; an old item is style, extended style; both
  // then give coordinates.
  for (int item = 0; item < shape.items; ++item) {
    w.Align();
    if (shape.extended) {
      w.Dword(0);  // help id
      w.Dword(0);
    }
    // WS_CHILD | WS_VISIBLE | WS_TABSTOP.
    w.Dword(0x50010000);
    if (!shape.extended) {
      w.Dword(0);
    }
    for (uint16_t coordinate : {8, 17, 90, 14}) {
      w.Word(coordinate);
    }
    // The item id is a DWORD in the extended layout and a WORD in the old one.
    if (shape.extended) {
      w.Dword(1000 + item);
    } else {
      w.Word(static_cast<uint16_t>(1000 + item));
    }
    w.Word(0xFFFF);
    w.Word(0x0080);  // button
    w.Text(item == 0 ? "&OK" : "&Help");
    w.Word(0);  // no creation data
  }
  return w.bytes;
}

TEST(DialogTemplateFont, TheNewFontReplacesTheOldAndEverythingElseStaysInPlace) {
  struct Case {
    const char* name;
    Shape shape;
  };
  Shape plain;
  Shape oldStyle;
  oldStyle.extended = false;
  Shape oddTitle;
  oddTitle.title = "Send.";  // the font starts on a different word of the dword
  Shape menuAndClass;
  menuAndClass.menuOrdinal = 7;
  menuAndClass.className = "FaultDlg";
  Shape boldItalicCyrillic;
  boldItalicCyrillic.weight = 700;
  boldItalicCyrillic.italic = 1;
  boldItalicCyrillic.charset = 204;
  Shape noFont;
  noFont.hasFont = false;
  // Starting from a shape without a font, the expected result still carries the default weight
  // 400, italic 0 and charset 1 in the extended form.
  Shape noFontOldStyle = noFont;
  noFontOldStyle.extended = false;
  // With no items, the template ends right after the face, so nothing follows the rewritten font.
  Shape noItems;
  noItems.items = 0;
  noItems.face = "Tahoma";
  const Case cases[] = {
      {"dialogex", plain},
      {"dialog", oldStyle},
      {"odd title", oddTitle},
      {"menu and class", menuAndClass},
      {"bold italic cyrillic", boldItalicCyrillic},
      {"no font yet", noFont},
      {"no font yet, dialog", noFontOldStyle},
      {"no items", noItems},
  };
  for (const Case& c : cases) {
    for (const auto& [face, points] :
         {std::pair<std::string, int>{"Verdana", 8}, {"MS Sans Serif", 10}}) {
      SCOPED_TRACE(std::string(c.name) + " to " + face);
      Shape expected = c.shape;
      expected.hasFont = true;
      expected.face = face;
      expected.points = static_cast<uint16_t>(points);
      // Whole-vector equality, so a shift of even one byte fails.
      EXPECT_EQ(WithDialogFont(Build(c.shape), face, points), Build(expected));
    }
  }
}

// The extended header is 26 bytes, so 20 bytes cut inside the coordinates; the menu and class
// words bring it to 30, so 32 bytes stop after the title's first character.
TEST(DialogTemplateFont, BytesThatAreNoTemplateGiveNothing) {
  const std::vector<uint8_t> whole = Build(Shape{});
  Shape endless;
  endless.items = 0;
  std::vector<uint8_t> unterminated = Build(endless);
  unterminated.resize(unterminated.size() - 2);  // the face loses its terminating zero
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"header only", std::vector<uint8_t>(whole.begin(), whole.begin() + 20)},
      {"cut in the title", std::vector<uint8_t>(whole.begin(), whole.begin() + 32)},
      {"face without its end", unterminated},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each broken input must give an empty vector rather than a partial template.
    EXPECT_TRUE(WithDialogFont(c.bytes, "Verdana", 8).empty());
  }
}

}  // namespace
}  // namespace tessalo
