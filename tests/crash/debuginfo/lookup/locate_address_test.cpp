/*
 * Tests LocateAddress, LocateAddressFully and CreateDebugSource against a fake TModuleDirectory.
 * The tests show the lookup order for an address: the module's embedded debug data first, then its
 * external debug-info source, then its export list decoded as exported names. An address in no
 * module gets None detail. A unit that belongs to the crash reporter itself is reported at Module
 * detail only, and neither the external source nor the exports then answer for that address.
 * FixtureModules counts OpenExternalSource calls, so the tests can check that two
 * LocateAddressFully lookups open a source once, and that CreateDebugSource never replaces a
 * source already present.
 */
#include "crash/debuginfo/lookup/locate_address.h"

#include <gtest/gtest.h>

#include <map>

#include "crash/debuginfo/embedded/container_writer.h"

namespace tessalo {
namespace {

// Embedded unit offsets count from kCode, 0x1000 past the image base, so kCode + 0x24 is offset
// 0x24 of main_form.
constexpr uint64_t kBase = 0x140000000;
constexpr uint64_t kCode = kBase + 0x1000;

// Embedded data of two units: the program's main_form with one routine, and one of the
// crash reporter's own units.
std::unique_ptr<TEmbeddedDebugInfo> TwoUnits() {
  // One name writer is shared by both unit records.
  TDebugNameWriter names(kEmbeddedVersion, "");
  const std::vector<std::string> create = {"TMainForm", "FormCreate"};
  TUnitRecordWriter form(names, "main_form", 10, 0x0);
  form.MoveTo(0x0, 20, &create);
  form.MoveTo(0x10, 21);
  form.MoveTo(0x20, 22);
  const std::vector<std::string> lookup = {"", "LocateAddress"};
  TUnitRecordWriter hidden(names, "locate_address", 1, 0x100);
  hidden.MoveTo(0x100, 40, &lookup);
  hidden.MoveTo(0x110, 41);
  // Both unit records go into one debug block of the embedded format version.
  return std::make_unique<TEmbeddedDebugInfo>(
      DebugBlockOf(kEmbeddedVersion, {form.Finish(0x30), hidden.Finish(0x20)}), kEmbeddedVersion,
      "", true);
}

// A source that answers for one address range with a fixed routine.
class FixedSource : public TDbgDebugInfoSource {
 public:
  // Whatever the offset, the scanner answers with the one routine text it is given.
  FixedSource(uint64_t base, std::string routineText)
      : TDbgDebugInfoSource(base), scanner_(std::move(routineText)) {}
  bool OpenSource() override { return true; }
  bool IsUsable() const override { return true; }

 protected:
  const TDbgScanner* Scanner() const override { return &scanner_; }

 private:
  struct Scanner : TDbgScanner {
    explicit Scanner(std::string routine) : routine(std::move(routine)) {}
    std::string UnitNameAt(uint32_t offset) const override {
      return offset < 0x1000 ? "Helpers" : "";
    }
    std::string RoutineNameAt(uint32_t offset, uint32_t& distance) const override {
      distance = offset;
      return routine;
    }
    int32_t LineAt(uint32_t offset) const override { return 50 + static_cast<int32_t>(offset); }
    std::string SourceNameAt(uint32_t) const override { return "C:\\src\\helpers.pas"; }
    std::string routine;
  } scanner_;
};

// Modules at fixed places; counts what the lookup asks.
class FixtureModules : public TModuleDirectory {
 public:
  // Modules are keyed by base address. The returned reference stays valid after later Add calls,
  // because std::map nodes do not move on insertion.
  TFaultModuleInfo& Add(uint64_t base, uint64_t size) {
    auto& module = modules_[base];
    module.info.handle = base;
    module.size = size;
    return module.info;
  }
  // Each module covers [base, base + size). Testing address - base < size avoids overflowing base
  // + size.
  TFaultModuleInfo* ModuleOfAddress(uint64_t address) override {
    for (auto& [base, module] : modules_) {
      if (address >= base && address - base < module.size) {
        return &module.info;
      }
    }
    return nullptr;
  }
  // Every routine is taken to be 0x40 bytes long, which bounds how far past an export's address
  // the export still names the routine.
  uint32_t RoutineCodeSize(uint64_t) override { return 0x40; }
  // Counts every call, including those that return null. An empty externalRoutine stands for a
  // module with no external debug info.
  std::unique_ptr<TDbgDebugInfoSource> OpenExternalSource(const TFaultModuleInfo& module) override {
    ++sourcesOpened;
    if (externalRoutine.empty()) {
      return nullptr;
    }
    return std::make_unique<FixedSource>(module.handle, externalRoutine);
  }

  std::string externalRoutine;
  int sourcesOpened = 0;

 private:
  struct Module {
    TFaultModuleInfo info;
    uint64_t size = 0;
  };
  std::map<uint64_t, Module> modules_;
};

TEST(LocateAddressTest, EmbeddedDataGivesTheSourceLine) {
  FixtureModules modules;
  TFaultModuleInfo& program = modules.Add(kBase, 0x10000);
  program.embedded = TwoUnits();
  CodeLocation location;
  // Thread id 7 and the two trailing flags are copied into threadId, running and isStart. Offset
  // 0x24 lies past the line start at 0x20, so the line is 22.
  LocateAddress(modules, kCode + 0x24, 7, location, 1, 1);
  EXPECT_EQ(location.detail, TLocationDetail::Line);
  EXPECT_EQ(location.module, &program);
  EXPECT_EQ(location.threadId, 7u);
  EXPECT_EQ(location.running, 1);
  EXPECT_EQ(location.isStart, 1);
  EXPECT_EQ(location.unitFile, "main_form.cpp");
  EXPECT_EQ(location.ownerType, "TMainForm");
  EXPECT_EQ(location.routineName, "FormCreate");
  EXPECT_EQ(location.line, 22);
}

TEST(LocateAddressTest, TheReportersOwnUnitsNameTheModuleOnly) {
  FixtureModules modules;
  modules.externalRoutine = "Helpers.Leaked";
  TFaultModuleInfo& program = modules.Add(kBase, 0x10000);
  program.embedded = TwoUnits();
  // The external source and the export at kCode + 0x100 would both name something at kCode +
  // 0x104. The Module result with no routine therefore shows that neither answered once the
  // reporter's own unit matched.
  program.externalSource = modules.OpenExternalSource(program);
  program.exports = TFaultFunctionsList({{"Unit.Exported", kCode + 0x100, {}}});
  CodeLocation location;
  LocateAddress(modules, kCode + 0x104, 0, location, 1, 0);
  EXPECT_EQ(location.detail, TLocationDetail::Module);
  EXPECT_EQ(location.routineName, "");
  EXPECT_EQ(location.line, 0);
}

TEST(LocateAddressTest, AnExternalSourceAnswersWhereEmbeddedDataIsSilent) {
  FixtureModules modules;
  modules.externalRoutine = "Helpers.THelper.Run";
  TFaultModuleInfo& library = modules.Add(0x7ff000000000, 0x10000);
  library.externalSource = modules.OpenExternalSource(library);
  CodeLocation location;
  // Offset 0x30 after the 0x1000 gap. The unit part "Helpers" is dropped, "THelper" becomes the
  // owner, and "helpers.pas" is cut from the Windows path.
  LocateAddress(modules, 0x7ff000000000 + 0x1000 + 0x30, 0, location, 1, 0);
  EXPECT_EQ(location.detail, TLocationDetail::Line);
  EXPECT_EQ(location.unitFile, "helpers.pas");
  EXPECT_EQ(location.ownerType, "THelper");
  EXPECT_EQ(location.routineName, "Run");
  EXPECT_EQ(location.line, 50 + 0x30);
  EXPECT_EQ(location.linesIntoRoutine, 0x30);
}

TEST(LocateAddressTest, ExportsAreTheLastResort) {
  FixtureModules modules;
  TFaultModuleInfo& library = modules.Add(0x7ff000000000, 0x10000);
  library.exports = TFaultFunctionsList(
      {{"@Helpers@THelper@Run$qqrv", 0x7ff000001000, {}}, {"?Mangled@@YAXXZ", 0x7ff000002000, {}}});
  struct Case {
    uint64_t address;
    TLocationDetail detail;
    const char* routine;
  };
  // Each address traced: 0x1010 lies 0x10 into the decorated Helpers export and gives Unit detail
  // with "Run". 0x2010 lies within the mangled "?" export, which does not decode and stays at
  // Module. 0x3000 is beyond 0x2000 + 0x40. 0x100 is outside the only module.
  const Case cases[] = {
      {0x7ff000001010, TLocationDetail::Unit, "Run"},
      {0x7ff000002010, TLocationDetail::Module, ""},
      {0x7ff000003000, TLocationDetail::Module, ""},  // past every routine's code
      {0x100, TLocationDetail::None, ""},             // in no module
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.address);
    CodeLocation location;
    location.line = 99;
    LocateAddress(modules, c.address, 0, location, 1, 0);
    EXPECT_EQ(location.detail, c.detail);
    EXPECT_EQ(location.routineName, c.routine);
    EXPECT_EQ(location.address, c.address);
    EXPECT_EQ(location.line, 0);
  }
}

TEST(LocateAddressTest, FullyOpensAnExternalSourceOnceWhenNothingElseIsKnown) {
  FixtureModules modules;
  modules.externalRoutine = "Helpers.Run";
  // The module has neither embedded data nor an external source, so only a source opened during
  // the lookup can answer.
  modules.Add(0x7ff000000000, 0x10000);
  CodeLocation location;
  LocateAddressFully(modules, 0x7ff000001010, location);
  EXPECT_EQ(location.detail, TLocationDetail::Line);
  EXPECT_EQ(location.routineName, "Run");
  EXPECT_EQ(location.ownerType, "") << "the unit itself is no class";
  EXPECT_EQ(location.running, 1);
  // The second lookup of the same address must reuse the source opened by the first instead of
  // opening another.
  LocateAddressFully(modules, 0x7ff000001010, location);
  EXPECT_EQ(modules.sourcesOpened, 1);
}

TEST(LocateAddressTest, CreateDebugSourceLeavesAFilledSlotAlone) {
  FixtureModules modules;
  modules.externalRoutine = "Helpers.Run";
  TFaultModuleInfo& library = modules.Add(0x7ff000000000, 0x10000);
  // True when the empty slot gets a source. The second call returns false and keeps the first
  // pointer.
  EXPECT_TRUE(CreateDebugSource(modules, library));
  const TDbgDebugInfoSource* first = library.externalSource.get();
  EXPECT_FALSE(CreateDebugSource(modules, library));
  EXPECT_EQ(library.externalSource.get(), first);

  modules.externalRoutine.clear();
  TFaultModuleInfo& bare = modules.Add(0x7fe000000000, 0x10000);
  // When the directory has no source to give, the call fails and the slot stays null.
  EXPECT_FALSE(CreateDebugSource(modules, bare));
  EXPECT_EQ(bare.externalSource, nullptr);
}

}  // namespace
}  // namespace tessalo
