// One walk of a 100 KB stack, as a report makes it: this program (with its own embedded
// debug data) recurses until more than 100 KB of its stack are in use, captures its
// context and walks from there. Prints milliseconds per walk; the first walk also
// registers the modules it meets. Then the worst cases: 100 KB of stack copy holding so
// many return addresses that the list fills up to its 1024 entries at the end, from a
// deep recursion and from call sites all over the program.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "crash/debuginfo/pe/function_table.h"
#include "crash/hooking/instruction_decoder.h"
#include "crash/modules/win32/fault_modules_list.h"
#include "crash/modules/win32/loaded_image.h"
#include "crash/stack/stack_walk.h"
#include "crash/stack/win32/process_memory.h"
#include "crash/stack/win32/thread_stacks.h"

using namespace tessalo;

namespace {

double Milliseconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

std::vector<uint64_t> gReturnAddresses;  // one per recursion level

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Return addresses of direct calls anywhere in this program's code, from its function
// table: distinct addresses in many units.
std::vector<uint64_t> CallSitesOfThisProgram(size_t count) {
  HMODULE self = GetModuleHandleW(nullptr);
  const auto base = reinterpret_cast<uint64_t>(self);
  std::span<const uint8_t> image = LoadedImageOf(self);
  std::vector<uint64_t> returns;
  for (const dbg::TRuntimeFunction& routine : dbg::ReadFunctionTable(image)) {
    for (uint32_t at = routine.begin; at < routine.end && returns.size() < count;) {
      auto instruction = hooking::DecodeInstruction(image.subspan(at, routine.end - at),
                                                    hooking::TCodeMode::Bits64);
      if (!instruction) {
        ++at;
        continue;
      }
      at += instruction->length;
      if (instruction->map == hooking::TOpcodeMap::OneByte && instruction->opcode == 0xE8) {
        returns.push_back(base + at);
      }
    }
  }
  return returns;
}

// Each return address gives two entries (the routine it called and the call), so one in
// every 25 slots fills the list just as the 100 KB end.
void MeasureFullList(const char* what, const std::vector<uint64_t>& returns) {
  std::vector<uint64_t> stack(102400 / 8, 0);
  for (size_t slot = 0; slot < stack.size(); slot += 25) {
    stack[slot] = returns[(slot / 25) % returns.size()];
  }
  TStackWalkParameters parameters;
  parameters.stackBegin = reinterpret_cast<uint64_t>(stack.data());
  parameters.stackEnd = parameters.stackBegin + stack.size() * 8;
  std::vector<double> times;
  size_t entries = 0;
  for (int walk = 0; walk < 11; ++walk) {
    TFaultStackList list;
    TProcessMemory memory;
    auto start = std::chrono::steady_clock::now();
    WalkStack(list, memory, FaultModules(), parameters);
    times.push_back(Milliseconds(start));
    entries = list.Count();
  }
  std::printf("  %-26s %8.2f ms (median of %zu): %zu entries located\n", what, Median(times),
              times.size(), entries);
}

void MeasureWalks() {
  CONTEXT context;
  RtlCaptureContext(&context);
  const uint64_t scanned = std::min<uint64_t>(StackTopAbove(context.Rsp) - context.Rsp, 102400);
  std::vector<double> times;
  size_t entries = 0;
  size_t shown = 0;
  for (int walk = 0; walk < 21; ++walk) {
    TFaultStackList list;
    auto start = std::chrono::steady_clock::now();
    WalkContext(list, FaultModules(), context, GetCurrentThreadId());
    times.push_back(Milliseconds(start));
    entries = list.Count();
    shown = static_cast<size_t>(
        std::count_if(list.begin(), list.end(), [](const auto& e) { return IsVisible(e); }));
  }
  const double first = times.front();
  times.erase(times.begin());
  std::sort(times.begin(), times.end());
  std::printf("stack walk: %llu bytes scanned, %zu entries (%zu shown)\n",
              static_cast<unsigned long long>(scanned), entries, shown);
  std::printf("  first walk %8.2f ms (registers the modules)\n", first);
  std::printf("  one walk   %8.2f ms (median of %zu), fastest %.2f ms\n", Median(times),
              times.size(), times.front());
  std::printf("100 KB that fill the list:\n");
  MeasureFullList("a deep recursion", gReturnAddresses);
  MeasureFullList("512 distinct call sites", CallSitesOfThisProgram(512));
}

__attribute__((noinline)) void Recurse(int depth) {
  volatile char room[1000];
  std::memset(const_cast<char*>(room), depth, sizeof(room));
  if (depth < 120) {
    gReturnAddresses.push_back(reinterpret_cast<uint64_t>(__builtin_return_address(0)));
  }
  if (depth > 0) {
    Recurse(depth - 1);
  } else {
    MeasureWalks();
  }
  room[0] = 0;
}

}  // namespace

int main() {
  Recurse(120);  // about 120 KB of frames
  return 0;
}
