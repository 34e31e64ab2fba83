/*
 * Renders the modules and processes tables. Each builder sorts its own copy of the input and turns
 * every item into one string per column. It then hands the labels, the column strings and a
 * minimum for the first column to TableText, which sizes the columns and lays out the rows through
 * TTextTable. The labels are consecutive customized texts picked by LabelsOf.
 */
#include "crash/report/module_tables.h"

#include <algorithm>
#include <string_view>

#include "crash/report/report_formats.h"
#include "crash/report/text_table.h"

namespace tessalo {
namespace {

// Minimum width of the handle column: sixteen hex digits.
constexpr size_t kHandleDigits = 16;

// Heading, dash line, label row, dash line, rows, dash line and a blank line.
std::string TableText(const std::string& title, const std::vector<std::string>& labels,
                      const std::vector<std::vector<std::string>>& columns, size_t firstMinimum) {
  // Every column must hold as many strings as the first; an empty column list gives a table with
  // no rows.
  const size_t rowCount = columns.empty() ? 0 : columns[0].size();
  std::vector<size_t> widths;
  for (size_t c = 0; c < labels.size(); ++c) {
    widths.push_back(ColumnWidth(labels[c], columns[c], c == 0 ? firstMinimum : 0));
  }
  TTextTable table(widths, rowCount);
  // The cells are views into columns, which stay alive for as long as the table uses them here.
  std::vector<std::string_view> cells(labels.size());
  for (size_t r = 0; r < rowCount; ++r) {
    for (size_t c = 0; c < labels.size(); ++c) {
      cells[c] = columns[c][r];
    }
    table.AddRow(cells);
  }
  const std::string dashes = table.DashLine();
  std::string text = title + ":\r\n" + dashes + "\r\n";
  text += table.HeadingRow(std::vector<std::string_view>(labels.begin(), labels.end()));
  text += "\r\n" + dashes + "\r\n";
  text += table.TakeRows();
  text += dashes + "\r\n\r\n";
  return text;
}

std::vector<std::string> LabelsOf(const TCustomizedTexts& texts, int first, int count) {
  // Texts first to first + count - 1, in order.
  return std::vector<std::string>(texts.begin() + first, texts.begin() + first + count);
}

}  // namespace

std::string OmittedTableHeading(const std::string& title) {
  // The extra dash covers the colon after the title.
  return title + ":\r\n" + std::string(title.size() + 1, '-') + "\r\n\r\n";
}

std::string ModulesTable(std::vector<const TFaultModuleInfo*> modules,
                         const TCustomizedTexts& texts) {
  // Sorting reorders only the copied pointers, in ascending handle order.
  std::sort(
      modules.begin(), modules.end(),
      [](const TFaultModuleInfo* a, const TFaultModuleInfo* b) { return a->handle < b->handle; });
  const std::vector<std::string> labels = LabelsOf(texts, 126, 7);
  std::vector<std::vector<std::string>> columns(labels.size());
  for (auto& column : columns) {
    column.reserve(modules.size());
  }
  for (const TFaultModuleInfo* module : modules) {
    columns[0].push_back(HexText(module->handle, 0));
    columns[1].push_back(FileNamePart(module->fileName));
    columns[2].push_back(module->description);
    columns[3].push_back(module->version);
    columns[4].push_back(std::to_string(module->fileSize));
    columns[5].push_back(DaysDateTimeText(module->modified));
    columns[6].push_back(FolderText(module->fileName));
  }
  // Handles are zero-padded to the column's width.
  const size_t handleWidth = ColumnWidth(labels[0], columns[0], kHandleDigits);
  for (std::string& handle : columns[0]) {
    handle.insert(0, handleWidth - handle.size(), '0');
  }
  return TableText(texts[10], labels, columns, kHandleDigits);
}

// Any value not listed leaves the priority cell empty.
std::string PriorityClassName(uint32_t priorityClass) {
  switch (priorityClass) {
    case 0x20:
      return "Normal";
    case 0x40:
      return "Low";
    case 0x80:
      return "High";
    case 0x100:
      return "Real-Time";
    case 0x4000:
      return "Below-Normal";
    case 0x8000:
      return "Above-Normal";
    default:
      return {};
  }
}

std::string ProcessesTable(TFaultProcessesList processes, const TCustomizedTexts& texts) {
  std::sort(processes.begin(), processes.end(),
            [](const TFaultProcessInfo& a, const TFaultProcessInfo& b) {
              return a.processId < b.processId;
            });
  const std::vector<std::string> labels = LabelsOf(texts, 133, 8);
  std::vector<std::vector<std::string>> columns(labels.size());
  for (auto& column : columns) {
    column.reserve(processes.size());
  }
  for (const TFaultProcessInfo& process : processes) {
    columns[0].push_back(std::to_string(process.processId));
    columns[1].push_back(FileNamePart(process.fileName));
    columns[2].push_back(process.description);
    columns[3].push_back(process.version);
    columns[4].push_back(std::to_string(process.workingSetSize));
    columns[5].push_back(PriorityClassName(process.priorityClass));
    columns[6].push_back(process.threadCount == 0 ? "??" : std::to_string(process.threadCount));
    columns[7].push_back(FolderText(process.fileName));
  }
  return TableText(texts[12], labels, columns, 0);
}

}  // namespace tessalo
