/*
 * Tests how fault codes and type names become the class names that filters match, and the ancestor
 * chains that let a filter on a base class match its descendants.
 */
#include "crash/intercept/fault_classes.h"

#include <gtest/gtest.h>

namespace tessalo {
namespace {

TEST(FaultClasses, CodesNameTheClassicClasses) {
  const struct {
    uint32_t code;
    const char* className;
  } cases[] = {
      {0xC0000005, "EAccessViolation"}, {0xC0000094, "EDivByZero"},
      {0xC00000FD, "EStackOverflow"},   {0xC000001D, "EPrivilege"},
      {0xC000008E, "EZeroDivide"},      {0xE0000001, "EExternalException"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FaultClassOfCode(c.code), c.className) << std::hex << c.code;
  }
  // A code with no class of its own is named EExternalException, and its message shows the code as
  // eight hex digits.
  EXPECT_EQ(FaultMessageOfCode(0xE0000001), "External exception E0000001");
}

TEST(FaultClasses, OwnClassesLoseTheirNamespaceOthersKeepTheirs) {
  // Only a direct tessalo:: prefix is dropped; nested namespaces and templates keep the full name.
  EXPECT_EQ(ClassNameOfType("tessalo::EInOutError"), "EInOutError");
  EXPECT_EQ(ClassNameOfType("std::runtime_error"), "std::runtime_error");
  EXPECT_EQ(ClassNameOfType("tessalo::detail::EHidden"), "tessalo::detail::EHidden");
  EXPECT_EQ(ClassNameOfType("tessalo::TBox<int>"), "tessalo::TBox<int>");
}

TEST(FaultClasses, ChainsLeadToExceptionSoFiltersOnAncestorsMatch) {
  EXPECT_EQ(ClassChainOf("EDivByZero"),
            (std::vector<std::string>{"EDivByZero", "EIntError", "EExternal", "Exception"}));
  EXPECT_EQ(ClassChainOf("EInOutError"), (std::vector<std::string>{"EInOutError", "Exception"}));
  // A class outside the known hierarchy has a chain holding only itself.
  EXPECT_EQ(ClassChainOf("std::bad_alloc"), (std::vector<std::string>{"std::bad_alloc"}));
  EXPECT_TRUE(IsClassOrDescendant(ClassChainOf("EAbort"), kAbortClass));
  EXPECT_FALSE(IsClassOrDescendant(ClassChainOf("EAccessViolation"), kAbortClass));
}

}  // namespace
}  // namespace tessalo
