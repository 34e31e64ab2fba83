// Cost of LocateAddress through each of its three sources, as the crash reporter pays it:
//  - embedded data: Tessalo.exe as shipped (stripped, FLDATA), mapped into this process;
//    its first lookup registers the module, which reads and inflates the debug data;
//  - an external source: a map file of a few hundred units beside this program;
//  - exports: kernel32's exported routines.
// Prints microseconds per lookup.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "crash/debuginfo/pe/image_exports.h"
#include "crash/debuginfo/lookup/locate_address.h"
#include "crash/modules/win32/fault_modules_list.h"
#include "crash/modules/win32/loaded_image.h"
#include "debug_fixtures.h"

using namespace tessalo;

namespace {

double Microseconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
      .count();
}

// Every call shares one module list, so a module registered by an earlier call is reused. An
// address counts as named when its detail reaches Routine or beyond in TLocationDetail's order.
void Measure(const char* source, TFaultModulesList& modules,
             const std::vector<uint64_t>& addresses) {
  CodeLocation location;
  int known = 0;
  auto start = std::chrono::steady_clock::now();
  for (uint64_t address : addresses) {
    LocateAddress(modules, address, 0, location, 1, 0);
    // The comparison adds 1 or 0.
    known += location.detail >= TLocationDetail::Routine;
  }
  std::printf("  %-16s %8.2f us per LocateAddress (%d of %zu named)\n", source,
              Microseconds(start) / addresses.size(), known, addresses.size());
}

// Addresses spread over [first, first + size).
std::vector<uint64_t> Spread(uint64_t first, uint64_t size, size_t count) {
  // Seeded with 1, so each run repeats the same addresses. size must be at least 1.
  std::mt19937_64 random(1);
  std::uniform_int_distribution<uint64_t> offsets(0, size - 1);
  std::vector<uint64_t> addresses(count);
  for (uint64_t& address : addresses) {
    address = first + offsets(random);
  }
  return addresses;
}

// Reads SizeOfCode from the optional header, found through the DOS header's e_lfanew in the mapped
// image.
uint64_t CodeSizeOf(HMODULE module) {
  std::span<const uint8_t> image = LoadedImageOf(module);
  auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
  auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image.data() + dos->e_lfanew);
  return nt->OptionalHeader.SizeOfCode;
}

void ThroughEmbeddedData() {
  // Mapped without resolving its references, so its entry point is not run.
  HMODULE exe = LoadLibraryExA(TESSALO_EXE_PATH, nullptr, DONT_RESOLVE_DLL_REFERENCES);
  if (exe == nullptr) {
    std::printf("  cannot map %s\n", TESSALO_EXE_PATH);
    return;
  }
  // Code is taken to start 0x1000 past the module's base, as in the other benchmarks here.
  const uint64_t code = reinterpret_cast<uint64_t>(exe) + 0x1000;
  TFaultModulesList modules;
  CodeLocation location;
  auto start = std::chrono::steady_clock::now();
  // The first lookup on the fresh list is timed alone, since it registers the module.
  LocateAddress(modules, code, 0, location, 1, 0);
  std::printf(
      "  %-16s %8.0f us for the first lookup: registering Tessalo.exe and loading its "
      "debug data\n",
      "embedded data", Microseconds(start));
  Measure("embedded data", modules, Spread(code, CodeSizeOf(exe), 20000));
  FreeLibrary(exe);
}

void ThroughMapFile() {
  HMODULE self = GetModuleHandleW(nullptr);
  // The map is written beside this program under its own name with a .map extension, before the
  // first lookup registers the module.
  std::filesystem::path mapFile = ModuleFileName(self).replace_extension(".map");
  test::FixtureProgram program = test::MakeProgram(300, 20, 6);
  uint64_t programSize = program.units.back().start + program.units.back().size;
  // Capped at the smaller of the fixture's extent and this program's real code, so no address
  // falls outside either.
  uint64_t codeSize = std::min<uint64_t>(programSize, CodeSizeOf(self));
  std::ofstream(mapFile, std::ios::binary) << test::MapTextOf(program);
  TFaultModulesList modules;
  const uint64_t code = reinterpret_cast<uint64_t>(self) + 0x1000;
  CodeLocation location;
  auto start = std::chrono::steady_clock::now();
  LocateAddress(modules, code, 0, location, 1, 0);
  std::printf(
      "  %-16s %8.0f us for the first lookup: registering and reading a map of %zu "
      "units\n",
      "map file", Microseconds(start), program.units.size());
  Measure("map file", modules, Spread(code, codeSize, 20000));
  std::filesystem::remove(mapFile);
}

void ThroughExports() {
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  auto exports = ReadImageExports(LoadedImageOf(kernel), reinterpret_cast<uint64_t>(kernel));
  std::vector<uint64_t> addresses;
  // Cycles through the exports, adding 0 to 7 bytes past each export's address. It stops at 20,000
  // addresses, or at once when there are no exports.
  for (size_t i = 0; addresses.size() < 20000 && !exports.empty(); ++i) {
    addresses.push_back(exports[i % exports.size()].address + i % 8);
  }
  // No first lookup is timed apart here, unlike the other two sources.
  TFaultModulesList modules;
  Measure("exports", modules, addresses);
}

}  // namespace

int main() {
  std::printf("LocateAddress through each source:\n");
  // The sources run one after another, each with a module list of its own.
  ThroughEmbeddedData();
  ThroughMapFile();
  ThroughExports();
  return 0;
}
