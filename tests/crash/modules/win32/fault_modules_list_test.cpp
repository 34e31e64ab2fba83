#include "crash/modules/win32/fault_modules_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "crash/debuginfo/pe/image_exports.h"
#include "crash/debuginfo/lookup/locate_address.h"
#include "crash/modules/win32/loaded_image.h"

namespace tessalo {
namespace {

uint64_t AddressOf(HMODULE module) {
  return reinterpret_cast<uint64_t>(module);
}

TEST(FaultModulesListTest, RegistersTheModuleOfAnAddressOnFirstUse) {
  TFaultModulesList modules;
  HMODULE self = GetModuleHandleW(nullptr);
  auto code = reinterpret_cast<uint64_t>(&AddressOf);
  TFaultModuleInfo* module = modules.ModuleOfAddress(code);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->handle, AddressOf(self));
  EXPECT_EQ(module->kind, mkExecutable);
  EXPECT_TRUE(module->exports.Empty()) << "the executable's exports are not read";
  EXPECT_EQ(modules.ModuleOfAddress(code + 1), module) << "registered once";

  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  TFaultModuleInfo* library = modules.ModuleOfAddress(AddressOf(kernel) + 0x1000);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->kind, mkLibrary);
  EXPECT_FALSE(library->exports.Empty());
  EXPECT_NE(library->fileName.find("kernel32"), std::string::npos) << library->fileName;
}

TEST(FaultModulesListTest, AnAddressOutsideEveryModuleHasNone) {
  TFaultModulesList modules;
  int onTheStack = 0;
  auto onTheHeap = std::make_unique<int>(0);
  // Private memory that starts like an image is still no module.
  void* lookalike = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  ASSERT_NE(lookalike, nullptr);
  std::memcpy(lookalike, GetModuleHandleW(nullptr), 1024);
  const std::pair<const char*, uint64_t> addresses[] = {
      {"stack", reinterpret_cast<uint64_t>(&onTheStack)},
      {"heap", reinterpret_cast<uint64_t>(onTheHeap.get())},
      {"private copy of a header", reinterpret_cast<uint64_t>(lookalike) + 0x10},
      {"never mapped", 0x10},
  };
  for (const auto& [what, address] : addresses) {
    EXPECT_EQ(modules.ModuleOfAddress(address), nullptr) << what;
  }
  VirtualFree(lookalike, 0, MEM_RELEASE);
}

TEST(FaultModulesListTest, ALibraryRoutineIsNamedFromItsExports) {
  TFaultModulesList modules;
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  auto exports = ReadImageExports(LoadedImageOf(kernel), AddressOf(kernel));
  ASSERT_FALSE(exports.empty());
  // A routine with code of its own (not an alias or forwarder stub next to another).
  const TFaultFunctionInfo& routine = exports.front();
  CodeLocation location;
  LocateAddressFully(modules, routine.address, location);
  EXPECT_EQ(location.detail, TLocationDetail::Routine) << routine.name;
  EXPECT_FALSE(location.routineName.empty());
  EXPECT_EQ(location.address, routine.address);
  EXPECT_NE(location.module, nullptr);
}

TEST(FaultModulesListTest, AnUnloadedModuleIsNotRegistered) {
  TFaultModulesList modules;
  HMODULE library = LoadLibraryW(L"version.dll");
  ASSERT_NE(library, nullptr);
  uint64_t inside = AddressOf(library) + 0x1000;
  ASSERT_NE(modules.ModuleOfAddress(inside), nullptr);
  FreeLibrary(library);
  if (GetModuleHandleW(L"version.dll") == nullptr) {
    TFaultModulesList fresh;
    EXPECT_EQ(fresh.ModuleOfAddress(inside), nullptr);
  }
}

}  // namespace
}  // namespace tessalo
