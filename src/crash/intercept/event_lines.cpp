/*
 * Converts between lists of strings or name/value pairs and text. Joining puts CR LF after every
 * line, and splitting accepts any of the three break forms.
 */
#include "crash/intercept/event_lines.h"

namespace tessalo {

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    // A CR followed by LF is one break, so "a\r\nb" gives a and b, while "a\n\rb" gives a, an
    // empty line and b.
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') {
      ++start;
    }
  }
  return lines;
}

std::string NameValueLines(const TNameValues& values) {
  std::vector<std::string> lines;
  lines.reserve(values.size());
  for (const auto& [name, value] : values) {
    lines.push_back(name + "=" + value);
  }
  return JoinLines(lines);
}

TNameValues NameValuesOfLines(const std::string& text) {
  TNameValues values;
  for (const std::string& line : SplitLines(text)) {
    // Only the first "=" splits, so a value may itself contain "=".
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      values.emplace_back(line, std::string());
    } else {
      values.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
  }
  return values;
}

}  // namespace tessalo
