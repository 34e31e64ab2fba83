/*
 * Checks SplitDemangledName on typical demangler output: ABI tags, parameters, a trailing const,
 * templates containing "::", operators, anonymous namespaces and lambdas. It also checks
 * WithoutTemplateArguments on plain and operator names.
 */
#include "demangled_name.h"

#include <gtest/gtest.h>

namespace tessalo::testing {
namespace {

TEST(DemangledName, SplitsWhatAddr2linePrints) {
  struct Case {
    const char* name;
    const char* lastQualifier;
    const char* routine;
  };
  // Each case gives the input, the expected last qualifier (empty for a global routine) and the
  // routine. An operator keeps its own brackets.
  const Case cases[] = {
      {"tessalo::TMainForm::btnGenerateClick(tessalo::TObject*)", "TMainForm", "btnGenerateClick"},
      {"WinMain", "", "WinMain"},
      {"operator()", "", "operator()"},
      {"tessalo::VolumeLabelOf[abi:cxx11](char)", "tessalo", "VolumeLabelOf"},
      {"std::vector<int, std::allocator<int> >::_M_realloc_insert<int const&>(__gnu_cxx::"
       "__normal_iterator<int*, std::vector<int, std::allocator<int> > >, int const&)",
       "vector<int, std::allocator<int> >", "_M_realloc_insert<int const&>"},
      {"tessalo::TControl::Width() const", "TControl", "Width"},
      {"std::function<void ()>::operator()() const", "function<void ()>", "operator()"},
      {"tessalo::operator<(tessalo::A const&, tessalo::A const&)", "tessalo", "operator<"},
      {"tessalo::(anonymous namespace)::Trail(std::string const&)", "(anonymous namespace)",
       "Trail"},
      {"tessalo::Foo()::{lambda(int)#1}::operator()(int) const", "{lambda(int)#1}", "operator()"},
  };
  for (const Case& c : cases) {
    TDemangledName split = SplitDemangledName(c.name);
    EXPECT_EQ(split.lastQualifier, c.lastQualifier) << c.name;
    EXPECT_EQ(split.routine, c.routine) << c.name;
  }
  EXPECT_EQ(WithoutTemplateArguments("_M_realloc_insert<int const&>"), "_M_realloc_insert");
  EXPECT_EQ(WithoutTemplateArguments("operator<"), "operator<");
  // Only the " <" after an operator starts its template arguments, so both brackets of
  // "operator<<" remain.
  EXPECT_EQ(WithoutTemplateArguments("operator<< <std::char_traits<char> >"), "operator<<");
}

}  // namespace
}  // namespace tessalo::testing
