/*
 * Prepares the crash report text for the rich-edit pages. SplitReportSections cuts the report at
 * the call stack, assembler and CPU headings, located by FindLineStarting. ReportRichText turns
 * one section into an RTF document line by line, classing each line by its shape: first line, dash
 * line, heading ending in ':', or numbered field with a label. Each line is written as runs that
 * pick a colour table entry and a bold state, and Escaped keeps RTF control characters and
 * non-ASCII bytes literal.
 */
#include "crash/dialogs/report_rich_text.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace tessalo {
namespace {

// Finds a line that begins with `line`, either at the very start or right after a CRLF, and
// returns where that line begins (past the CRLF), or npos.
size_t FindLineStarting(std::string_view report, std::string_view line) {
  if (report.substr(0, line.size()) == line) {
    return 0;
  }
  std::string withBreak = "\r\n" + std::string(line);
  size_t at = report.find(withBreak);
  return at == std::string_view::npos ? at : at + 2;
}

// Splits on '\n' and drops a trailing '\r'. A final line break adds no empty line, so "a\r\nb\r\n"
// gives two lines.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    if (end == std::string_view::npos) {
      break;
    }
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Backslashes and braces get a backslash in front; control bytes and bytes from 0x80 up become hex
// escapes, so 0xE9 becomes \'e9.
std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += c;
    } else if (byte >= 0x80 || byte < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\'%02x", byte);
      out += code;
    } else {
      out += c;
    }
  }
  return out;
}

// Each run restates its colour and bold state, so no run depends on the one before; empty text
// writes nothing at all.
void Run(std::string& out, int colour, bool bold, std::string_view text) {
  if (text.empty()) {
    return;
  }
  out += "\\cf" + std::to_string(colour) + (bold ? "\\b " : "\\b0 ") + Escaped(text);
}

bool IsDashLine(std::string_view line) {
  return !line.empty() && line.find_first_not_of('-') == std::string_view::npos;
}

// "  N.M " at the start: the length of the number with its leading spaces, else 0.
size_t FieldNumberLength(std::string_view line) {
  if (line.substr(0, 2) != "  ") {
    return 0;
  }
  size_t at = 2;
  bool dot = false;
  size_t digits = 0;
  while (at < line.size() &&
         (std::isdigit(static_cast<unsigned char>(line[at])) || line[at] == '.')) {
    dot = dot || line[at] == '.';
    digits += line[at] != '.';
    ++at;
  }
  // Needs a dot, at least two digits and a space right after them: "  1.2 Name: x" gives 5, while
  // "  12 x" gives 0.
  return dot && digits >= 2 && at < line.size() && line[at] == ' ' ? at : 0;
}

}  // namespace

TReportSections SplitReportSections(std::string_view report, const TCustomizedTexts& texts) {
  size_t stack = FindLineStarting(report, texts[8] + ":");
  size_t assembler = FindLineStarting(report, texts[14] + ":");
  size_t cpu = FindLineStarting(report, texts[16] + ":");
  TReportSections sections;
  // The general part stops at the call stack heading; the stack section itself is kept in no
  // field.
  size_t generalEnd = stack != std::string_view::npos ? stack : report.size();
  sections.general = std::string(report.substr(0, generalEnd));
  if (assembler != std::string_view::npos) {
    // The assembler part runs to the CPU heading only when that heading comes after it, else to
    // the end of the report.
    size_t end = cpu != std::string_view::npos && cpu > assembler ? cpu : report.size();
    sections.assembler = std::string(report.substr(assembler, end - assembler));
  }
  if (cpu != std::string_view::npos) {
    sections.cpu = std::string(report.substr(cpu));
  }
  return sections;
}

std::string ReportRichText(std::string_view section, std::string_view fontName, int pointSize) {
  // The colour table's first entry is empty (the default colour), so colours 1 to 7 follow it. \fs
  // takes half-points, hence pointSize * 2.
  std::string out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern " + Escaped(fontName) +
                    ";}}{\\colortbl;\\red0\\green100\\blue100;\\red0\\green0\\blue0;"
                    "\\red40\\green40\\blue40;\\red0\\green0\\blue160;\\red160\\green0\\blue0;"
                    "\\red80\\green80\\blue80;\\red0\\green100\\blue0;}\\f0\\fs" +
                    std::to_string(pointSize * 2) + " ";
  std::vector<std::string_view> lines = Lines(section);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    size_t number = FieldNumberLength(line);
    size_t separator = line.find(": ");
    if (i == 0) {
      Run(out, 1, true, line);
    } else if (IsDashLine(line)) {
      Run(out, 3, false, line);
    } else if (!line.empty() && line[0] != ' ' && line.back() == ':') {
      Run(out, 3, true, line);
    } else if (number > 0 && separator != std::string_view::npos && separator > number) {
      Run(out, 2, false, line.substr(0, number + 1));
      Run(out, 5, false, line.substr(number + 1, separator + 2 - (number + 1)));
      Run(out, 4, false, line.substr(separator + 2));
    } else {
      Run(out, 2, false, line);
    }
    // Line breaks go between lines only, with none after the last.
    if (i + 1 < lines.size()) {
      out += "\\par\n";
    }
  }
  out += "}";
  return out;
}

}  // namespace tessalo
