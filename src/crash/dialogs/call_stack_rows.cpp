/*
 * Turns a fault stack list into the rows of the call stack list. Each entry that IsShownInList
 * keeps becomes an Entry row. The first shown entry of a group is preceded by a Group row, and by
 * an Empty row as well when it opens a running group after the first. A group begins at the list's
 * first entry, at an entry marked as a start, or where the thread id or the running flag changes
 * from the entry before it. ShownRows then filters the finished rows by a per-group folded flag.
 */
#include "crash/dialogs/call_stack_rows.h"

#include <algorithm>
#include <cctype>

#include "crash/modules/fault_module_info.h"
#include "crash/report/call_stack_table.h"
#include "crash/report/report_formats.h"

namespace tessalo {
namespace {

std::string Upper(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper;
}

// Returns the upper-cased extension with its dot, so "C:\app.v2\Main.exe" gives ".EXE". A dot that
// comes before the last slash or backslash belongs to a folder, so "C:\app.v2\Main" gives an empty
// string.
std::string Extension(std::string_view fileName) {
  size_t dot = fileName.rfind('.');
  size_t slash = fileName.find_last_of("\\/");
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return {};
  }
  return Upper(fileName.substr(dot));
}

// A null module never counts as an executable.
bool IsExecutable(const TFaultModuleInfo* module) {
  return module && Extension(module->fileName) == ".EXE";
}

// The report's heading without its "*" or "+" mark, and without "; Class=" when no class
// is known.
std::string GroupText(std::string heading, const TCustomizedTexts& texts) {
  // Only one leading mark is removed.
  if (!heading.empty() && (heading[0] == '*' || heading[0] == '+')) {
    heading.erase(0, 1);
  }
  // texts[104] is the label written before '='. The pair is removed only when its value is empty,
  // that is when the heading ends right after '=' or a ';' follows at once. A filled value keeps
  // the pair.
  std::string emptyClass = "; " + texts[104] + "=";
  size_t at = heading.find(emptyClass);
  if (at != std::string::npos) {
    size_t end = at + emptyClass.size();
    if (end == heading.size() || heading[end] == ';') {
      heading.erase(at, emptyClass.size());
    }
  }
  return heading;
}

// A null previous means this is the list's first entry, which always starts a group.
bool StartsGroup(const TFaultStackEntry& entry, const TFaultStackEntry* previous) {
  return previous == nullptr || entry.isStart != 0 || entry.threadId != previous->threadId ||
         entry.running != previous->running;
}

bool IsShownInList(const TFaultStackEntry& entry, uint8_t stackFlags) {
  if (!IsShownInTable(entry, stackFlags)) {
    return false;
  }
  // Unit-level entries of an .EXE module are left out of the list even when the table would show
  // them.
  return !(entry.detail == TLocationDetail::Unit && IsExecutable(entry.module));
}

}  // namespace

TRowImage ModuleImage(std::string_view fileName) {
  std::string extension = Extension(fileName);
  if (extension == ".BPL" || extension == ".DPL") {
    return TRowImage::Bpl;
  }
  return extension == ".EXE" ? TRowImage::Vcl : TRowImage::Dll;
}

std::vector<TStackRow> CallStackRows(const TFaultStackList& list, uint64_t exceptionAddress,
                                     const TReportThreads& threads, uint8_t stackFlags,
                                     const TCustomizedTexts& texts) {
  std::vector<TStackRow> rows;
  const TFaultStackEntry* previous = nullptr;
  // Starts at -1 so that the first group that gets a row is numbered 0. Groups without any shown
  // entry take no number.
  int group = -1;
  bool pendingHeading = false;
  const TFaultStackEntry* groupFirst = nullptr;
  for (const TFaultStackEntry& entry : list) {
    // The group's first entry is remembered even if it is hidden itself, because the heading text
    // and the kind are taken from it.
    if (StartsGroup(entry, previous)) {
      pendingHeading = true;
      groupFirst = &entry;
    }
    // This is updated before the visibility check, so hidden entries still take part in finding
    // group boundaries.
    previous = &entry;
    if (!IsShownInList(entry, stackFlags)) {
      continue;
    }
    if (pendingHeading) {
      // A group shows only when one of its entries does, as in the report.
      pendingHeading = false;
      ++group;
      // Creation groups get no blank row before them, so they stay attached to the running stack
      // above them.
      if (group > 0 && groupFirst->running != 0) {
        rows.push_back({TRowKind::Empty, group});
      }
      TStackRow heading;
      heading.kind = TRowKind::Group;
      heading.group = group;
      heading.text =
          GroupText(ThreadHeadingText(*groupFirst, exceptionAddress, threads, texts), texts);
      // Creation applies when running is 0. StartStack applies to a running start entry that is a
      // leak or sits at the exception address. Every other group is Running.
      heading.groupKind = groupFirst->running == 0 ? TGroupKind::Creation
                          : (groupFirst->isStart != 0 &&
                             (groupFirst->isLeak || groupFirst->address == exceptionAddress))
                              ? TGroupKind::StartStack
                              : TGroupKind::Running;
      rows.push_back(std::move(heading));
    }
    TStackRow row;
    row.group = group;
    row.address = entry.address;
    // The address is written as 16 hex digits.
    row.cells[0] = HexText(entry.address, 16);
    if (entry.module) {
      row.buildDate = entry.module->buildDate;
      row.cells[1] = FileNamePart(entry.module->fileName);
    }
    row.cells[2] = entry.unitFile;
    row.cells[3] = entry.ownerType;
    row.cells[4] = entry.routineName;
    if (entry.line != 0) {
      row.cells[5] =
          std::to_string(entry.line) + "[" + std::to_string(entry.linesIntoRoutine) + "]";
    }
    row.image = entry.line != 0 ? TRowImage::Pas
                : entry.module  ? ModuleImage(entry.module->fileName)
                                : TRowImage::Dll;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<size_t> ShownRows(const std::vector<TStackRow>& rows, const std::vector<bool>& folded) {
  std::vector<size_t> shown;
  for (size_t i = 0; i < rows.size(); ++i) {
    const TStackRow& row = rows[i];
    // Groups beyond the end of folded count as unfolded. Group and Empty rows are never hidden.
    bool isFolded =
        row.group >= 0 && static_cast<size_t>(row.group) < folded.size() && folded[row.group];
    if (row.kind == TRowKind::Entry && isFolded) {
      continue;
    }
    shown.push_back(i);
  }
  return shown;
}

}  // namespace tessalo
