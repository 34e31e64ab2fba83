/*
 * Puts the whole report text together in a fixed order: header, general part, inserted groups,
 * call stack, modules, processes, assembler and CPU. Two report-part bits decide which of the
 * later sections get filled. The modules, processes and CPU parts that are off get only a heading
 * from OmittedTableHeading, but the assembler section is always written, empty when its part is
 * off.
 */
#include "crash/report/report_text.h"

#include <algorithm>

#include "crash/report/call_stack_table.h"
#include "crash/report/general_part.h"
#include "crash/report/module_tables.h"

namespace tessalo {

std::string AssemblerSection(const std::vector<std::string>& lines, const TCustomizedTexts& texts) {
  // texts[14] is the section title. The dash line is as long as the longest of the title and the
  // listing lines.
  const std::string title = texts[14] + ":";
  size_t dashes = title.size();
  for (const std::string& line : lines) {
    dashes = std::max(dashes, line.size());
  }
  std::string text = title + "\r\n" + std::string(dashes, '-') + "\r\n\r\n";
  for (const std::string& line : lines) {
    text += line + "\r\n";
  }
  return text + "\r\n";
}

std::string BuildReportText(const TReportInput& input, const TFaultOptionsData& options) {
  const TCustomizedTexts& texts = options.texts;
  const bool tables = (options.reportParts & report_parts::kModulesAndProcesses) != 0;
  const bool cpu = (options.reportParts & report_parts::kAssemblerAndCpu) != 0;
  std::string text = kReportHeader;
  text += GeneralPart(input.facts, options.shownFields, texts) + "\r\n";
  text += InsertedGroups(input.facts, options.shownFields, texts);
  text += "\r\n";
  text += CallStackTable(input.stack, input.facts.exception.address, input.threads,
                         options.stackFlags, texts);
  text += tables ? ModulesTable(input.modules, texts) : OmittedTableHeading(texts[10]);
  text += tables ? ProcessesTable(input.processes, texts) : OmittedTableHeading(texts[12]);
  // When the part is off, an empty listing is passed rather than an omitted heading, so the title
  // and its dash line still appear.
  text += AssemblerSection(cpu ? input.assemblerLines : std::vector<std::string>(), texts);
  text += cpu ? CpuSection(input.cpu, texts) : OmittedTableHeading(texts[141]);
  return text;
}

}  // namespace tessalo
