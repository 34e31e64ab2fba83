#pragma once
// The stored form definition: the text form of a component tree
// (`object Name: TClass ... end`) and its parser.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tessalo::form {

struct Property;

// The properties of one <item ... end> in a collection value.
using CollectionItem = std::vector<Property>;

struct Value {
  enum class Kind { Integer, Float, String, Ident, Set, List, Binary, Collection };

  Kind kind = Kind::Integer;
  int64_t integer = 0;  // Integer
  double real = 0;      // Float
  std::string text;     // String (8-bit bytes, system code page) or Ident (may be dotted)
  // Set: member identifiers. List: decoded strings; numbers and identifiers keep their
  // source text.
  std::vector<std::string> items;
  std::vector<uint8_t> bytes;              // Binary
  std::vector<CollectionItem> collection;  // Collection

  friend bool operator==(const Value&, const Value&) = default;
};

struct Property {
  std::string name;  // may be dotted: "Font.Style", "Picture.Data"
  Value value;
  int line = 0;

  friend bool operator==(const Property&, const Property&) = default;
};

struct ObjectNode {
  std::string name;
  std::string className;
  bool inherited = false;  // written as `inherited`
  bool inlined = false;    // written as `inline`: an embedded frame
  int position = -1;       // `[N]` after the class: its place among inherited siblings
  int line = 0;
  std::vector<Property> properties;
  std::vector<ObjectNode> children;

  friend bool operator==(const ObjectNode&, const ObjectNode&) = default;
};

class FormParseError : public std::runtime_error {
 public:
  // what() reads "Form definition, line <line>: <message>".
  FormParseError(int line, const std::string& message);
  int Line() const { return line_; }

 private:
  int line_;
};

// Parses the text of one top-level object. Throws FormParseError naming the
// 1-based line of the first fault.
ObjectNode ParseFormDefinition(std::string_view text);

}  // namespace tessalo::form
