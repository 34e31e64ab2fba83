/*
 * A lexer over a string_view of form text. Lex skips blanks, looks at one byte and hands off to
 * the identifier, number or string reader, or else emits a one-character symbol. Peek holds at
 * most one lexed token, which Take returns before lexing again. Binary data is not tokenized: the
 * parser calls ReadBinary right after taking '{', and it reads raw hex up to '}'. line_ counts
 * newlines as the cursor moves, and contentLine_ keeps the line of the last token for end-of-text
 * errors.
 */
#include "framework/definition/form_lexer.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdio>

#include "framework/definition/form_definition.h"

namespace tessalo::form {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(unsigned char c) {
  // NUL is not a blank, so a stray zero byte is reported as an unexpected character, shown as
  // \x00.
  return c != 0 && c <= ' ';
}
bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}
// Bytes above 127 are allowed so that UTF-8 component names pass through.
bool IsIdentStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}
bool IsIdentChar(unsigned char c) {
  return IsIdentStart(c) || IsDigit(c);
}

int HexDigitValue(unsigned char c) {
  if (IsDigit(c)) {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

bool IsFloatSuffix(unsigned char c) {
  // Single, currency and date values carry a type letter.
  return c == 's' || c == 'S' || c == 'c' || c == 'C' || c == 'd' || c == 'D';
}

}  // namespace

std::string QuoteForMessage(std::string_view text) {
  constexpr size_t kMaxShown = 40;
  std::string out = "'";
  // At most 40 bytes are shown, so a 50-byte text prints 40 of them and then "...". Control bytes
  // and 0x7F become escapes such as \x0A.
  for (size_t i = 0; i < text.size() && i < kMaxShown; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < ' ' || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > kMaxShown) {
    out += "...";
  }
  out += "'";
  return out;
}

FormLexer::FormLexer(std::string_view text) : text_(text) {
  // Skipped once here so it never reaches the token rules.
  if (text_.starts_with(kByteOrderMark)) {
    pos_ = kByteOrderMark.size();
  }
}

const Token& FormLexer::Peek() {
  if (!peeked_) {
    // There is only one token of lookahead: a second Peek returns the same cached token.
    peeked_ = Lex();
  }
  return *peeked_;
}

Token FormLexer::Take() {
  if (peeked_) {
    Token token = std::move(*peeked_);
    peeked_.reset();
    return token;
  }
  return Lex();
}

void FormLexer::SkipBlanks() {
  while (!AtEnd() && IsBlank(Current())) {
    // Only '\n' counts as a line, so a CRLF pair adds one line and a lone CR adds none.
    if (Current() == '\n') {
      ++line_;
    }
    ++pos_;
  }
}

Token FormLexer::Lex() {
  SkipBlanks();
  if (AtEnd()) {
    Token end;
    end.line = contentLine_;
    return end;
  }
  unsigned char c = Current();
  Token token;
  if (IsIdentStart(c)) {
    token = LexIdent();
  } else if (IsDigit(c) || c == '-' || c == '$') {
    token = LexNumber();
  } else if (c == '\'' || c == '#') {
    token = LexString();
  } else if (std::string_view("=:[](){}<>,+").find(static_cast<char>(c)) !=
             std::string_view::npos) {
    token.kind = TokenKind::Symbol;
    token.text = std::string(1, static_cast<char>(c));
    token.line = line_;
    ++pos_;
  } else {
    throw FormParseError(line_, "unexpected character " + QuoteForMessage(text_.substr(pos_, 1)));
  }
  contentLine_ = line_;
  return token;
}

Token FormLexer::LexIdent() {
  size_t start = pos_;
  while (!AtEnd() && IsIdentChar(Current())) {
    ++pos_;
  }
  // Dotted names: "Font.Style" for a property, "Form2.Button1" for a reference.
  while (!AtEnd() && Current() == '.') {
    ++pos_;
    if (AtEnd() || !IsIdentStart(Current())) {
      throw FormParseError(line_, "expected a name after '.' in " +
                                      QuoteForMessage(text_.substr(start, pos_ - start)));
    }
    while (!AtEnd() && IsIdentChar(Current())) {
      ++pos_;
    }
  }
  Token token;
  token.kind = TokenKind::Ident;
  token.text = std::string(text_.substr(start, pos_ - start));
  token.line = line_;
  return token;
}

Token FormLexer::LexNumber() {
  const size_t start = pos_;
  Token token;
  token.kind = TokenKind::Integer;
  token.line = line_;
  auto badNumber = [&](std::string_view why) {
    // The rest of the word is consumed so the message quotes all of it, e.g. "bad number '12ab'".
    while (!AtEnd() && (IsIdentChar(Current()) || Current() == '.')) {
      ++pos_;
    }
    std::string message = "bad number " + QuoteForMessage(text_.substr(start, pos_ - start));
    if (!why.empty()) {
      message += std::string(": ") + std::string(why);
    }
    return FormParseError(line_, message);
  };

  bool negative = false;
  if (Current() == '-') {
    negative = true;
    ++pos_;
  }
  if (!AtEnd() && Current() == '$') {
    ++pos_;
    uint64_t value = 0;
    size_t digits = 0;
    // value wraps in unsigned arithmetic as digits accumulate; more than 16 digits is rejected
    // below even when leading zeros keep the value small.
    for (; !AtEnd() && HexDigitValue(Current()) >= 0; ++pos_, ++digits) {
      value = value * 16 + static_cast<uint64_t>(HexDigitValue(Current()));
    }
    if (digits == 0 || (!AtEnd() && (IsIdentChar(Current()) || Current() == '.'))) {
      throw badNumber("");
    }
    if (digits > 16) {
      throw badNumber("out of range");
    }
    // A hex literal is a bit pattern: $FFFFFFFFFFFFFFFF is -1.
    token.integer = static_cast<int64_t>(negative ? 0 - value : value);
    token.text = std::string(text_.substr(start, pos_ - start));
    return token;
  }

  if (AtEnd() || !IsDigit(Current())) {
    throw badNumber("");
  }
  while (!AtEnd() && IsDigit(Current())) {
    ++pos_;
  }
  if (!AtEnd() && Current() == '.') {
    ++pos_;
    if (AtEnd() || !IsDigit(Current())) {
      throw badNumber("");
    }
    while (!AtEnd() && IsDigit(Current())) {
      ++pos_;
    }
    token.kind = TokenKind::Float;
  }
  if (!AtEnd() && (Current() == 'e' || Current() == 'E')) {
    ++pos_;
    if (!AtEnd() && (Current() == '+' || Current() == '-')) {
      ++pos_;
    }
    if (AtEnd() || !IsDigit(Current())) {
      throw badNumber("");
    }
    while (!AtEnd() && IsDigit(Current())) {
      ++pos_;
    }
    token.kind = TokenKind::Float;
  }
  // numberEnd leaves out the type letter so that from_chars sees only the numeric part.
  const size_t numberEnd = pos_;
  if (!AtEnd() && IsFloatSuffix(Current()) &&
      (pos_ + 1 >= text_.size() || !IsIdentChar(text_[pos_ + 1]))) {
    ++pos_;
    token.kind = TokenKind::Float;
  }
  if (!AtEnd() && (IsIdentChar(Current()) || Current() == '.')) {
    throw badNumber("");
  }

  const char* first = text_.data() + start;
  const char* last = text_.data() + numberEnd;
  std::from_chars_result result;
  if (token.kind == TokenKind::Integer) {
    // A decimal integer beyond int64, such as 9223372036854775808, makes from_chars fail and is
    // reported as out of range.
    result = std::from_chars(first, last, token.integer);
  } else {
    result = std::from_chars(first, last, token.real);
  }
  if (result.ec != std::errc() || result.ptr != last) {
    throw badNumber("out of range");
  }
  // The token text keeps the sign, the '$' and any type letter exactly as written.
  token.text = std::string(text_.substr(start, pos_ - start));
  return token;
}

Token FormLexer::LexString() {
  Token token;
  token.kind = TokenKind::String;
  token.line = line_;
  // Quoted pieces and #codes written without blanks between them form one string.
  while (!AtEnd()) {
    if (Current() == '#') {
      AppendCharCode(token.text);
    } else if (Current() == '\'') {
      ++pos_;
      while (true) {
        // A quoted piece cannot span lines.
        if (AtEnd() || Current() == '\n' || Current() == '\r') {
          throw FormParseError(line_, "unterminated string");
        }
        char c = text_[pos_++];
        // A doubled quote is one literal quote, so 'It''s' decodes to It's; a single quote ends
        // the piece.
        if (c == '\'') {
          if (AtEnd() || Current() != '\'') {
            break;
          }
          ++pos_;
        }
        token.text += c;
      }
    } else {
      // Any other byte, a blank included, ends the token; pieces separated by blanks must be
      // joined with '+'.
      break;
    }
  }
  return token;
}

void FormLexer::AppendCharCode(std::string& out) {
  const size_t start = pos_;
  ++pos_;  // '#'
  // #65 and #$41 both append the byte with value 65.
  const bool hex = !AtEnd() && Current() == '$';
  if (hex) {
    ++pos_;
  }
  unsigned code = 0;
  size_t digits = 0;
  for (; !AtEnd(); ++pos_, ++digits) {
    int digit = hex ? HexDigitValue(Current()) : (IsDigit(Current()) ? Current() - '0' : -1);
    if (digit < 0) {
      break;
    }
    // Saturate: any code past 255 is rejected below, however long the digits run.
    code = std::min(code * (hex ? 16 : 10) + static_cast<unsigned>(digit), 256u);
  }
  std::string_view written = text_.substr(start, pos_ - start);
  if (digits == 0) {
    // A '#' or '#$' with no digits after it is an error.
    throw FormParseError(line_, "expected a character code after " + QuoteForMessage(written));
  }
  if (code > 255) {
    throw FormParseError(line_, "character code " + QuoteForMessage(written) +
                                    " is above 255 and cannot be stored in 8 bits");
  }
  out += static_cast<char>(code);
}

std::vector<uint8_t> FormLexer::ReadBinary() {
  // A peeked token would already have lexed past the '{' as ordinary tokens, so raw reading would
  // start in the wrong place.
  assert(!peeked_);
  std::vector<uint8_t> bytes;
  // high holds the first hex digit of a pair, or -1 between bytes.
  int high = -1;
  while (true) {
    if (AtEnd()) {
      throw FormParseError(line_, "missing '}' after binary data");
    }
    unsigned char c = Current();
    if (c == '}') {
      ++pos_;
      break;
    }
    // Blanks may fall anywhere, even between the two digits of a byte: "0 A" gives the byte 0x0A.
    if (IsBlank(c)) {
      SkipBlanks();
      continue;
    }
    int digit = HexDigitValue(c);
    if (digit < 0) {
      throw FormParseError(
          line_, "invalid character " + QuoteForMessage(text_.substr(pos_, 1)) + " in binary data");
    }
    if (high < 0) {
      high = digit;
    } else {
      bytes.push_back(static_cast<uint8_t>(high * 16 + digit));
      high = -1;
    }
    ++pos_;
  }
  if (high >= 0) {
    throw FormParseError(line_, "odd number of hex digits in binary data");
  }
  // Lets an end-of-text error after the binary data point at its closing line.
  contentLine_ = line_;
  return bytes;
}

}  // namespace tessalo::form
