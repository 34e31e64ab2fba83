/*
 * Decides whether a unit file is one of the crash reporter's own units, using a binary search in a
 * generated, sorted, lower-case list and comparing without regard to case.
 */
#include "crash/debuginfo/embedded/hidden_units.h"

#include <algorithm>
#include <cctype>

namespace tessalo {
namespace {

// Generated from the file names under src/crash/, sorted, lower case.
constexpr std::string_view kHiddenUnits[] = {
#include "hidden_unit_names.inc"
};

char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool LessNoCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Lower(x) < Lower(y); });
}

}  // namespace

bool IsHiddenUnit(std::string_view unitFile) {
  // rfind gives npos when there is no dot, and substr then keeps the whole name; "Foo.Bar.cpp" is
  // compared as "Foo.Bar".
  std::string_view stem = unitFile.substr(0, unitFile.rfind('.'));
  auto found = std::lower_bound(std::begin(kHiddenUnits), std::end(kHiddenUnits), stem, LessNoCase);
  // lower_bound gives the first entry not below stem, and that entry matches only when stem is not
  // below it either.
  return found != std::end(kHiddenUnits) && !LessNoCase(stem, *found);
}

}  // namespace tessalo
