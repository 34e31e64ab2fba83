/*
 * Builds the XML copy of stored reports. LogToXml gives every report its own TReportReader, and
 * all of them write into one shared TXmlWriter under "Doc". The reader splits the report into CR
 * LF lines and classes its headings into field groups and tables. It then writes General and then
 * the tables in a fixed order, where the Processes table exists only from major version 6 on.
 * Blank lines end a heading's section.
 */
#include "crash/logfile/log_xml.h"

#include <optional>

#include "crash/logfile/log_fields.h"
#include "crash/logfile/protected_names.h"
#include "crash/logfile/xml_writer.h"

namespace tessalo {
namespace {

using TLines = std::vector<std::string_view>;

TLines LinesOf(std::string_view text) {
  TLines lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    lines.push_back(text.substr(start, end - start));
    // A text that ends in CR LF yields no empty last line, but two breaks in a row yield an empty
    // line between them.
    start = end + 2;
  }
  return lines;
}

std::string Trimmed(std::string_view text) {
  // Only spaces are trimmed, not tabs.
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

bool IsDashLine(std::string_view line) {
  return !line.empty() && line.find_first_not_of('-') == std::string_view::npos;
}

bool IsHeading(const TLines& lines, size_t i) {
  return i + 1 < lines.size() && !lines[i].empty() && lines[i].back() == ':' &&
         lines[i][0] != ' ' && IsDashLine(lines[i + 1]);
}

bool IsTableRow(std::string_view line) {
  return line.size() >= 2 && line.front() == '|' && line.back() == '|';
}

std::vector<std::string> CellsOf(std::string_view row) {
  std::vector<std::string> cells;
  // Skips the leading "|". Text after the last "|" is not a cell, so "|a| b |" gives "a" and "b".
  size_t start = 1;
  while (start < row.size()) {
    size_t end = row.find('|', start);
    if (end == std::string_view::npos) {
      break;
    }
    cells.push_back(Trimmed(row.substr(start, end - start)));
    start = end + 1;
  }
  return cells;
}

std::string Cell(const std::vector<std::string>& cells, size_t index) {
  return index < cells.size() ? cells[index] : std::string();
}

// Versions compare as numbers: "6.0.20" is 6.0 or later.
int MajorVersionOf(std::string_view version) {
  int major = 0;
  for (char c : version) {
    // The cap stops the number from overflowing on a long run of digits.
    if (c < '0' || c > '9' || major > 1000) {
      break;
    }
    major = major * 10 + (c - '0');
  }
  return major;
}

// The rows of a table under a heading: the lines after the caption row's dash line.
TLines TableRows(const TLines& lines, size_t heading) {
  TLines rows;
  size_t i = heading + 2;
  // When there is no table row here, the loop below finds none either and the table is empty.
  if (i < lines.size() && IsTableRow(lines[i])) {
    i += 2;  // the caption row and its dash line
  }
  for (; i < lines.size() && IsTableRow(lines[i]); ++i) {
    rows.push_back(lines[i]);
  }
  return rows;
}

class TReportReader {
 public:
  TReportReader(std::string_view report, const TThreadCaptions& captions, std::string_view password,
                TXmlWriter& xml)
      : lines_(LinesOf(report)), captions_(captions), password_(password), xml_(xml) {}

  void Write() {
    // The version is whatever the first line holds from its tenth character on. A shorter first
    // line gives an empty version and so major version 0.
    std::string version =
        lines_.empty() || lines_[0].size() < 9 ? std::string() : std::string(lines_[0].substr(9));
    xml_.Open("Log", {{"Version", version}});
    std::vector<size_t> tables;
    std::vector<size_t> groups;
    for (size_t i = 0; i < lines_.size(); ++i) {
      if (!IsHeading(lines_, i)) {
        continue;
      }
      // A heading counts as a group only while no table heading has been seen and its first line
      // under the dashes is a field line. Every heading after the first table is a table.
      bool isGroup = tables.empty() && i + 2 < lines_.size() && FieldNumberOf(lines_[i + 2]);
      (isGroup ? groups : tables).push_back(i);
    }
    WriteGeneral(groups);
    // In order: call stack, modules, processes (from 6.0 on), assembler, CPU.
    const bool hasProcesses = MajorVersionOf(version) >= 6;
    size_t next = 0;
    // Each call hands out the next table heading in order. When none are left, every later section
    // is skipped, and tables beyond the fifth are ignored.
    auto take = [&]() -> std::optional<size_t> {
      return next < tables.size() ? std::optional<size_t>(tables[next++]) : std::nullopt;
    };
    if (auto at = take())
      WriteCallStack(*at);
    if (auto at = take())
      WriteTable(*at, "Modules", "Module", kModuleAttributes);
    // Before version 6 the third table is read as the assembler.
    if (hasProcesses) {
      if (auto at = take())
        WriteTable(*at, "Processes", "Process", kProcessAttributes);
    }
    if (auto at = take())
      WriteAssembler(*at);
    if (auto at = take())
      WriteCpu(*at);
    xml_.Close();
  }

 private:
  static inline const std::vector<std::string> kModuleAttributes = {
      "Handle", "Name", "Description", "Version", "Size", "Modified", "Path"};
  static inline const std::vector<std::string> kProcessAttributes = {
      "ID", "Name", "Description", "Version", "Memory", "Priority", "Threads", "Path"};

  // "2.10" of a field line "  2.10 Label: value".
  static std::optional<std::string> FieldNumberOf(std::string_view line) {
    // The line needs two spaces, then a digit, then a number that contains "." and ends at a
    // space. "  12 x" has no point and so is no field line.
    if (line.size() < 5 || line.substr(0, 2) != "  " || line[2] < '0' || line[2] > '9') {
      return std::nullopt;
    }
    size_t space = line.find(' ', 2);
    std::string_view number = line.substr(2, space - 2);
    if (space == std::string_view::npos || number.find('.') == std::string_view::npos) {
      return std::nullopt;
    }
    return std::string(number);
  }

  void WriteGeneral(const std::vector<size_t>& groups) {
    xml_.Open("General");
    for (size_t heading : groups) {
      std::string title(lines_[heading].substr(0, lines_[heading].size() - 1));
      // This always has a value, because a heading only becomes a group when this line is a field
      // line.
      std::optional<std::string> first = FieldNumberOf(lines_[heading + 2]);
      // The group ID is the number before the first point, so "2.10" gives "2".
      xml_.Open("Group", {{"ID", first->substr(0, first->find('.'))}, {"Label", title}});
      std::string groupText;
      // Collects the whole group up to its blank line, continuation lines included, each line
      // preceded by CR LF, so that ReadField can find a field's value across lines.
      for (size_t i = heading + 2; i < lines_.size() && !lines_[i].empty(); ++i) {
        groupText += "\r\n";
        groupText += lines_[i];
      }
      for (size_t i = heading + 2; i < lines_.size() && !lines_[i].empty(); ++i) {
        std::optional<std::string> number = FieldNumberOf(lines_[i]);
        if (!number) {
          continue;  // a continuation line
        }
        std::string_view line = lines_[i];
        size_t separator = line.find(": ");
        // The label starts after the two spaces, the number and one space, and runs up to ": ", or
        // to the end of the line when there is none.
        std::string label =
            Trimmed(line.substr(3 + number->size(), separator == std::string_view::npos
                                                        ? std::string_view::npos
                                                        : separator - 3 - number->size()));
        std::string value = FieldValueFromText(ReadField(groupText, *number).value_or(""));
        xml_.Leaf("Line", {{"ID", *number}, {"Label", label}, {"Value", value}});
      }
      xml_.Close();
    }
    xml_.Close();
  }

  // "*Exception Thread: ID=12; Priority=0; Class=; [Main]"
  void OpenThread(std::string_view heading) {
    std::string element = "RunningThread";
    // A leading "*" takes precedence. A heading that starts with the calling-thread caption is a
    // CallingThread, and any other heading is a RunningThread.
    if (!heading.empty() && heading[0] == '*') {
      element = "ExceptionThread";
    } else if (heading.substr(0, captions_.callingThread.size()) == captions_.callingThread) {
      element = "CallingThread";
    }
    std::vector<std::string> values;
    size_t colon = heading.find(": ");
    std::string_view rest =
        colon == std::string_view::npos ? std::string_view() : heading.substr(colon + 2);
    // Keeps, in order, the text after "=" of each "; "-separated part. Parts without "=" are
    // skipped. "ID=12; Priority=0; Class=; [Main]" gives "12", "0" and "". Missing values become
    // empty attributes.
    while (!rest.empty()) {
      size_t end = rest.find("; ");
      std::string_view part = rest.substr(0, end);
      size_t equals = part.find('=');
      if (equals != std::string_view::npos) {
        values.push_back(std::string(part.substr(equals + 1)));
      }
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    }
    bool main = heading.find("[" + captions_.main + "]") != std::string_view::npos;
    xml_.Open(element, {{"ID", Cell(values, 0)},
                        {"Priority", Cell(values, 1)},
                        {"Class", Cell(values, 2)},
                        {"MainThread", main ? "True" : "False"}});
  }

  void WriteCallStack(size_t heading) {
    xml_.Open("CallStack");
    bool threadOpen = false;
    for (std::string_view row : TableRows(lines_, heading)) {
      std::vector<std::string> cells = CellsOf(row);
      // A row with one cell is a thread heading. Empty or dash-only single cells are separator
      // rows. Rows before any heading go straight under CallStack.
      if (cells.size() == 1) {
        const std::string& text = cells[0];
        if (text.empty() || IsDashLine(text)) {
          continue;
        }
        // Each new heading closes the thread before it, so thread elements never nest.
        if (threadOpen) {
          xml_.Close();
        }
        OpenThread(text);
        threadOpen = true;
        continue;
      }
      TStackNames names =
          DecipheredStackNames({Cell(cells, 2), Cell(cells, 3), Cell(cells, 4)}, password_);
      // "120[4]" gives number "120" and offset "4". Without "[" the whole cell is the number and
      // the offset is empty.
      std::string line = Cell(cells, 5);
      size_t bracket = line.find('[');
      std::string number = line.substr(0, bracket);
      std::string offset;
      if (bracket != std::string::npos) {
        offset = line.substr(bracket + 1);
        if (!offset.empty() && offset.back() == ']') {
          offset.pop_back();
        }
      }
      xml_.Leaf("Line", {{"Address", Cell(cells, 0)},
                         {"Module", Cell(cells, 1)},
                         {"Unit", names.unit},
                         {"Class", names.ownerType},
                         {"Procedure", names.routine},
                         {"Number", number},
                         {"Offset", offset}});
    }
    if (threadOpen) {
      xml_.Close();
    }
    xml_.Close();
  }

  void WriteTable(size_t heading, std::string_view element, std::string_view item,
                  const std::vector<std::string>& attributeNames) {
    xml_.Open(element);
    for (std::string_view row : TableRows(lines_, heading)) {
      std::vector<std::string> cells = CellsOf(row);
      TXmlAttributes attributes;
      // Cells are matched to names by position: missing cells give empty values, and extra cells
      // are dropped.
      for (size_t i = 0; i < attributeNames.size(); ++i) {
        attributes.emplace_back(attributeNames[i], Cell(cells, i));
      }
      xml_.Leaf(item, attributes);
    }
    xml_.Close();
  }

  // "0040A1B2  mov eax, [ebx]   ; comment"
  void WriteAssembler(size_t heading) {
    xml_.Open("Assembler");
    for (size_t i = heading + 2; i < lines_.size() && !lines_[i].empty(); ++i) {
      std::string_view line = lines_[i];
      // This indexing only happens on non-empty lines, because the loop stops at the first empty
      // one.
      if (line[0] == ';') {
        continue;  // a location comment block
      }
      // The address ends at the first double space. The command runs to ";", and the comment is
      // everything after it, trimmed. The example gives "0040A1B2", "mov eax, [ebx]" and
      // "comment".
      size_t gap = line.find("  ");
      std::string address = Trimmed(line.substr(0, gap));
      std::string_view rest =
          gap == std::string_view::npos ? std::string_view() : line.substr(gap + 2);
      size_t comment = rest.find(';');
      xml_.Leaf("Line", {{"Address", address},
                         {"Command", Trimmed(rest.substr(0, comment))},
                         {"Comment", comment == std::string_view::npos
                                         ? std::string()
                                         : Trimmed(rest.substr(comment + 1))}});
    }
    xml_.Close();
  }

  void WriteCpu(size_t heading) {
    xml_.Open("CPU");
    TXmlAttributes registers;
    size_t i = heading + 2;
    for (; i < lines_.size() && !lines_[i].empty(); ++i) {
      std::string_view rest = lines_[i];
      // Each register line holds "name: value" pairs separated by three spaces. A value containing
      // "?" is left out.
      while (!rest.empty()) {
        size_t colon = rest.find(": ");
        if (colon == std::string_view::npos) {
          break;
        }
        std::string name = Trimmed(rest.substr(0, colon));
        rest = rest.substr(colon + 2);
        size_t end = rest.find("   ");
        std::string value = Trimmed(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 3);
        if (value.find('?') == std::string::npos) {
          registers.emplace_back(name, value);
        }
      }
    }
    xml_.Leaf("Registers", registers);
    // After a blank line: the "Stack: Memory Dump:" caption, its dash line, the dump.
    std::vector<TXmlAttributes> stack;
    std::vector<TXmlAttributes> dump;
    // When the loop above ends, i sits on the blank line, so adding three skips it, the caption
    // and the dash line.
    for (i += 3; i < lines_.size() && !lines_[i].empty(); ++i) {
      std::string_view line = lines_[i];
      // A line is split into a stack half, "address: value", and a dump half after three spaces,
      // "address: bytes chars". The bytes are the first 48 characters and the chars start at the
      // 50th. Lines lacking any of the three markers are skipped.
      size_t first = line.find(": ");
      size_t gap = line.find("   ", first);
      size_t second = line.find(": ", gap);
      if (first == std::string_view::npos || gap == std::string_view::npos ||
          second == std::string_view::npos) {
        continue;
      }
      stack.push_back({{"Address", Trimmed(line.substr(0, first))},
                       {"Value", Trimmed(line.substr(first + 2, gap - first - 2))}});
      std::string_view bytes = line.substr(second + 2);
      dump.push_back(
          {{"Address", Trimmed(line.substr(gap + 3, second - gap - 3))},
           {"Bytes", Trimmed(bytes.substr(0, 48))},
           {"Chars", bytes.size() > 49 ? std::string(bytes.substr(49)) : std::string()}});
    }
    // Both halves are gathered first because the writer emits strictly in order, and Stack must be
    // finished before MemoryDump starts.
    xml_.Open("Stack");
    for (const TXmlAttributes& line : stack) {
      xml_.Leaf("Line", line);
    }
    xml_.Close();
    xml_.Open("MemoryDump");
    for (const TXmlAttributes& line : dump) {
      xml_.Leaf("Line", line);
    }
    xml_.Close();
    xml_.Close();
  }

  // These lines point into the report text, so that text must outlive the reader. LogToXml keeps
  // it alive for the duration of Write.
  TLines lines_;
  const TThreadCaptions& captions_;
  std::string_view password_;
  TXmlWriter& xml_;
};

}  // namespace

std::string LogToXml(const std::vector<std::string>& reports, const TThreadCaptions& captions,
                     std::string_view password) {
  TXmlWriter xml;
  // Doc is left open here. Text closes it.
  xml.Open("Doc");
  for (const std::string& report : reports) {
    TReportReader(report, captions, password, xml).Write();
  }
  return xml.Text();
}

}  // namespace tessalo
