/*
 * Tests TImportPatches and ImportSlots on this program's own import table, with kernel32's
 * GetCurrentProcessId as the patched routine. Every check calls through ProcessIdThroughImport, so
 * a patch shows at once. FakeProcessId returns 4242, and the first test confirms that the real id
 * differs. The tests cover the slot and previous address Hook records, undo by UndoAll or by
 * destruction, module names in any case, the error or false result when no slot exists, and
 * EProcNull for an export that does not exist.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crash/hooking/hook_errors.h"
#include "crash/hooking/win32/code_hooks.h"
#include "crash/hooking/win32/import_patches.h"
#include "crash/hooking/win32/import_table.h"
#include "import_caller.h"

namespace tessalo::hooking {
namespace {

DWORD WINAPI FakeProcessId() {
  return 4242;
}

// The program itself, as the import owner.
const std::vector<std::string> kThisProgram = {""};

// Looks the export up in the loaded module itself, giving the address an import slot holds before
// patching, to compare with the previous address Hook reports.
void* Exported(const char* module, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(module), name));
}

TEST(ImportPatchingTest, KernelImportIsPatchedAndRestored) {
  const DWORD realId = ProcessIdThroughImport();
  // If the real id happened to be 4242 the patch could not be seen, so the test stops.
  ASSERT_NE(realId, 4242u);
  TImportPatches patches;
  void* previous = nullptr;
  EXPECT_TRUE(patches.Hook(kThisProgram, "KERNEL32.dll", false, previous,
                           reinterpret_cast<void*>(FakeProcessId), "GetCurrentProcessId"));
  EXPECT_EQ(previous, Exported("kernel32.dll", "GetCurrentProcessId"));
  EXPECT_EQ(ProcessIdThroughImport(), 4242u);
  ASSERT_EQ(patches.Saved().size(), 1u);
  // GetModuleHandleA(nullptr) is the program's own base, the module whose slot was written.
  EXPECT_EQ(patches.Saved()[0].module, GetModuleHandleA(nullptr));
  // The recorded slot points into the import table and now holds the fake routine.
  EXPECT_EQ(*patches.Saved()[0].slot, reinterpret_cast<void*>(FakeProcessId));

  patches.UndoAll();
  EXPECT_EQ(ProcessIdThroughImport(), realId);
  EXPECT_TRUE(patches.Saved().empty());
}

TEST(ImportPatchingTest, ModuleNamesCompareWithoutCase) {
  const DWORD realId = ProcessIdThroughImport();
  {
    TImportPatches patches;
    void* previous = nullptr;
    EXPECT_TRUE(patches.Hook(kThisProgram, "kernel32.DLL", false, previous,
                             reinterpret_cast<void*>(FakeProcessId), "GetCurrentProcessId"));
    EXPECT_EQ(ProcessIdThroughImport(), 4242u);
  }
  // Leaving the scope destroys the patches, which restores the slot without a call to UndoAll.
  EXPECT_EQ(ProcessIdThroughImport(), realId);
}

TEST(ImportPatchingTest, NothingToPatchRaisesUnlessOptional) {
  // ntdll imports nothing from kernel32.
  const std::vector<std::string> ntdll = {"ntdll.dll", "not-loaded.dll"};
  TImportPatches patches;
  void* previous = nullptr;
  try {
    patches.Hook(ntdll, "kernel32.dll", false, previous, reinterpret_cast<void*>(FakeProcessId),
                 "GetCurrentProcessId");
    FAIL() << "no exception";
  } catch (const EHookingError& error) {
    EXPECT_STREQ(error.what(), "Cannot hook the procedure \"GetCurrentProcessId\".");
  }
  // With the optional flag the same miss gives false instead of the error, and nothing is
  // recorded.
  EXPECT_FALSE(patches.Hook(ntdll, "kernel32.dll", true, previous,
                            reinterpret_cast<void*>(FakeProcessId), "GetCurrentProcessId"));
  EXPECT_TRUE(patches.Saved().empty());
}

TEST(ImportPatchingTest, UnknownExportRaisesProcNull) {
  TImportPatches patches;
  // Preset to a non-null value so the test sees that Hook clears previous before it raises.
  void* previous = reinterpret_cast<void*>(1);
  EXPECT_THROW(patches.Hook(kThisProgram, "kernel32.dll", true, previous,
                            reinterpret_cast<void*>(FakeProcessId), "NoSuchRoutine"),
               EProcNull);
  EXPECT_EQ(previous, nullptr);
}

TEST(ImportTableTest, ListsTheSlotsOfOneExporter) {
  const auto slots = ImportSlots(GetModuleHandleA(nullptr), "kernel32.dll");
  EXPECT_FALSE(slots.empty());
  // A module the program does not import from gives an empty list, not an error.
  EXPECT_TRUE(ImportSlots(GetModuleHandleA(nullptr), "no-such.dll").empty());
  // Not an image: the headers are checked, nothing is read past them.
  alignas(16) static uint8_t notAnImage[512] = {'M', 'Z'};
  EXPECT_TRUE(ImportSlots(reinterpret_cast<HMODULE>(notAnImage), "kernel32.dll").empty());
}

}  // namespace
}  // namespace tessalo::hooking
