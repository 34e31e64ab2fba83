/*
 * Reads and writes numbered fields inside one report's text, whose lines are like "  2.7 Label   :
 * value" and are separated by CR LF. FindField finds a field's value span, including the
 * continuation lines that ContinuesValue accepts. ReadField returns that span with each
 * continuation indent cut to one space. WriteField replaces the span in place, or inserts a new
 * line after the last line of the field's group. StoredFieldValueText and FieldValueFromText
 * convert between a given value and the escaped form that a field line holds.
 */
#include "crash/logfile/log_fields.h"

#include <vector>

#include "crash/logfile/log_text.h"

namespace tessalo {
namespace {

constexpr std::string_view kLineBreak = "\r\n";

// Splits on CR LF only, so a lone LF stays inside a line. Empty text gives one empty line, and a
// trailing CR LF gives a trailing empty line, so the result is never empty.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (true) {
    size_t end = text.find(kLineBreak, start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + kLineBreak.size();
  }
}

// Skips spaces only, not tabs; a line of nothing but spaces gives an empty view.
std::string_view TrimLeft(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// "  7.12 " opens a field line.
bool IsFieldLine(std::string_view line) {
  // Needs two spaces, digits, a dot, at least one digit and then a space: "  7.12 Name" passes,
  // but "  7. Name" and "   7.1 " fail. The length check is only a quick reject.
  if (line.size() < 5 || line.substr(0, 2) != "  " || !IsDigit(line[2])) {
    return false;
  }
  size_t i = 2;
  while (i < line.size() && IsDigit(line[i])) {
    ++i;
  }
  if (i >= line.size() || line[i] != '.') {
    return false;
  }
  size_t fieldStart = ++i;
  while (i < line.size() && IsDigit(line[i])) {
    ++i;
  }
  return i > fieldStart && i < line.size() && line[i] == ' ';
}

// A line that goes on with the value above it: indented text that opens no field.
bool ContinuesValue(std::string_view line) {
  // A blank line, an all-space line, a line at column 0 and a new field line each end the value
  // above.
  return !line.empty() && line[0] == ' ' && !IsFieldLine(line) && !TrimLeft(line).empty();
}

struct TFieldSpan {
  size_t valueStart = 0;  // after ": "
  size_t valueEnd = 0;    // before the CR LF that ends the field
};

std::optional<TFieldSpan> FindField(std::string_view report, std::string_view number) {
  // The leading CR LF means a field line must follow a line break. The trailing space keeps "2.1"
  // from matching the line of "2.10". Only the first matching line is tried.
  std::string key = "\r\n  " + std::string(number) + " ";
  size_t line = report.find(key);
  if (line == std::string_view::npos) {
    return std::nullopt;
  }
  size_t lineEnd = report.find(kLineBreak, line + kLineBreak.size());
  // The separator must lie on the field line itself; a ": " that appears only on a later line
  // means there is no field.
  size_t separator = report.find(": ", line + kLineBreak.size());
  if (separator == std::string_view::npos ||
      (lineEnd != std::string_view::npos && separator > lineEnd)) {
    return std::nullopt;
  }
  TFieldSpan span{separator + 2, lineEnd == std::string_view::npos ? report.size() : lineEnd};
  // Grows the span one whole line at a time while the next line continues the value; valueEnd
  // stops before a CR LF or at the report's end.
  while (span.valueEnd < report.size()) {
    size_t next = span.valueEnd + kLineBreak.size();
    size_t nextEnd = report.find(kLineBreak, next);
    if (nextEnd == std::string_view::npos) {
      nextEnd = report.size();
    }
    if (!ContinuesValue(report.substr(next, nextEnd - next))) {
      break;
    }
    span.valueEnd = nextEnd;
  }
  return span;
}

// The stored value with each continuation line's alignment reduced to its one space.
std::string CanonicalValueText(std::string_view stored) {
  std::vector<std::string_view> lines = Lines(stored);
  std::string text(lines[0]);
  for (size_t i = 1; i < lines.size(); ++i) {
    text += kLineBreak;
    text += ' ';
    text += TrimLeft(lines[i]);
  }
  return text;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The group's last field line among fields 1 to 19, with its continuation lines: the
// offset just after it and the width of its part before ": ".
struct TGroupEnd {
  size_t insertAt = 0;
  size_t labelWidth = 0;
};

std::optional<TGroupEnd> FindGroupEnd(std::string_view report, std::string_view group) {
  std::optional<TGroupEnd> end;
  // Keeps the field whose value ends furthest into the text, not the highest-numbered one, so a
  // new line follows whatever comes last in the group.
  for (int field = 1; field <= 19; ++field) {
    std::string number = std::string(group) + "." + std::to_string(field);
    std::optional<TFieldSpan> span = FindField(report, number);
    if (!span) {
      continue;
    }
    // The CR LF before the field line always exists, because FindField matches only after one.
    // labelWidth is the width of the "  2.7 Label   " part before ": ".
    size_t lineStart = report.rfind(kLineBreak, span->valueStart - 2) + kLineBreak.size();
    size_t insertAt = std::min(span->valueEnd + kLineBreak.size(), report.size());
    if (!end || insertAt > end->insertAt) {
      end = TGroupEnd{insertAt, span->valueStart - 2 - lineStart};
    }
  }
  return end;
}

std::string IndentedValue(std::string_view value, size_t valueColumn) {
  std::string text = StoredFieldValueText(value);
  // Widens the single space that opens each later line to the value column, so continuation lines
  // sit under the value's first character. For column 20, each "\r\n " becomes CR LF followed by
  // 20 spaces.
  ReplaceAll(text, "\r\n ", "\r\n" + std::string(valueColumn, ' '));
  return text;
}

}  // namespace

std::string StoredFieldValueText(std::string_view value) {
  std::string normalised = NormaliseLineBreaks(value);
  std::vector<std::string_view> lines = Lines(normalised);
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line(lines[i]);
    // Escaped so that the only ": " on a field line is the one after its label.
    ReplaceAll(line, ": ", ":_");
    // A blank line would end the value when it is read back, so it is stored as "."; a line of
    // only spaces or tabs counts as blank.
    if (line.find_first_not_of(" \t") == std::string::npos) {
      line = ".";
    }
    if (i > 0) {
      text += kLineBreak;
      text += ' ';
    }
    text += line;
  }
  return text;
}

std::string FieldValueFromText(std::string_view text) {
  std::vector<std::string_view> lines = Lines(text);
  std::string value;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Only the later lines are trimmed, which drops the indent that the stored form added.
    std::string line(i == 0 ? lines[i] : TrimLeft(lines[i]));
    if (line == ".") {
      line.clear();
    }
    ReplaceAll(line, ":_", ": ");
    if (i > 0) {
      value += kLineBreak;
    }
    value += line;
  }
  return value;
}

std::optional<std::string> ReadField(std::string_view report, std::string_view number) {
  std::optional<TFieldSpan> span = FindField(report, number);
  if (!span) {
    return std::nullopt;
  }
  return CanonicalValueText(report.substr(span->valueStart, span->valueEnd - span->valueStart));
}

bool WriteField(std::string& report, std::string_view number, std::string_view value,
                std::string_view label) {
  if (std::optional<TFieldSpan> span = FindField(report, number)) {
    // Keeps the existing value column: valueStart - lineStart counts everything before the value
    // on the field line.
    size_t lineStart = report.rfind(kLineBreak, span->valueStart - 2) + kLineBreak.size();
    report.replace(span->valueStart, span->valueEnd - span->valueStart,
                   IndentedValue(value, span->valueStart - lineStart));
    return true;
  }
  std::string_view group = number.substr(0, number.find('.'));
  std::optional<TGroupEnd> end = FindGroupEnd(report, group);
  if (!end) {
    return false;
  }
  std::string line = "  " + std::string(number) + " " + std::string(label);
  // Example: if the group's last line has labelWidth 14, the new line "  2.8 Count" (11
  // characters) gets 3 spaces of padding before ": ".
  if (line.size() < end->labelWidth) {
    line.append(end->labelWidth - line.size(), ' ');
  }
  line += ": ";
  line += IndentedValue(value, line.size());
  line += kLineBreak;
  // If the new line goes at the very end and the report does not end in CR LF, a break is put
  // first so that the line starts on its own.
  if (end->insertAt == report.size() && report.size() >= 2 &&
      report.compare(report.size() - 2, 2, kLineBreak) != 0) {
    line.insert(0, kLineBreak);
  }
  report.insert(end->insertAt, line);
  return true;
}

}  // namespace tessalo
