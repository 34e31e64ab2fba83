#pragma once
// A small XML writer: nested elements with attributes, two spaces of indent per level,
// attribute values escaped with decimal character references.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessalo {

using TXmlAttributes = std::vector<std::pair<std::string, std::string>>;

// Markup characters and control characters become "&#" + three digits + ";".
std::string XmlEscaped(std::string_view value);

class TXmlWriter {
 public:
  void Open(std::string_view name, const TXmlAttributes& attributes = {});
  void Close();
  // An element without children.
  void Leaf(std::string_view name, const TXmlAttributes& attributes);
  // Closes what is still open.
  std::string Text();

 private:
  void StartTag(std::string_view name, const TXmlAttributes& attributes);

  std::string text_;
  std::vector<std::string> open_;
};

}  // namespace tessalo
