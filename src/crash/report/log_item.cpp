/*
 * Builds numbered report groups as raw CR LF text and lays them out on Render. BeginGroup and
 * AddField append a "Title:" line, a one-dash placeholder line and field lines. Render splits the
 * text, removes groups with no fields, then aligns the values of each group and rewrites its dash
 * line. An empty line appears only between groups, because field lines are never empty and
 * ItemValueText turns blank value lines into "."; Render relies on this to find where each group
 * ends.
 */
#include "crash/report/log_item.h"

#include <algorithm>
#include <vector>

namespace tessalo {
namespace {

// Always returns at least one line: "" gives one empty line, and "a\r\n" gives "a" and "".
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find("\r\n", start);
    lines.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) {
      return lines;
    }
    start = end + 2;
  }
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      text += "\r\n";
    }
    text += lines[i];
  }
  return text;
}

bool IsDashLine(const std::string& line) {
  return !line.empty() && line.find_first_not_of('-') == std::string::npos;
}

// A heading is a title (never indented, unlike field and continuation lines) over its
// dash line; a field value that ends in ":" is no heading.
bool IsHeading(const std::vector<std::string>& lines, size_t index) {
  const std::string& line = lines[index];
  return !line.empty() && line.back() == ':' && line.front() != ' ' && index + 1 < lines.size() &&
         IsDashLine(lines[index + 1]);
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::string NormalisedLineBreaks(std::string_view value) {
  std::string text;
  text.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    // A lone CR, a lone LF and a CR LF pair each become one CR LF; LF followed by CR counts as two
    // breaks.
    if (value[i] == '\r') {
      text += "\r\n";
      if (i + 1 < value.size() && value[i + 1] == '\n') {
        ++i;
      }
    } else if (value[i] == '\n') {
      text += "\r\n";
    } else {
      text += value[i];
    }
  }
  return text;
}

void RemoveEmptyGroups(std::vector<std::string>& lines) {
  for (size_t i = 0; i < lines.size();) {
    // A heading whose third line is missing or empty has no fields; it is erased together with its
    // dash line and the blank line after it.
    const bool empty = i + 2 >= lines.size() || lines[i + 2].empty();
    if (IsHeading(lines, i) && empty) {
      lines.erase(lines.begin() + i, lines.begin() + std::min(i + 3, lines.size()));
    } else {
      ++i;
    }
  }
  while (!lines.empty() && lines.back().empty()) {
    lines.pop_back();
  }
}

// One group: its heading line, its dash line and the field lines up to the blank line.
void FinishGroup(std::vector<std::string>& lines, size_t heading, size_t end) {
  size_t valueColumn = 0;
  // valueColumn is the rightmost first ": " among the field lines, and spaces inserted before each
  // colon bring every value to it. With colons at 10 and 14, the shorter line gets four spaces.
  for (size_t i = heading + 2; i < end; ++i) {
    const size_t colon = lines[i].find(": ");
    if (colon != std::string::npos) {
      valueColumn = std::max(valueColumn, colon);
    }
  }
  size_t longest = lines[heading].size();
  for (size_t i = heading + 2; i < end; ++i) {
    std::string& line = lines[i];
    const size_t colon = line.find(": ");
    if (colon != std::string::npos) {
      line.insert(colon, valueColumn - colon, ' ');
    } else {
      // Continuation lines already start with one space, so valueColumn + 1 more spaces put their
      // text under the values that follow ": ".
      line.insert(0, valueColumn + 1, ' ');
    }
    longest = std::max(longest, line.size());
  }
  // The dash line spans the longest line of the group, heading included.
  lines[heading + 1].assign(std::max<size_t>(longest, 1), '-');
}

}  // namespace

std::string ItemValueText(std::string_view value) {
  if (value.find_first_of("\r\n") == std::string_view::npos) {
    return std::string(value);
  }
  std::vector<std::string> lines = SplitLines(NormalisedLineBreaks(value));
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string& line = lines[i];
    // Only continuation lines lack a label, so a ": " left in one would be taken for a field's
    // colon by FinishGroup.
    for (size_t at = line.find(": "); at != std::string::npos; at = line.find(": ", at)) {
      line[at + 1] = '_';
    }
    if (IsBlank(line)) {
      line.assign(1, '.');
    }
  }
  // Continuation lines are indented by one space, so they never look like field lines.
  std::string text = lines[0];
  for (size_t i = 1; i < lines.size(); ++i) {
    text += "\r\n ";
    text += lines[i];
  }
  return text;
}

void TLogItem::BeginGroup(std::string_view title) {
  ++group_;
  field_ = 0;
  if (!text_.empty()) {
    text_ += "\r\n\r\n";
  }
  text_ += title;
  text_ += ":\r\n-";
}

void TLogItem::AddField(std::string_view name, std::string_view value, bool visible) {
  ++field_;
  if (!visible) {
    return;
  }
  text_ += "\r\n  ";
  text_ += std::to_string(group_);
  text_ += '.';
  text_ += std::to_string(field_);
  text_ += ' ';
  text_ += name;
  text_ += ": ";
  text_ += ItemValueText(value);
}

std::string TLogItem::Render() const {
  std::vector<std::string> lines = SplitLines(text_);
  RemoveEmptyGroups(lines);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!IsHeading(lines, i)) {
      continue;
    }
    size_t end = i + 2;
    while (end < lines.size() && !lines[end].empty()) {
      ++end;
    }
    FinishGroup(lines, i, end);
    // Setting i to end, followed by the loop's increment, steps over the blank line between
    // groups.
    i = end;
  }
  return JoinLines(lines);
}

}  // namespace tessalo
