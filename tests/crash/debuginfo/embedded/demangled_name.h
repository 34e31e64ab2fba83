#pragma once
// Splits a routine name as addr2line -C prints it ("ns::Class::routine<T>(args) const")
// into the parts the container stores: the class (the last qualifier) and the routine.

#include <string>
#include <string_view>

namespace tessalo::testing {

struct TDemangledName {
  std::string lastQualifier;  // class or namespace; empty for a global routine
  std::string routine;
};

TDemangledName SplitDemangledName(std::string_view name);

// "vector<int, std::allocator<int> >" -> "vector"; operator names are kept whole.
std::string WithoutTemplateArguments(std::string_view name);

}  // namespace tessalo::testing
