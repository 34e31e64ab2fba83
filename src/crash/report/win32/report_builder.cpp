/*
 * Gathers everything a report needs after an exception and turns it into text. GatherReport fills
 * a TReportInput in a set order: application and exception facts, then the raising thread's stack,
 * then the exception ID, then creation stacks and suspended threads, then user, control, computer,
 * system and network facts. Modules, processes, CPU state and the assembler listing are added only
 * when the report parts ask for them. Every walk appends to one TFaultStackList that BuildReport
 * owns, so input.stack stays valid while the text is built.
 */
#include "crash/report/win32/report_builder.h"

#include "crash/debuginfo/lookup/locate_address.h"
#include "crash/modules/win32/fault_processes_list.h"
#include "crash/report/access_violation_message.h"
#include "crash/report/assembler_listing.h"
#include "crash/report/exception_id.h"
#include "crash/report/general_part.h"
#include "crash/report/report_formats.h"
#include "crash/report/win32/system_facts.h"
#include "crash/stack/win32/process_memory.h"
#include "crash/stack/win32/thread_stacks.h"
#include "framework/handles.h"

namespace tessalo {
namespace {

std::vector<uint8_t> ReadBytes(TProcessMemory& memory, uint64_t address, size_t size) {
  std::vector<uint8_t> bytes(size);
  // The result is all or nothing: when fewer than `size` bytes are readable, or the read fails,
  // the vector comes back empty rather than partial.
  if (memory.ReadableBytes(address, size) < size || !memory.Read(address, bytes.data(), size)) {
    bytes.clear();
  }
  return bytes;
}

TExceptionFacts ExceptionFacts(const TReportRequest& request, TFaultModulesList& modules) {
  TExceptionFacts facts;
  facts.time = ReportTimeNow();
  facts.address = request.exceptionAddress;
  if (const TFaultModuleInfo* module = modules.ModuleOfAddress(request.exceptionAddress)) {
    facts.moduleName = FileNamePart(module->fileName);
    facts.moduleDescription = module->description;
    facts.moduleVersion = module->version;
  }
  facts.typeName = request.typeName;
  facts.isExceptionObject = request.isExceptionObject;
  facts.message = request.message;
  // Null when the request carries no exception record; then the given message is used unchanged.
  const EXCEPTION_RECORD* record = request.record ? &*request.record : nullptr;
  if (record != nullptr && record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION &&
      record->NumberParameters >= 2) {
    TAccessViolation violation;
    violation.address = reinterpret_cast<uint64_t>(record->ExceptionAddress);
    // The first parameter of an access violation is 1 for a write; any other value, read or
    // execute, counts here as not a write. The second parameter is the data address that could not
    // be reached.
    violation.write = record->ExceptionInformation[0] == 1;
    violation.dataAddress = record->ExceptionInformation[1];
    if (const TFaultModuleInfo* module = modules.ModuleOfAddress(violation.address)) {
      violation.moduleName = FileNamePart(module->fileName);
    }
    facts.message = AccessViolationMessage(violation, request.message);
  }
  return facts;
}

// Makes one entry per distinct thread id, in the order the threads first appear in the stack. The
// priority stays unknown when the thread cannot be opened or its priority cannot be read.
TReportThreads ThreadsOf(const TFaultStackList& stack, uint32_t mainThreadId) {
  TReportThreads threads;
  for (const TFaultStackEntry& entry : stack) {
    if (std::any_of(threads.begin(), threads.end(),
                    [&](const TReportThread& known) { return known.id == entry.threadId; })) {
      continue;
    }
    TReportThread thread;
    thread.id = entry.threadId;
    thread.isMain = entry.threadId == mainThreadId;
    const UniqueHandle handle(OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.threadId));
    if (handle) {
      const int priority = GetThreadPriority(handle.Get());
      if (priority != THREAD_PRIORITY_ERROR_RETURN) {
        thread.priority = priority;
      }
    }
    threads.push_back(std::move(thread));
  }
  return threads;
}

}  // namespace

TCpuState ReadCpuState(const CONTEXT& context, uint64_t exceptionAddress) {
  TCpuState cpu;
  cpu.captured = true;
  const DWORD64 registers[rgCount] = {
      context.Rax, context.Rbx, context.Rcx, context.Rdx, context.Rsi, context.Rdi,
      context.Rbp, context.Rsp, context.R8,  context.R9,  context.R10, context.R11,
      context.R12, context.R13, context.R14, context.R15, context.Rip};
  // The registers are copied in the order listed above, Rax first and Rip last.
  std::copy(std::begin(registers), std::end(registers), cpu.registers.begin());
  cpu.exceptionAddress = exceptionAddress;
  TProcessMemory memory;
  // Stack bytes are read from Rsp and code bytes from the exception address; either stays empty
  // when its range is not fully readable.
  cpu.stackBytes = ReadBytes(memory, context.Rsp, kStackDumpBytes);
  cpu.codeBytes = ReadBytes(memory, exceptionAddress, kCodeDumpBytes);
  return cpu;
}

TReportInput GatherReport(const TReportRequest& request, const TFaultOptionsData& options,
                          TFaultModulesList& modules, TFaultStackList& stack) {
  TReportInput input;
  TReportFacts& facts = input.facts;
  facts.application = ReadApplicationFacts(request.startTime, request.upSeconds);
  facts.exception = ExceptionFacts(request, modules);
  // A copied stack is preferred over walking the live context. Without a captured context, the
  // raising thread gets no stack entries.
  if (request.contextCaptured && !request.stackCopy.empty()) {
    WalkStackCopy(stack, modules, request.context.Rip, request.stackCopy, request.threadId);
  } else if (request.contextCaptured) {
    WalkContext(stack, modules, request.context, request.threadId);
  }
  // The ID covers the raising thread only: it is taken before other threads are walked.
  facts.exceptionId = ExceptionId(NameField(facts.application), ModuleField(facts.exception),
                                  TypeField(facts.exception), stack);
  // Walks every creation stack recorded for the given thread and enters it under the thread that
  // created it.
  const auto walkCreationStack = [&](uint32_t thread) {
    for (const TCreationStack& creation : request.creationStacks) {
      if (creation.threadId == thread && !creation.stack.empty()) {
        WalkStackCopy(stack, modules, 0, creation.stack, creation.creatorId, 0);
      }
    }
  };
  walkCreationStack(request.threadId);
  for (const uint32_t thread : request.otherThreads) {
    // The creation stack of another thread is walked only when that thread's own walk succeeded.
    if (WalkSuspendedThread(stack, modules, thread)) {
      walkCreationStack(thread);
    }
  }
  facts.user = ReadUserFacts();
  // The email given in the request replaces any that ReadUserFacts found.
  facts.user.email = request.email;
  facts.controls =
      request.windowed ? ReadActiveControls(request.focusedControl) : TActiveControlFacts{false};
  facts.computer = ReadComputerFacts();
  facts.system = ReadSystemFacts();
  facts.adapters = ReadNetworkAdapters();
  facts.customData = request.customData;
  facts.steps = request.steps;
  input.stack = &stack;
  // Runs after every walk, so threads that appear only in creation or suspended stacks get heading
  // rows too.
  input.threads = ThreadsOf(stack, request.mainThreadId);
  if ((options.reportParts & report_parts::kModulesAndProcesses) != 0) {
    // input.modules holds pointers into the list, so the list must outlive the text building.
    modules.Refresh();
    for (TFaultModuleInfo* module : modules.Snapshot()) {
      input.modules.push_back(module);
    }
    input.processes = ReadProcesses();
  }
  // CPU state needs a captured context, while the listing below needs only a nonzero exception
  // address.
  if ((options.reportParts & report_parts::kAssemblerAndCpu) != 0 && request.contextCaptured) {
    input.cpu = ReadCpuState(request.context, request.exceptionAddress);
  }
  if ((options.reportParts & report_parts::kAssemblerAndCpu) != 0 &&
      request.exceptionAddress != 0) {
    TProcessMemory memory;
    // Lets the listing resolve each code address to a location through the module list.
    const TLocateCode locate = [&modules](uint64_t address) {
      CodeLocation location;
      LocateAddress(modules, address, 0, location, 0, 0);
      return location;
    };
    input.assemblerLines = AssemblerListing(request.exceptionAddress, memory, locate);
  }
  return input;
}

std::string BuildReport(const TReportRequest& request, const TFaultOptionsData& options,
                        TFaultModulesList& modules) {
  // The stack list lives here, and input.stack points to it, until the report text has been built.
  TFaultStackList stack;
  const TReportInput input = GatherReport(request, options, modules, stack);
  return BuildReportText(input, options);
}

}  // namespace tessalo
