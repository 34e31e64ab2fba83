/*
 * Writes XML text with indentation tracked by a stack of open element names. Open pushes a name
 * and Close pops it. Leaf writes a self-closing element at the current depth. Text closes whatever
 * remains.
 */
#include "crash/logfile/xml_writer.h"

#include <cstdio>

namespace tessalo {

std::string XmlEscaped(std::string_view value) {
  std::string escaped;
  escaped.reserve(value.size());
  for (char c : value) {
    auto code = static_cast<unsigned char>(c);
    // Bytes of 128 and above pass through unchanged. Every escaped code is below 63, so three
    // digits always suffice: "&" becomes "&#038;" and LF becomes "&#010;".
    if (code < 32 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'') {
      char reference[8];
      std::snprintf(reference, sizeof reference, "&#%03u;", code);
      escaped += reference;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

void TXmlWriter::StartTag(std::string_view name, const TXmlAttributes& attributes) {
  text_.append(open_.size() * 2, ' ');
  text_ += '<';
  text_ += name;
  for (const auto& [attribute, value] : attributes) {
    // Attribute names are written as given. Only values are escaped.
    text_ += ' ' + attribute + "=\"" + XmlEscaped(value) + '"';
  }
}

void TXmlWriter::Open(std::string_view name, const TXmlAttributes& attributes) {
  StartTag(name, attributes);
  text_ += ">\r\n";
  // The name is pushed after the tag is written, so children indent one level deeper.
  open_.emplace_back(name);
}

void TXmlWriter::Close() {
  if (open_.empty()) {
    return;
  }
  std::string name = std::move(open_.back());
  open_.pop_back();
  // The name is popped first, so the end tag lines up with its start tag. Close on an empty stack
  // does nothing.
  text_.append(open_.size() * 2, ' ');
  text_ += "</" + name + ">\r\n";
}

void TXmlWriter::Leaf(std::string_view name, const TXmlAttributes& attributes) {
  StartTag(name, attributes);
  text_ += "/>\r\n";
}

std::string TXmlWriter::Text() {
  // Once everything is closed the stack is empty, so a repeated call returns the same text.
  while (!open_.empty()) {
    Close();
  }
  return text_;
}

}  // namespace tessalo
