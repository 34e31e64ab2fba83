#pragma once
// The report of an exception captured in this process: walks the raising thread's stack
// from the captured context, reads the system's facts and lays out the text.

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "crash/modules/win32/fault_modules_list.h"
#include "crash/options/options_data.h"
#include "crash/report/report_text.h"
#include "crash/stack/fault_stack_list.h"

namespace tessalo {

// The stack of the thread that started another one, copied when it did.
struct TCreationStack {
  uint32_t threadId = 0;   // the thread that was started
  uint32_t creatorId = 0;  // the thread whose stack this is
  std::vector<uint8_t> stack;
};

struct TReportRequest {
  CONTEXT context{};
  bool contextCaptured = false;
  // A copy of the raising thread's stack from context.Rsp up, taken at the raise: walked
  // instead of the live stack, whose frames may be gone by the time of the report.
  std::vector<uint8_t> stackCopy;
  // The platform's record when there is one: access violations are described from it.
  std::optional<EXCEPTION_RECORD> record;
  uint64_t exceptionAddress = 0;
  uint32_t threadId = 0;
  uint32_t mainThreadId = 0;
  std::string typeName;  // empty: no valid exception object
  std::string message;
  bool isExceptionObject = true;
  TReportTime startTime;  // when the reporter started
  uint64_t upSeconds = 0;
  bool windowed = true;
  HWND focusedControl = nullptr;
  std::string email;
  std::vector<std::pair<std::string, std::string>> customData;
  std::string steps;
  std::vector<uint32_t> otherThreads;  // walked after the exception ID is known
  // Each follows the running stack of its thread (the raising one's right after it).
  std::vector<TCreationStack> creationStacks;
};

// The CPU state of a context: its registers and the memory the section dumps.
TCpuState ReadCpuState(const CONTEXT& context, uint64_t exceptionAddress);

// Fills `stack` (which must outlive the input) and gathers everything the options ask.
TReportInput GatherReport(const TReportRequest& request, const TFaultOptionsData& options,
                          TFaultModulesList& modules, TFaultStackList& stack);

std::string BuildReport(const TReportRequest& request, const TFaultOptionsData& options,
                        TFaultModulesList& modules);

}  // namespace tessalo
