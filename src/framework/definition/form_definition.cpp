/*
 * A recursive-descent parser that turns form definition text into a tree of ObjectNode values.
 * FormParser pulls tokens from one FormLexer with Take, and uses its single-token Peek to tell a
 * property (a name followed by '=') from a nested object or 'end'. ParseObject and ParseCollection
 * recurse through ParseValue and share one depth counter capped at kMaxDepth. Every fault is
 * thrown at once as a FormParseError with the line of the offending token, and no partial tree is
 * returned.
 */
#include "framework/definition/form_definition.h"

#include <utility>

#include "framework/definition/form_lexer.h"

namespace tessalo::form {
namespace {

// Objects and collections recurse; a cap keeps hostile input from exhausting the stack.
constexpr int kMaxDepth = 64;

// Case folding covers ASCII only: 'Object' and 'OBJECT' match, but bytes above 127 must match
// exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) {
      return false;
    }
  }
  return true;
}

bool IsKeyword(const Token& token, std::string_view word) {
  return token.kind == TokenKind::Ident && EqualsIgnoringCase(token.text, word);
}

bool IsObjectKeyword(const Token& token) {
  return IsKeyword(token, "object") || IsKeyword(token, "inherited") || IsKeyword(token, "inline");
}

bool IsSymbol(const Token& token, char symbol) {
  // Symbol tokens always hold exactly one character, so the first one is the whole symbol.
  return token.kind == TokenKind::Symbol && token.text[0] == symbol;
}

// A plain identifier usable as an object or class name.
bool IsName(const Token& token) {
  // "Font.Style", "end" and "object" therefore cannot be object or class names, while "item" can.
  return token.kind == TokenKind::Ident && token.text.find('.') == std::string::npos &&
         !IsObjectKeyword(token) && !IsKeyword(token, "end");
}

std::string Describe(const Token& token) {
  switch (token.kind) {
    case TokenKind::End:
      return "end of text";
    case TokenKind::String:
      return "string " + QuoteForMessage(token.text);
    case TokenKind::Integer:
    case TokenKind::Float:
      return "number " + QuoteForMessage(token.text);
    case TokenKind::Ident:
    case TokenKind::Symbol:
      break;
  }
  // Identifiers and symbols are shown quoted with no kind word, e.g. 'end' or '>'.
  return QuoteForMessage(token.text);
}

class FormParser {
 public:
  explicit FormParser(std::string_view text) : lexer_(text) {}

  ObjectNode ParseDocument() {
    Token first = lexer_.Take();
    if (first.kind == TokenKind::End) {
      throw FormParseError(first.line, "empty form definition");
    }
    if (!IsObjectKeyword(first)) {
      throw FormParseError(first.line,
                           "expected 'object', 'inherited' or 'inline', found " + Describe(first));
    }
    // The root is at depth 1, and each nested object or collection adds one.
    ObjectNode root = ParseObject(first, 1);
    Token rest = lexer_.Take();
    // Only one top-level object is allowed, so a second 'object' after the final 'end' is reported
    // here.
    if (rest.kind != TokenKind::End) {
      throw FormParseError(rest.line, "unexpected " + Describe(rest) + " after the final 'end'");
    }
    return root;
  }

 private:
  ObjectNode ParseObject(const Token& keyword, int depth) {
    // Throws on reaching depth 65, before any more tokens are read.
    if (depth > kMaxDepth) {
      throw FormParseError(keyword.line, "objects and collections nested deeper than " +
                                             std::to_string(kMaxDepth) + " levels");
    }
    ObjectNode node;
    node.line = keyword.line;
    // Keywords match without case, so 'Inherited' also sets this.
    node.inherited = IsKeyword(keyword, "inherited");
    node.inlined = IsKeyword(keyword, "inline");
    ParseObjectHeader(keyword, node);

    while (true) {
      Token token = lexer_.Take();
      if (token.kind == TokenKind::End) {
        throw FormParseError(token.line, "missing 'end' for object '" + node.name +
                                             "' started on line " + std::to_string(node.line));
      }
      if (token.kind != TokenKind::Ident) {
        throw FormParseError(token.line, "unexpected " + Describe(token) +
                                             "; expected a property, an object or 'end'");
      }
      // A name followed by '=' is a property even if it reads like a keyword.
      if (IsSymbol(lexer_.Peek(), '=')) {
        // ParseProperty takes the '=' itself; the Peek above has already confirmed it.
        node.properties.push_back(ParseProperty(std::move(token), depth));
      } else if (IsKeyword(token, "end")) {
        return node;
      } else if (IsObjectKeyword(token)) {
        node.children.push_back(ParseObject(token, depth + 1));
      } else {
        // Any other bare name, such as a misspelt keyword 'objet', is reported as a property
        // missing its '='.
        throw ExpectedEquals(token);
      }
    }
  }

  void ParseObjectHeader(const Token& keyword, ObjectNode& node) {
    Token name = lexer_.Take();
    if (!IsName(name)) {
      throw FormParseError(name.line, "expected an object name after '" + keyword.text +
                                          "', found " + Describe(name));
    }
    node.name = name.text;
    if (!IsSymbol(lexer_.Peek(), ':')) {
      throw FormParseError(name.line, "expected ':' after object name '" + node.name + "'");
    }
    // Consumes the ':' that Peek confirmed.
    lexer_.Take();
    Token className = lexer_.Take();
    if (!IsName(className)) {
      throw FormParseError(className.line, "expected a class name after '" + node.name +
                                               ":', found " + Describe(className));
    }
    node.className = className.text;
    if (IsSymbol(lexer_.Peek(), '[')) {
      lexer_.Take();
      Token position = lexer_.Take();
      // The position must be an integer token from 0 to 1,000,000, so it always fits the int
      // below; '-1' or '2.0' fails here.
      if (position.kind != TokenKind::Integer || position.integer < 0 ||
          position.integer > 1'000'000) {
        throw FormParseError(position.line, "expected a position in '[...]' after class '" +
                                                node.className + "', found " + Describe(position));
      }
      node.position = static_cast<int>(position.integer);
      // A missing ']' names the object, e.g. "expected ']' after the position of 'Button1'".
      Expect(']', "after the position of '" + node.name + "'");
    }
  }

  Property ParseProperty(Token name, int depth) {
    // The caller peeked this '=', so it is skipped without a check.
    lexer_.Take();  // '='
    Property property;
    property.name = std::move(name.text);
    property.line = name.line;
    // Depth is passed on so that a collection inside this value counts against the same cap.
    property.value = ParseValue(depth);
    return property;
  }

  Value ParseValue(int depth) {
    Token token = lexer_.Take();
    Value value;
    switch (token.kind) {
      case TokenKind::Integer:
        value.kind = Value::Kind::Integer;
        value.integer = token.integer;
        return value;
      case TokenKind::Float:
        value.kind = Value::Kind::Float;
        value.real = token.real;
        return value;
      case TokenKind::String:
        value.kind = Value::Kind::String;
        value.text = ParseJoinedString(std::move(token));
        return value;
      case TokenKind::Ident:
        // Object keywords and 'end' are refused as values, so 'Caption = end' fails here instead
        // of consuming the object's closing 'end'.
        if (IsKeyword(token, "end") || IsObjectKeyword(token)) {
          break;
        }
        value.kind = Value::Kind::Ident;
        value.text = std::move(token.text);
        return value;
      case TokenKind::Symbol:
        if (IsSymbol(token, '[')) {
          return ParseSet(token);
        }
        if (IsSymbol(token, '(')) {
          return ParseList(token);
        }
        if (IsSymbol(token, '{')) {
          value.kind = Value::Kind::Binary;
          // The lexer reads the hex directly; nothing has been peeked past the '{', which
          // ReadBinary requires.
          value.bytes = lexer_.ReadBinary();
          return value;
        }
        if (IsSymbol(token, '<')) {
          // Only collections add a level; sets, lists and binary data hold no nested values.
          return ParseCollection(token, depth + 1);
        }
        break;
      case TokenKind::End:
        break;
    }
    throw FormParseError(token.line, "expected a value, found " + Describe(token));
  }

  // Strings split with '+', usually at the end of a line.
  std::string ParseJoinedString(Token first) {
    std::string text = std::move(first.text);
    // 'ab' + 'cd' becomes "abcd"; a '+' followed by anything other than a string is an error, not
    // a sum.
    while (IsSymbol(lexer_.Peek(), '+')) {
      lexer_.Take();
      Token next = lexer_.Take();
      if (next.kind != TokenKind::String) {
        throw FormParseError(next.line, "expected a string after '+', found " + Describe(next));
      }
      text += next.text;
    }
    return text;
  }

  Value ParseSet(const Token& open) {
    Value value;
    value.kind = Value::Kind::Set;
    // '[]' is an empty set; otherwise a member must come first, so '[a,]' fails with "expected a
    // set member, found ']'".
    if (IsSymbol(lexer_.Peek(), ']')) {
      lexer_.Take();
      return value;
    }
    while (true) {
      Token member = lexer_.Take();
      if (member.kind == TokenKind::End) {
        throw MissingClose(member, ']', "set", open);
      }
      // Members must be plain names, so numbers, strings and dotted names are refused.
      if (!IsName(member)) {
        throw FormParseError(member.line, "expected a set member, found " + Describe(member));
      }
      value.items.push_back(std::move(member.text));
      Token separator = lexer_.Take();
      if (IsSymbol(separator, ']')) {
        return value;
      }
      if (separator.kind == TokenKind::End) {
        throw MissingClose(separator, ']', "set", open);
      }
      if (!IsSymbol(separator, ',')) {
        throw FormParseError(separator.line,
                             "expected ',' or ']' in a set, found " + Describe(separator));
      }
    }
  }

  Value ParseList(const Token& open) {
    Value value;
    value.kind = Value::Kind::List;
    // List items need no separator: ('a' 'b' 12) gives three items.
    while (true) {
      Token item = lexer_.Take();
      switch (item.kind) {
        case TokenKind::String:
          value.items.push_back(ParseJoinedString(std::move(item)));
          continue;
        case TokenKind::Integer:
        case TokenKind::Float:
        case TokenKind::Ident:
          // Numbers keep their source text, so $FF stays "$FF" and 1.50 stays "1.50".
          value.items.push_back(std::move(item.text));
          continue;
        case TokenKind::End:
          throw MissingClose(item, ')', "list", open);
        case TokenKind::Symbol:
          if (IsSymbol(item, ')')) {
            return value;
          }
          // Any other symbol, including a nested '(' or '[', falls through to the error below.
          break;
      }
      throw FormParseError(item.line, "unexpected " + Describe(item) + " in a list");
    }
  }

  Value ParseCollection(const Token& open, int depth) {
    // Collections share the object depth cap because they recurse through ParseValue too.
    if (depth > kMaxDepth) {
      throw FormParseError(open.line, "objects and collections nested deeper than " +
                                          std::to_string(kMaxDepth) + " levels");
    }
    Value value;
    value.kind = Value::Kind::Collection;
    while (true) {
      Token token = lexer_.Take();
      // '<>' is a valid empty collection.
      if (IsSymbol(token, '>')) {
        return value;
      }
      if (token.kind == TokenKind::End) {
        throw MissingClose(token, '>', "collection", open);
      }
      if (!IsKeyword(token, "item")) {
        throw FormParseError(token.line,
                             "expected 'item' or '>' in a collection, found " + Describe(token));
      }
      value.collection.push_back(ParseCollectionItem(token, depth));
    }
  }

  CollectionItem ParseCollectionItem(const Token& itemKeyword, int depth) {
    CollectionItem item;
    while (true) {
      Token token = lexer_.Take();
      if (token.kind == TokenKind::End) {
        throw FormParseError(token.line, "missing 'end' for the collection item started on line " +
                                             std::to_string(itemKeyword.line));
      }
      if (token.kind != TokenKind::Ident) {
        throw FormParseError(token.line,
                             "unexpected " + Describe(token) + "; expected a property or 'end'");
      }
      // An item holds only properties; an 'object' inside it has no '=' after it and is reported
      // as a missing '='.
      if (IsSymbol(lexer_.Peek(), '=')) {
        item.push_back(ParseProperty(std::move(token), depth));
      } else if (IsKeyword(token, "end")) {
        return item;
      } else {
        throw ExpectedEquals(token);
      }
    }
  }

  void Expect(char symbol, const std::string& where) {
    Token token = lexer_.Take();
    if (!IsSymbol(token, symbol)) {
      throw FormParseError(token.line, std::string("expected '") + symbol + "' " + where +
                                           ", found " + Describe(token));
    }
  }

  static FormParseError ExpectedEquals(const Token& name) {
    return FormParseError(name.line,
                          "expected '=' after property name " + QuoteForMessage(name.text));
  }

  static FormParseError MissingClose(const Token& end, char symbol, const char* what,
                                     const Token& open) {
    return FormParseError(end.line, std::string("missing '") + symbol + "' to close the " + what +
                                        " started on line " + std::to_string(open.line));
  }

  FormLexer lexer_;
};

}  // namespace

FormParseError::FormParseError(int line, const std::string& message)
    : std::runtime_error("Form definition, line " + std::to_string(line) + ": " + message),
      line_(line) {}

ObjectNode ParseFormDefinition(std::string_view text) {
  // Each call builds a fresh parser and lexer over the caller's text, which must stay alive for
  // the call; the returned tree owns its own strings.
  return FormParser(text).ParseDocument();
}

}  // namespace tessalo::form
