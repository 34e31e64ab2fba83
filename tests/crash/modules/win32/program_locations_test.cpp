// LocateAddress over programs that carry their own debug data, as shipped: stripped of
// their DWARF, with the FLDATA resource written after the link.
//  - Tessalo.exe, mapped into this process, against what addr2line reads from the DWARF
//    of its unstripped copy (a reference made at build time, see location_reference.py).
//  - This test program itself, which carries the crash reporter's own units.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "crash/debuginfo/lookup/locate_address.h"
#include "crash/modules/win32/current_faultlog_options.h"
#include "crash/modules/win32/fault_modules_list.h"
#include "crash/modules/win32/loaded_image.h"
#include "demangled_name.h"

namespace tessalo {
namespace {

struct TModuleFreer {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using TModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, TModuleFreer>;

struct TReferenceEntry {
  uint64_t rva = 0;
  std::string function;
  std::string file;
  int32_t line = 0;
};

std::vector<TReferenceEntry> ReadReference(const char* path) {
  std::vector<TReferenceEntry> entries;
  std::ifstream in(path);
  std::string text;
  while (std::getline(in, text)) {
    std::istringstream fields(text);
    TReferenceEntry entry;
    std::string rva, line;
    std::getline(fields, rva, '\t');
    std::getline(fields, entry.function, '\t');
    std::getline(fields, entry.file, '\t');
    std::getline(fields, line, '\t');
    entry.rva = std::stoull(rva, nullptr, 16);
    entry.line = std::stoi(line);
    entries.push_back(entry);
  }
  return entries;
}

// The unit a source file becomes: its name without folders; a name without extension
// (a standard header such as string_view) gets the unit extension.
std::string UnitFileOf(const std::string& path) {
  std::string name = path.substr(path.find_last_of("/\\") + 1);
  return name.find('.') == std::string::npos ? name + kUnitSourceExtension : name;
}

// Objects may come from a compiler cache that several checkouts share, and then name the
// checkout that compiled them first: a source file is ours when its path from "src/" on
// names a file of this tree.
bool IsOwnSourceFile(const std::string& file) {
  static std::map<std::string, bool> known;
  const size_t at = file.rfind("/src/");
  if (at == std::string::npos) {
    return false;
  }
  auto [found, added] = known.try_emplace(file, false);
  if (added) {
    found->second = std::filesystem::exists(
        TextPath(std::string("Z:") + TESSALO_SOURCE_DIR + file.substr(at + 1)));
  }
  return found->second;
}

bool SameRoutine(const CodeLocation& location, const std::string& function) {
  return testing::SameRoutine(location.ownerType, location.routineName, function);
}

std::string Describe(const CodeLocation& location) {
  return "detail " + std::to_string(static_cast<int>(location.detail)) + " " + location.unitFile +
         ":" + std::to_string(location.line) + " " + location.ownerType + "." +
         location.routineName;
}

TEST(ProgramLocationsTest, EveryRoutineOfTheProgramAsAddr2lineSeesIt) {
  TModule exe(LoadLibraryExA(TESSALO_EXE_PATH, nullptr, DONT_RESOLVE_DLL_REFERENCES));
  ASSERT_NE(exe.get(), nullptr) << "cannot map " << TESSALO_EXE_PATH << ": " << GetLastError();
  const uint64_t base = reinterpret_cast<uint64_t>(exe.get());
  std::vector<TReferenceEntry> reference = ReadReference(TESSALO_LOCATION_REFERENCE);
  ASSERT_GT(reference.size(), 1000u);

  TFaultModulesList modules;
  int ownLines = 0;
  std::vector<std::string> mismatches;
  for (const TReferenceEntry& entry : reference) {
    CodeLocation location;
    LocateAddress(modules, base + entry.rva, 0, location, 1, 0);
    ASSERT_NE(location.module, nullptr);
    ASSERT_EQ(location.module->handle, base);

    // Our own source files must be known to the line; the reporter's own units stay
    // hidden; the prebuilt run-time libraries may be unknown, but never wrong.
    const bool ownSource = IsOwnSourceFile(entry.file) && entry.function != "??";
    const bool reporterUnit = ownSource && entry.file.find("/src/crash/") != std::string::npos;
    bool matches;
    if (reporterUnit) {
      matches = location.detail == TLocationDetail::Module;
    } else if (location.detail >= TLocationDetail::Routine) {
      matches = location.detail == TLocationDetail::Line &&
                location.unitFile == UnitFileOf(entry.file) && location.line == entry.line &&
                SameRoutine(location, entry.function);
    } else {
      matches = !ownSource;
    }
    ownLines += ownSource && location.detail == TLocationDetail::Line;
    if (!matches && mismatches.size() < 20) {
      std::ostringstream text;
      text << std::hex << "rva " << entry.rva << std::dec << ": addr2line " << entry.function << " "
           << entry.file << ":" << entry.line << ", we " << Describe(location);
      mismatches.push_back(text.str());
    }
  }
  EXPECT_TRUE(mismatches.empty()) << ::testing::PrintToString(mismatches);
  EXPECT_GT(ownLines, 1000) << "the program's own routines are known";
}

__attribute__((noinline)) int SampleRoutine(int value) {
  return value * 3 + 1;
}

TEST(ProgramLocationsTest, ThisProgramNamesItsOwnRoutinesButHidesTheReporters) {
  TFaultModulesList modules;
  CodeLocation own;
  LocateAddressFully(modules, reinterpret_cast<uint64_t>(&SampleRoutine) + 2, own);
  EXPECT_EQ(own.detail, TLocationDetail::Line) << Describe(own);
  EXPECT_EQ(own.unitFile, "program_locations_test.cpp");
  EXPECT_EQ(own.routineName, "SampleRoutine");
  EXPECT_EQ(own.module->kind, mkExecutable);

  CodeLocation reporter;
  LocateAddressFully(modules, reinterpret_cast<uint64_t>(&LocateAddressFully) + 2, reporter);
  EXPECT_EQ(reporter.detail, TLocationDetail::Module) << Describe(reporter);
  EXPECT_EQ(reporter.routineName, "");
}

TEST(ProgramLocationsTest, TheProgramsOptionsComeFromItsOwnEmbeddedData) {
  TFaultModuleOptionsEx& options = CurrentFaultlogOptions();
  EXPECT_TRUE(options.IsRunningModule());
  EXPECT_EQ(options.ModuleHandle(), reinterpret_cast<uint64_t>(GetModuleHandleW(nullptr)));
  // A few of the values that differ from the defaults in the stored options.
  EXPECT_EQ(options.Data().dialogStyle, 3);
  EXPECT_EQ(options.Data().reportParts, 12);
  EXPECT_EQ(options.Data().mailMode, 1);
  EXPECT_EQ(&FaultlogOptionsOfCode(reinterpret_cast<const void*>(&SampleRoutine)), &options)
      << "one options object per module";
  TFaultModuleInfo* self = FaultModules().FindByHandle(options.ModuleHandle());
  ASSERT_NE(self, nullptr);
  EXPECT_TRUE(self->hasEmbeddedData);
  EXPECT_EQ(self->embeddedVersion, 6020);
  EXPECT_GT(self->buildDate, 36526.0) << "built after 2000";
}

}  // namespace
}  // namespace tessalo
