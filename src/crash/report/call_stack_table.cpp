/*
 * Builds the call stack section of a report as text. Entries pass IsShownInTable against the
 * option bits, and the visible ones first fix the column widths. GroupsOf then splits the list
 * into thread groups, and each group is written as a heading row from ThreadHeadingText over a
 * dash line, followed by one row per visible entry. TTextTable receives the widths and the row
 * count before any row is added, so the spanning and entry rows added later must match the count
 * summed beforehand. Every line ends in CR LF.
 */
#include "crash/report/call_stack_table.h"

#include <string_view>
#include <vector>

#include "crash/modules/fault_module_info.h"
#include "crash/options/option_flags.h"
#include "crash/report/report_formats.h"
#include "crash/report/text_table.h"

namespace tessalo {
namespace {

// Sixteen hex digits hold a full 64-bit address; this is also the minimum width of the address
// column.
constexpr int kAddressDigits = 16;

// Column order matches the label texts 92 to 97, which CallStackTable reads as texts[92 + column];
// scCount is the number of columns.
enum TStackColumn { scAddress, scModule, scUnit, scClass, scProcedure, scLine, scCount };

struct TEntryCells {
  std::string address;
  std::string module;
  std::string line;
};

TEntryCells CellsOf(const TFaultStackEntry& entry) {
  TEntryCells cells;
  cells.address = HexText(entry.address, kAddressDigits);
  if (entry.module != nullptr) {
    cells.module = FileNamePart(entry.module->fileName);
  }
  if (entry.line != 0) {
    cells.line = std::to_string(entry.line) + "[" + std::to_string(entry.linesIntoRoutine) + "]";
  }
  return cells;
}

// Whether the entry opens a new thread group after `previous`.
bool StartsGroup(const TFaultStackEntry& entry, const TFaultStackEntry* previous) {
  // A group begins at the first entry, at any entry marked as a start, or where the thread id or
  // the running flag differs from the entry before.
  return previous == nullptr || entry.isStart != 0 || entry.threadId != previous->threadId ||
         entry.running != previous->running;
}

std::string LeakHeadingText(const TFaultStackEntry& first, const TCustomizedTexts& texts) {
  // The leak type "Data" is replaced by customized text 106; any other type is shown as it stands.
  const std::string type = first.leakType == "Data" ? texts[106] : first.leakType;
  return "+" + texts[105] + ": " + texts[107] + "=" + type + "; " + texts[108] + "=" +
         std::to_string(first.leakSize) + "; " + texts[109] + "=" + std::to_string(first.leakCount);
}

// The groups of the list: index of each group's first entry, with whether it shows rows.
struct TGroup {
  size_t first;
  // One past the group's last entry, filled in when the next group starts or, for the last group,
  // set to the list's count.
  size_t end;
  // Number of the group's entries that IsShownInTable accepts; it sets the group's row count and
  // decides whether the group is kept.
  size_t visibleRows;
};

std::vector<TGroup> GroupsOf(const TFaultStackList& list, uint8_t stackFlags) {
  std::vector<TGroup> groups;
  const TFaultStackEntry* previous = nullptr;
  for (size_t i = 0; i < list.Count(); ++i) {
    if (StartsGroup(list[i], previous)) {
      if (!groups.empty()) {
        groups.back().end = i;
      }
      groups.push_back({i, i, 0});
    }
    if (IsShownInTable(list[i], stackFlags)) {
      ++groups.back().visibleRows;
    }
    // Every entry, visible or not, becomes the previous one, so hidden entries can still split
    // groups.
    previous = &list[i];
  }
  if (!groups.empty()) {
    groups.back().end = list.Count();
  }
  // A group whose entries are all hidden writes no heading either.
  std::erase_if(groups, [](const TGroup& group) { return group.visibleRows == 0; });
  return groups;
}

}  // namespace

// Line entries always show; routine-level and unit-level entries show only with their own option
// bit, and any other detail never shows.
bool IsShownInTable(const CodeLocation& entry, uint8_t stackFlags) {
  switch (entry.detail) {
    case TLocationDetail::Line:
      return true;
    case TLocationDetail::Routine:
      return (stackFlags & stack_flags::kShowProcedureOnly) != 0;
    case TLocationDetail::Unit:
      return (stackFlags & stack_flags::kShowUnitOnly) != 0;
    default:
      return false;
  }
}

std::string ThreadHeadingText(const TFaultStackEntry& first, uint64_t exceptionAddress,
                              const TReportThreads& threads, const TCustomizedTexts& texts) {
  if (first.isLeak) {
    return LeakHeadingText(first, texts);
  }
  std::string text;
  // A group that is not running gets text 101; a start entry whose address equals the exception
  // address is starred with text 99; any other running group gets text 100.
  if (first.running == 0) {
    text = texts[101] + ": ";
  } else if (first.isStart != 0 && first.address == exceptionAddress) {
    text = "*" + texts[99] + ": ";
  } else {
    text = texts[100] + ": ";
  }
  // The id is read as signed so that ids of 0x80000000 and above print as 0; for example
  // 0xFFFFFFFF becomes -1 and then 0.
  const int32_t signedId = static_cast<int32_t>(first.threadId);
  text += texts[102] + "=" + std::to_string(signedId < 0 ? 0 : signedId);
  const TReportThread* thread = nullptr;
  for (const TReportThread& candidate : threads) {
    if (candidate.id == first.threadId) {
      thread = &candidate;
    }
  }
  const bool priorityKnown = thread != nullptr && thread->priority.has_value();
  text += "; " + texts[103] + "=" + (priorityKnown ? std::to_string(*thread->priority) : "??");
  text += "; " + texts[104] + "=" + (thread != nullptr ? thread->className : std::string());
  if (thread != nullptr && thread->isMain) {
    text += "; [" + texts[98] + "]";
  }
  return text;
}

std::string CallStackTable(const TFaultStackList* list, uint64_t exceptionAddress,
                           const TReportThreads& threads, uint8_t stackFlags,
                           const TCustomizedTexts& texts) {
  // First pass: the cells of visible entries are gathered per column only to size the columns. The
  // address column gets no values and takes its width from its label and kAddressDigits.
  std::vector<std::vector<std::string>> values(scCount);
  if (list != nullptr) {
    for (const TFaultStackEntry& entry : *list) {
      if (!IsShownInTable(entry, stackFlags)) {
        continue;
      }
      TEntryCells cells = CellsOf(entry);
      values[scModule].push_back(std::move(cells.module));
      values[scUnit].push_back(entry.unitFile);
      values[scClass].push_back(entry.ownerType);
      values[scProcedure].push_back(entry.routineName);
      values[scLine].push_back(std::move(cells.line));
    }
  }
  std::vector<size_t> widths(scCount);
  widths[scAddress] = ColumnWidth(texts[92], {}, kAddressDigits);
  for (int column = scModule; column < scCount; ++column) {
    widths[column] = ColumnWidth(texts[92 + column], values[column]);
  }

  std::vector<TGroup> groups;
  size_t rows = 0;
  // With a null list, groups stays empty, so the writing loop below never dereferences list. Each
  // group counts its visible rows plus a heading and a dash line; later groups add a separator
  // and, when running, a blank row. Two groups of 3 and 4 rows, the second running, give 5 + 8 =
  // 13.
  if (list != nullptr) {
    groups = GroupsOf(*list, stackFlags);
    for (size_t g = 0; g < groups.size(); ++g) {
      const bool running = (*list)[groups[g].first].running != 0;
      rows += groups[g].visibleRows + 2 + (g > 0 ? 1 + (running ? 1 : 0) : 0);
    }
  }
  TTextTable table(widths, rows);
  const std::string separator = table.DashLine();

  // The title, the label row and their dash lines go straight into text, ahead of the table's own
  // rows.
  std::string text = texts[8] + ":\r\n" + separator + "\r\n";
  text += table.HeadingRow({texts[92], texts[93], texts[94], texts[95], texts[96], texts[97]});
  text += "\r\n" + separator + "\r\n";
  for (size_t g = 0; g < groups.size(); ++g) {
    const TFaultStackEntry& first = (*list)[groups[g].first];
    if (g > 0) {
      table.AddSpanningRow(separator);
      if (first.running != 0) {
        table.AddSpanningRow({});
      }
    }
    table.AddSpanningRow(ThreadHeadingText(first, exceptionAddress, threads, texts));
    table.AddSpanningRow(separator);
    // The second pass repeats the visibility check, so only the entries counted in visibleRows
    // become rows.
    for (size_t i = groups[g].first; i < groups[g].end; ++i) {
      const TFaultStackEntry& entry = (*list)[i];
      if (!IsShownInTable(entry, stackFlags)) {
        continue;
      }
      const TEntryCells cells = CellsOf(entry);
      table.AddRow({cells.address, cells.module, entry.unitFile, entry.ownerType, entry.routineName,
                    cells.line});
    }
  }
  text += table.TakeRows();
  text += separator + "\r\n\r\n";
  return text;
}

}  // namespace tessalo
