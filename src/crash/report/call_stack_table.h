#pragma once
// The call stack table: one row per visible entry, each thread's entries under a heading
// row that names the thread.

#include <cstdint>
#include <string>

#include "crash/options/customized_texts.h"
#include "crash/report/report_threads.h"
#include "crash/stack/fault_stack_list.h"

namespace tessalo {

// Whether the table shows an entry, by the call-stack option bits.
bool IsShownInTable(const CodeLocation& entry, uint8_t stackFlags);

// "*Exception Thread: ID=12; Priority=0; Class=; [Main]" for the group's first entry. Only
// the walk that starts at the exception address is the exception thread's: the walks of
// other threads start at their own instruction pointers.
std::string ThreadHeadingText(const TFaultStackEntry& first, uint64_t exceptionAddress,
                              const TReportThreads& threads, const TCustomizedTexts& texts);

// From "Call Stack Information:" to the blank line after the closing dash line. `list` may
// be null: then a table without rows.
std::string CallStackTable(const TFaultStackList* list, uint64_t exceptionAddress,
                           const TReportThreads& threads, uint8_t stackFlags,
                           const TCustomizedTexts& texts);

}  // namespace tessalo
