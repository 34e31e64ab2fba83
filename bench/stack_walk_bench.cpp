// One walk of a 100 KB stack, as a report makes it: this program (with its own embedded
// debug data) recurses until more than 100 KB of its stack are in use, captures its
// context and walks from there. Prints milliseconds per walk; the first walk also
// registers the modules it meets.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "crash/modules/win32/fault_modules_list.h"
#include "crash/stack/win32/thread_stacks.h"

using namespace tessalo;

namespace {

double Milliseconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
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
  std::printf("  one walk   %8.2f ms (median of %zu), fastest %.2f ms\n", times[times.size() / 2],
              times.size(), times.front());
}

__attribute__((noinline)) void Recurse(int depth) {
  volatile char room[1000];
  std::memset(const_cast<char*>(room), depth, sizeof(room));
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
