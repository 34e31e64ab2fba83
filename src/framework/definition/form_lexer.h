#pragma once
// Splits form definition text into tokens for the parser.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessalo::form {

enum class TokenKind { End, Ident, Integer, Float, String, Symbol };

struct Token {
  TokenKind kind = TokenKind::End;
  // Ident: the name, dots included. String: the decoded bytes of directly joined
  // pieces. Integer, Float: the source text. Symbol: the character.
  std::string text;
  int64_t integer = 0;
  double real = 0;
  int line = 1;
};

class FormLexer {
 public:
  explicit FormLexer(std::string_view text);

  const Token& Peek();
  Token Take();
  // Reads the hex digits after a taken '{' up to the closing '}'. Hex digits do not
  // form tokens, so this must be called before peeking past the '{'.
  std::vector<uint8_t> ReadBinary();

 private:
  Token Lex();
  void SkipBlanks();
  Token LexIdent();
  Token LexNumber();
  Token LexString();
  void AppendCharCode(std::string& out);
  bool AtEnd() const { return pos_ >= text_.size(); }
  unsigned char Current() const { return static_cast<unsigned char>(text_[pos_]); }
  bool NextIs(char c) const { return pos_ + 1 < text_.size() && text_[pos_ + 1] == c; }

  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
  int contentLine_ = 1;  // line of the last token: where the end of text is reported
  std::optional<Token> peeked_;
};

// Source text shown in an error message: shortened, control bytes escaped.
std::string QuoteForMessage(std::string_view text);

}  // namespace tessalo::form
