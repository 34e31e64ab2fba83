/*
 * Walks the map text with a cursor through four sections found by their heading words, then any
 * number of line-number sections. Each entry goes to a virtual callback, with names passed as
 * positions in the text. Sections are searched in order from where the previous one ended. A
 * missing heading makes FindHeader run to the end, so every later section is skipped too. Entry
 * loops run while a line starts with a digit.
 */
#include "crash/debuginfo/external/map_parser.h"

#include "crash/debuginfo/external/map_cursor.h"

namespace tessalo {
namespace {

// Blanks, CR and LF end a name: map files come with either line ending.
bool EndsName(char c) {
  return c == ' ' || c == '(' || c == '\0' || (c >= 9 && c <= 13);
}

// A bracketed name may hold blanks and runs to ")" or the line end.
bool EndsBracketedName(char c) {
  return c == ')' || c == '\r' || c == '\n' || c == '\0';
}

}  // namespace

std::string TDbgAbstractMapParser::MapText(TMapTextPos position) const {
  // kNoText is past any size, so it gives an empty name.
  if (position >= text_.size()) {
    return {};
  }
  bool bracketed = text_[position] == '(';
  // At "(Main.pas)" the name is "Main.pas"; at "Main 0001" it is "Main".
  size_t start = bracketed ? position + 1 : position;
  size_t end = start;
  while (end < text_.size() &&
         !(bracketed ? EndsBracketedName(text_[end]) : EndsName(text_[end]))) {
    ++end;
  }
  return text_.substr(start, end - start);
}

void TDbgAbstractMapParser::Parse() {
  dbg::TMapCursor cursor(text_);
  if (cursor.FindHeader({"Start", "Length", "Name", "Class"})) {
    while (cursor.AtDigit()) {
      TDbgMapAddress address = cursor.Address();
      cursor.SkipBlanks();
      uint32_t length = cursor.Hex();
      TMapTextPos sectionName = cursor.Token();
      TMapTextPos className = cursor.Token();
      cursor.EndOfLine();
      ClassTableItem(address, length, sectionName, className);
    }
  }
  if (cursor.FindHeader({"Detailed", "map", "of", "segments"})) {
    while (cursor.AtDigit()) {
      TDbgMapAddress address = cursor.Address();
      cursor.SkipBlanks();
      uint32_t length = cursor.Hex();
      // C= and M= are found by search, so anything before them on the line is skipped.
      cursor.Parameter('C');
      TMapTextPos className = cursor.Token();
      cursor.Parameter('M');
      TMapTextPos unitName = cursor.Token();
      cursor.EndOfLine();
      SegmentItem(address, length, className, unitName);
    }
  }
  if (cursor.FindHeader({"Address", "Publics", "by", "Name"})) {
    while (cursor.AtDigit()) {
      TDbgMapAddress address = cursor.Address();
      // No EndOfLine is needed here: line feeds count as blanks, so Token and SkipBlanks already
      // cross the line break.
      TMapTextPos name = cursor.Token();
      cursor.SkipBlanks();
      PublicsByNameItem(address, name);
    }
  }
  if (cursor.FindHeader({"Address", "Publics", "by", "Value"})) {
    while (cursor.AtDigit()) {
      TDbgMapAddress address = cursor.Address();
      TMapTextPos name = cursor.Token();
      cursor.SkipBlanks();
      PublicsByValueItem(address, name);
    }
  }
  constexpr std::string_view kLineNumbers = "Line numbers for";
  // The heading must start exactly at the cursor after blanks; it is not found by word search.
  for (cursor.SkipBlanks(); cursor.StartsWith(kLineNumbers); cursor.SkipBlanks()) {
    cursor.Advance(kLineNumbers.size());
    cursor.SkipBlanks();
    TMapTextPos unitName = cursor.Position();
    // kNoText when the heading line has no "(".
    TMapTextPos unitFileName = cursor.OpeningParenthesisOnLine();
    cursor.EndOfLine();
    LineNumberUnitItem(unitName, unitFileName);
    // An empty section reads no entry: a bogus line 0 at 0:0 would be taken.
    while (cursor.AtDigit()) {
      uint32_t line = cursor.Decimal();
      cursor.SkipBlanks();
      TDbgMapAddress address = cursor.Address();
      cursor.SkipBlanks();
      LineNumbersItem(line, address);
    }
  }
}

}  // namespace tessalo
