// Cost of laying out one report text with a full call stack (1024 entries over four
// threads), 200 modules and 100 processes. Prints milliseconds per report.
//   report_text_bench [rounds]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "crash/report/report_text.h"

using namespace tessalo;

int main(int argc, char** argv) {
  // Without an argument, 20 reports are built; the printed figures are divided by this count.
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
  std::vector<TFaultModuleInfo> modules(200);
  for (size_t i = 0; i < modules.size(); ++i) {
    // Handles are spaced 0x100000 apart from one base, so each of the 200 modules has its own
    // address range.
    modules[i].handle = 0x7FF800000000 + i * 0x100000;
    modules[i].fileName = "C:\\windows\\system32\\library_number_" + std::to_string(i) + ".dll";
    modules[i].description = "A library of the system, number " + std::to_string(i);
    modules[i].version = "10.0.19041." + std::to_string(i);
    modules[i].fileSize = 100000 + i;
    modules[i].modified = 45658.5 + i;
  }
  TFaultStackList stack;
  // The list is filled to its capacity, the 1024 entries named above.
  for (size_t i = 0; i < TFaultStackList::kMaxEntries; ++i) {
    TFaultStackEntry entry;
    // Every fifth entry (i = 4, 9, 14, ...) has Routine detail; the others have Line detail.
    entry.detail = i % 5 == 4 ? TLocationDetail::Routine : TLocationDetail::Line;
    entry.module = &modules[i % modules.size()];
    // Each block of 256 entries shares a thread: entries 0 to 255 get 100, and 768 to 1023 get
    // 103. These four ids match the threads added below.
    entry.threadId = static_cast<uint32_t>(100 + i / 256);
    // In each block, the first 200 entries are running, and only the block's first entry (i = 0,
    // 256, 512, 768) is a start.
    entry.running = i % 256 < 200 ? 1 : 0;
    entry.isStart = i % 256 == 0 ? 1 : 0;
    entry.address = 0x140001000 + i * 0x40;
    entry.unitFile = "unit_" + std::to_string(i % 37) + ".cpp";
    // Every third entry has an empty owner type, so both forms of the name get laid out.
    entry.ownerType = i % 3 == 0 ? "" : "TClass" + std::to_string(i % 11);
    entry.routineName = "Routine" + std::to_string(i);
    entry.line = static_cast<int32_t>(10 + i);
    entry.linesIntoRoutine = static_cast<int32_t>(i % 9);
    stack.Add(entry);
  }
  TReportInput input;
  input.stack = &stack;
  for (uint32_t t = 100; t < 104; ++t) {
    // The last field is true only for thread 100.
    input.threads.push_back({t, 0, "TWorker", t == 100});
  }
  for (const TFaultModuleInfo& module : modules) {
    // These point into modules, which is not resized afterwards, so the pointers stay valid while
    // the reports are built.
    input.modules.push_back(&module);
  }
  for (uint32_t p = 0; p < 100; ++p) {
    // Process ids run 4, 8, ..., 400.
    input.processes.push_back({4 * p + 4,
                               "C:\\Program Files\\Tool " + std::to_string(p) + "\\tool.exe",
                               "Tool", "1.0.0." + std::to_string(p), 0x20, 1000000 + p, 8});
  }
  input.cpu.captured = true;
  TFaultOptionsData options;

  // Summing the sizes keeps each result used; length / rounds then gives the average characters
  // per report.
  size_t length = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) {
    length += BuildReportText(input, options).size();
  }
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  std::printf(
      "report text of 1024 stack entries, 200 modules, 100 processes: %.2f ms "
      "(%zu characters)\n",
      spent.count() / rounds, length / rounds);
  return 0;
}
