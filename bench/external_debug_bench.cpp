// Cost of locating one code address through each external debug source (map file,
// TD32, JDBG with and without its cache), on one program of a few hundred units and
// thousands of routines written in all three formats. Prints microseconds per lookup.
//   external_debug_bench [units]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "crash/debuginfo/external/jdbg_scanner.h"
#include "crash/debuginfo/external/map_scanner.h"
#include "crash/debuginfo/external/td32_scanner.h"
#include "debug_fixtures.h"

using namespace tessalo;

namespace {

// Image base given to every TBenchSource. main draws each lookup address as kBase + 0x1000 plus an
// offset below the code size, so every address lands inside the fixture's units.
constexpr uint64_t kBase = 0x400000;
// With the default 300 units, these give 300 × 20 = 6,000 routines and 6,000 × 6 = 36,000 line
// entries, as main prints.
constexpr int kRoutinesPerUnit = 20;
constexpr int kLinesPerRoutine = 6;

// A source over a scanner that is already loaded: the lookup is the real one.
class TBenchSource : public TDbgDebugInfoSource {
 public:
  // Holds only a reference, so the scanner must outlive the source. main owns each scanner;
  // MeasureLookups makes and drops the source within one call.
  explicit TBenchSource(const TDbgScanner& scanner)
      : TDbgDebugInfoSource(kBase), scanner_(scanner) {}
  // Both checks report success without doing any work, because the scanner handed in is already
  // loaded.
  bool OpenSource() override { return true; }
  bool IsUsable() const override { return true; }

 protected:
  // Hands out the borrowed scanner itself; nothing is copied.
  const TDbgScanner* Scanner() const override { return &scanner_; }

 private:
  const TDbgScanner& scanner_;
};

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs make once, prints its time in milliseconds under the label, and returns what it made. This
// keeps each parse inside the timed span while main keeps the result for the lookups.
template <typename Make>
auto Timed(const char* what, Make make) {
  auto start = std::chrono::steady_clock::now();
  auto made = make();
  std::printf("  %-28s %10.3f ms\n", what, Seconds(start) * 1e3);
  return made;
}

// Locates addresses[0] once on its own, then every address including the first again. found is
// therefore out of addresses.size() + 1 lookups, e.g. 2001 for main's 2000. addresses must not be
// empty.
void MeasureLookups(const char* name, const TDbgScanner& scanner,
                    const std::vector<uint64_t>& addresses) {
  TBenchSource source(scanner);
  TDbgLocationInfo info;
  size_t found = 0;
  // The first lookup builds a cache where there is one: measure it apart.
  auto first = std::chrono::steady_clock::now();
  found += source.Locate(addresses[0], info) ? 1 : 0;
  double firstSeconds = Seconds(first);
  auto start = std::chrono::steady_clock::now();
  for (uint64_t address : addresses) {
    found += source.Locate(address, info) ? 1 : 0;
  }
  // The average leaves out the separate first lookup.
  double perLookup = Seconds(start) / static_cast<double>(addresses.size());
  std::printf("  %-28s %10.2f us per lookup (first %.2f us, %zu of %zu found)\n", name,
              perLookup * 1e6, firstSeconds * 1e6, found, addresses.size() + 1);
}

}  // namespace

int main(int argc, char** argv) {
  // A count that atoi reads as zero or below, including text that is not a number, falls back to
  // 300.
  int units = argc > 1 ? std::atoi(argv[1]) : 300;
  if (units <= 0) {
    units = 300;
  }
  test::FixtureProgram program = test::MakeProgram(units, kRoutinesPerUnit, kLinesPerRoutine);
  // Code size is the end of the last unit: its start plus its size.
  uint32_t codeSize = program.units.back().start + program.units.back().size;
  std::printf("Program: %d units, %d routines, %d line entries, %u bytes of code\n", units,
              units * kRoutinesPerUnit, units * kRoutinesPerUnit * kLinesPerRoutine, codeSize);

  // The same program is written in all three formats, so each scanner is timed over identical
  // units and routines.
  std::string mapText = test::MapTextOf(program);
  std::vector<uint8_t> td32 = test::BuildTd32(test::Td32LayoutOf(program));
  std::vector<uint8_t> jdbg = test::BuildJdbg(test::JdbgLayoutOf(program));
  std::printf("Sizes: map %zu bytes, TD32 %zu bytes, JDBG %zu bytes\n", mapText.size(), td32.size(),
              jdbg.size());

  std::printf("Loading:\n");
  auto map = Timed("map parse", [&] { return std::make_unique<TDbgMapScanner>(mapText); });
  auto td32Scanner =
      Timed("TD32 parse", [&] { return std::make_unique<TDbgTD32InfoScanner>(td32); });
  // true and false give the two JDBG variants labelled cached and walked, both over the same
  // bytes.
  auto jdbgCached = Timed("JDBG check (cached)",
                          [&] { return std::make_unique<TDbgBinDebugScanner>(jdbg, true); });
  auto jdbgWalked = Timed("JDBG check (walked)",
                          [&] { return std::make_unique<TDbgBinDebugScanner>(jdbg, false); });

  // The fixed seed 1 makes every run draw the same 2000 offsets, and all four sources get the same
  // address list.
  std::mt19937 random(1);
  // Offsets lie in [0, codeSize - 1], so codeSize must be at least 1.
  std::uniform_int_distribution<uint32_t> offsets(0, codeSize - 1);
  std::vector<uint64_t> addresses(2000);
  for (uint64_t& address : addresses) {
    address = kBase + 0x1000 + offsets(random);
  }
  std::printf("Lookups at %zu random addresses:\n", addresses.size());
  MeasureLookups("map", *map, addresses);
  MeasureLookups("TD32", *td32Scanner, addresses);
  MeasureLookups("JDBG (cached)", *jdbgCached, addresses);
  MeasureLookups("JDBG (walked)", *jdbgWalked, addresses);
  return 0;
}
