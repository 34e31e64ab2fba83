// The FLDATA resource of the built Tessalo.exe, found as the program finds it: through
// the platform's resource functions on the module mapped as an image. The test program
// itself sits at the exe's preferred base, so the exe is mapped elsewhere and every
// address of the lookup is relocated.
#include "crash/debuginfo/embedded/win32/fldata_resource.h"

#include <gtest/gtest.h>

#include <memory>

#include "crash/debuginfo/embedded/embedded_container.h"
#include "crash/debuginfo/embedded/embedded_debug_info.h"

namespace tessalo {
namespace {

struct TModuleFreer {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using TModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, TModuleFreer>;

TEST(FlDataResource, TheProgramReadsItsOwnDebugData) {
  TModule exe(LoadLibraryExA(TESSALO_EXE_PATH, nullptr, DONT_RESOLVE_DLL_REFERENCES));
  ASSERT_NE(exe.get(), nullptr) << "cannot map " << TESSALO_EXE_PATH << ": " << GetLastError();
  std::span<const uint8_t> resource = FlDataResourceOf(exe.get());
  ASSERT_FALSE(resource.empty());

  std::optional<TEmbeddedData> data = LoadEmbeddedData(resource);
  ASSERT_TRUE(data.has_value());
  EXPECT_TRUE(data->passwordValid);

  const uint64_t base = reinterpret_cast<uint64_t>(exe.get());
  const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS64*>(
      reinterpret_cast<const uint8_t*>(exe.get()) +
      reinterpret_cast<const IMAGE_DOS_HEADER*>(exe.get())->e_lfanew);
  const TCodeBytes code{
      base, {reinterpret_cast<const uint8_t*>(base), headers->OptionalHeader.SizeOfImage}};

  std::optional<uint64_t> winMain = EmbeddedSymbolAddress(resource, base, 1);
  ASSERT_TRUE(winMain.has_value());
  std::optional<TEmbeddedLocation> location =
      TEmbeddedDebugInfo(*data).EmbeddedLineLookup(base, *winMain + 4, code);
  ASSERT_TRUE(location.has_value());
  EXPECT_EQ(location->unitFile, "main.cpp");
  EXPECT_EQ(location->routineName, "WinMain");
  EXPECT_GT(location->line, 0);
  EXPECT_GE(location->linesIntoRoutine, 0);

  EXPECT_TRUE(FlDataResourceOf(GetModuleHandleA("kernel32.dll")).empty());
}

}  // namespace
}  // namespace tessalo
