/*
 * Checks the exact message of each of the three hook exceptions, and that each one can be caught
 * as EHookError.
 */
#include "crash/hooking/hook_errors.h"

#include <gtest/gtest.h>

namespace tessalo::hooking {
namespace {

TEST(HookErrorsTest, TextsNameTheRoutineOrModule) {
  EXPECT_STREQ(EProcNull("RaiseException").what(),
               "Cannot hook a null procedure (\"RaiseException\").");
  EXPECT_STREQ(EHookingError("WriteFile").what(), "Cannot hook the procedure \"WriteFile\".");
  EXPECT_STREQ(ESharedArea("C:\\WINDOWS\\SYSTEM\\KERNEL32.DLL").what(),
               "Cannot hook the module \"C:\\WINDOWS\\SYSTEM\\KERNEL32.DLL\" located into the "
               "shared-area.");
}

// EXPECT_THROW with the base type passes only if each derived exception is caught through
// EHookError.
TEST(HookErrorsTest, AllAreHookErrors) {
  EXPECT_THROW(throw EProcNull("x"), EHookError);
  EXPECT_THROW(throw EHookingError("x"), EHookError);
  EXPECT_THROW(throw ESharedArea("x"), EHookError);
}

}  // namespace
}  // namespace tessalo::hooking
