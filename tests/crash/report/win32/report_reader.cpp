/*
 * Reads a report's text back by its layout: it splits the text on CRLF, finds fields by their
 * number prefix, finds headings by the dash line under them, and splits table rows into their
 * bar-separated cells. Each reader calls LinesOf first and then scans the lines in order, so a
 * report with bare LF line ends reads as a single line.
 */
#include "report_reader.h"

#include <algorithm>

namespace tessalo::test {

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The loop runs once more when start equals the size, so "a\r\n" yields "a" and an empty last
  // line, and empty text yields one empty line.
  while (start <= text.size()) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string FieldValue(const std::string& report, const std::string& number) {
  // A field line is indented two spaces and has a space after its number, so asking for "2.7" does
  // not match a line for "2.70".
  const std::string prefix = "  " + number + " ";
  for (const std::string& line : LinesOf(report)) {
    if (line.starts_with(prefix)) {
      const size_t colon = line.find(": ");
      // Only the first matching line counts. A matching line without ": " gives an empty value,
      // the same as a missing field.
      return colon == std::string::npos ? std::string() : line.substr(colon + 2);
    }
  }
  return {};
}

std::vector<std::string> Headings(const std::string& report) {
  const std::vector<std::string> lines = LinesOf(report);
  std::vector<std::string> headings;
  // The last line is never a heading, because no dash line can stand under it.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string& next = lines[i + 1];
    if (lines[i].ends_with(":") && !lines[i].starts_with(" ") && !next.empty() &&
        next.find_first_not_of('-') == std::string::npos) {
      headings.push_back(lines[i]);
    }
  }
  return headings;
}

std::vector<std::vector<std::string>> TableRows(const std::string& report,
                                                const std::string& heading) {
  const std::vector<std::string> lines = LinesOf(report);
  // The heading must equal a whole line, including its trailing colon.
  auto at = std::find(lines.begin(), lines.end(), heading);
  std::vector<std::vector<std::string>> rows;
  if (at == lines.end()) {
    return rows;
  }
  // Rows are read up to the first empty line after the heading, and lines not starting with "|",
  // such as the dash line, are skipped.
  for (++at; at != lines.end() && !at->empty(); ++at) {
    if (!at->starts_with("|")) {
      continue;
    }
    std::vector<std::string> cells;
    size_t start = 1;
    // Each cell is the text between two bars with trailing spaces cut and leading spaces kept, so
    // "| a  | b |" gives " a" and " b". Text after the last bar is dropped.
    for (size_t bar = at->find('|', start); bar != std::string::npos; bar = at->find('|', start)) {
      std::string cell = at->substr(start, bar - start);
      cell.erase(cell.find_last_not_of(' ') + 1);
      cells.push_back(cell);
      start = bar + 1;
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}

}  // namespace tessalo::test
