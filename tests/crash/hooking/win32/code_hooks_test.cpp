/*
 * Checks that one TCodeHooks object can redirect a routine's first bytes, a vtable slot and an
 * import slot of the program together, and that Done puts all three back. Each replacement returns
 * a value the real code never gives (-1, -1 and 4243), so every assert can tell hooked behaviour
 * from restored behaviour.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "crash/hooking/win32/code_hooks.h"
#include "import_caller.h"
#include "probe_class.h"
#include "test_routines.h"

namespace tessalo::hooking {
namespace {

int ReplacedRoutine(long long) {
  return -1;
}
int ReplacedFirst(const TProbe*) {
  return -1;
}
DWORD WINAPI ReplacedProcessId() {
  return 4243;
}

TEST(CodeHooksTest, DoneUndoesEveryKindOfRedirection) {
  std::unique_ptr<TProbe> probe(MakeProbe());
  const void* vtable = *reinterpret_cast<void* const*>(probe.get());
  // The routine's first 16 bytes are saved before hooking so the restore can be checked byte for
  // byte, not only by what the routine returns.
  std::array<uint8_t, 16> routineBytes;
  std::memcpy(routineBytes.data(), reinterpret_cast<const void*>(RoutineCallFirst), 16);
  const DWORD realId = ProcessIdThroughImport();

  TCodeHooks hooks;
  hooks.HookRoutine(reinterpret_cast<void*>(RoutineCallFirst),
                    reinterpret_cast<void*>(ReplacedRoutine), "RoutineCallFirst");
  hooks.HookVirtualMethod(vtable, 0, reinterpret_cast<void*>(ReplacedFirst));
  void* previous = nullptr;
  const std::vector<std::string> program = {""};
  hooks.HookImport(program, "kernel32.dll", false, previous,
                   reinterpret_cast<void*>(ReplacedProcessId), "GetCurrentProcessId");
  ASSERT_EQ(RoutineCallFirst(2), -1);
  ASSERT_EQ(CallFirst(*probe), -1);
  ASSERT_EQ(ProcessIdThroughImport(), 4243u);

  hooks.Done();
  // RoutineCallFirst triples its argument, so 2 gives 6 once the redirection is undone.
  EXPECT_EQ(RoutineCallFirst(2), 6);
  EXPECT_EQ(std::memcmp(routineBytes.data(), reinterpret_cast<const void*>(RoutineCallFirst), 16),
            0);
  EXPECT_EQ(CallFirst(*probe), 1);
  EXPECT_EQ(ProcessIdThroughImport(), realId);
  hooks.Done();  // nothing left to undo
  // After the repeated Done the routine still runs as its own code.
  EXPECT_EQ(RoutineCallFirst(2), 6);
}

}  // namespace
}  // namespace tessalo::hooking
