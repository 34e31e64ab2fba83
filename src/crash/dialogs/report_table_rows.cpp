/*
 * Pulls one titled text table out of the report. The title line is found at the start or after a
 * CRLF, and the lines after it are read up to the first empty one. Lines starting with '|' are
 * split into trimmed cells, and the first such line is taken as the heading row and skipped.
 */
#include "crash/dialogs/report_table_rows.h"

namespace tessalo {
namespace {

std::string Trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// Drops the leading bar and one trailing bar, then splits on the bars left, so "| a | b |" gives
// "a" and "b".
std::vector<std::string> CellsOf(std::string_view line) {
  std::vector<std::string> cells;
  line.remove_prefix(1);
  if (!line.empty() && line.back() == '|') {
    line.remove_suffix(1);
  }
  while (true) {
    size_t bar = line.find('|');
    cells.push_back(Trimmed(line.substr(0, bar)));
    if (bar == std::string_view::npos) {
      break;
    }
    line.remove_prefix(bar + 1);
  }
  return cells;
}

}  // namespace

std::vector<std::vector<std::string>> ReportTableRows(std::string_view report,
                                                      std::string_view heading) {
  std::string title = std::string(heading) + ":\r\n";
  size_t at = 0;
  if (report.substr(0, title.size()) != title) {
    at = report.find("\r\n" + title);
    if (at != std::string_view::npos) {
      at += 2;
    }
  }
  std::vector<std::vector<std::string>> rows;
  if (at == std::string_view::npos) {
    return rows;
  }
  at += title.size();
  bool headingRowSeen = false;
  // Rows follow until the blank line that closes the table.
  while (at < report.size()) {
    size_t end = report.find("\r\n", at);
    std::string_view line = report.substr(at, end == std::string_view::npos ? end : end - at);
    if (line.empty()) {
      break;
    }
    // Lines that do not start with '|', such as border lines, are passed over without closing the
    // table.
    if (line.front() == '|') {
      if (headingRowSeen) {
        rows.push_back(CellsOf(line));
      }
      headingRowSeen = true;
    }
    if (end == std::string_view::npos) {
      break;
    }
    at = end + 2;
  }
  return rows;
}

}  // namespace tessalo
