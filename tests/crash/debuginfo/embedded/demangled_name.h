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

// Whether a stored class and routine name the routine addr2line -C printed. A bare name
// (no linkage name in the DWARF) is compared as a routine only; a stored class may be
// nested ("Outer::Inner") or cut short.
bool SameRoutine(std::string_view storedClass, std::string_view storedRoutine,
                 std::string_view function);

}  // namespace tessalo::testing
