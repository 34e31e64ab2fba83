#pragma once
// The modules and processes tables, or their headings alone when the report leaves them
// out.

#include <string>
#include <vector>

#include "crash/modules/fault_module_info.h"
#include "crash/modules/fault_processes_list.h"
#include "crash/options/customized_texts.h"

namespace tessalo {

// "Modules Information:" over a dash line of its own length + 1, and a blank line.
std::string OmittedTableHeading(const std::string& title);

// Sorted by handle here; the modules are only read.
std::string ModulesTable(std::vector<const TFaultModuleInfo*> modules,
                         const TCustomizedTexts& texts);
std::string ProcessesTable(TFaultProcessesList processes, const TCustomizedTexts& texts);

// "Normal", "Low", "High", "Real-Time", "Below-Normal", "Above-Normal" or empty.
std::string PriorityClassName(uint32_t priorityClass);

}  // namespace tessalo
