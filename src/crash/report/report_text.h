#pragma once
// The whole text of a bug report, from its parts.

#include <string>
#include <vector>

#include "crash/modules/fault_module_info.h"
#include "crash/modules/fault_processes_list.h"
#include "crash/options/options_data.h"
#include "crash/report/cpu_section.h"
#include "crash/report/report_facts.h"
#include "crash/report/report_threads.h"
#include "crash/stack/fault_stack_list.h"

namespace tessalo {

inline constexpr char kReportHeader[] = "Faultlog 6.0.20\r\n\r\n";

struct TReportInput {
  TReportFacts facts;
  const TFaultStackList* stack = nullptr;
  TReportThreads threads;
  // Gathered only when the report shows them.
  std::vector<const TFaultModuleInfo*> modules;
  TFaultProcessesList processes;
  std::vector<std::string> assemblerLines;
  TCpuState cpu;
};

// The options that shape the text: shown fields, report parts, call-stack bits and texts.
std::string BuildReportText(const TReportInput& input, const TFaultOptionsData& options);

// "Assembler Information:" over its dash line, then the listing's lines.
std::string AssemblerSection(const std::vector<std::string>& lines, const TCustomizedTexts& texts);

}  // namespace tessalo
