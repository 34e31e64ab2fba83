// What the embedded debug data of the shipped Tessalo.exe costs: loading it (inflating
// the blocks and indexing the units, once per module) and one EmbeddedLineLookup
// (walking the line program of the unit that holds the address).
//   debug_data_bench.exe [path of Tessalo.exe]

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "crash/debuginfo/embedded/embedded_container.h"
#include "crash/debuginfo/embedded/embedded_debug_info.h"
#include "crash/debuginfo/embedded/win32/fldata_resource.h"

using namespace tessalo;

namespace {

double Now() {
  LARGE_INTEGER counter;
  LARGE_INTEGER frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return double(counter.QuadPart) / double(frequency.QuadPart);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : TESSALO_EXE_PATH;
  HMODULE exe = LoadLibraryExA(path, nullptr, DONT_RESOLVE_DLL_REFERENCES);
  if (exe == nullptr) {
    std::printf("cannot map %s (error %lu)\n", path, GetLastError());
    return 1;
  }
  const std::span<const uint8_t> resource = FlDataResourceOf(exe);
  const uint64_t base = reinterpret_cast<uint64_t>(exe);

  std::vector<double> loads;
  std::optional<TEmbeddedDebugInfo> info;
  size_t inflated = 0;
  for (int run = 0; run < 20; ++run) {
    const double start = Now();
    std::optional<TEmbeddedData> data = LoadEmbeddedData(resource);
    if (!data) {
      std::printf("%s has no usable debug data\n", path);
      return 1;
    }
    info.emplace(*data);
    loads.push_back(Now() - start);
    inflated = data->debugBlock.size();
  }
  std::printf(
      "load: %.2f ms median of 20 (%zu bytes of resource, %zu bytes of debug block, %zu units)\n",
      Median(loads) * 1e3, resource.size(), inflated, info->Units().size());

  // One address in the middle of every unit, and the last unit's end (the longest walk).
  std::vector<uint64_t> addresses;
  for (const TEmbeddedUnit& unit : info->Units()) {
    addresses.push_back(base + 0x1000 + unit.start + unit.size / 2);
  }
  const TEmbeddedUnit& last = info->Units().back();
  const uint64_t lastAddress = base + 0x1000 + last.start + last.size - 1;

  size_t found = 0;
  const double start = Now();
  for (int round = 0; round < 10; ++round) {
    for (uint64_t address : addresses) {
      found += info->EmbeddedLineLookup(base, address).has_value() ? 1 : 0;
    }
  }
  const double perLookup = (Now() - start) / double(10 * addresses.size());
  std::vector<double> worst;
  for (int run = 0; run < 50; ++run) {
    const double t = Now();
    (void)info->EmbeddedLineLookup(base, lastAddress);
    worst.push_back(Now() - t);
  }
  std::printf(
      "lookup: %.2f us average over %zu addresses (%zu found), %.2f us at the last unit's end\n",
      perLookup * 1e6, 10 * addresses.size(), found, Median(worst) * 1e6);
  FreeLibrary(exe);
  return 0;
}
