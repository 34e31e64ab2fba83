/*
 * Splits names printed by a demangler into their last qualifier and routine, so tests can compare
 * them with the class and routine a container stores. SplitDemangledName first strips ABI tags and
 * the parameter list, then splits at "::" only outside brackets. SameRoutine compares routines
 * with template arguments removed, and compares innermost classes only when both sides have one.
 */
#include "demangled_name.h"

#include <vector>

namespace tessalo::testing {
namespace {

bool EndsWith(std::string_view text, std::string_view suffix) {
  // The match must be strictly longer, so a name that is only the suffix is left alone.
  return text.size() > suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Drops the parameter list and the qualifiers after it.
std::string_view WithoutParameters(std::string_view name) {
  // Repeats until no suffix matches, so stacked qualifiers such as " const &" all come off.
  for (bool again = true; again;) {
    again = false;
    for (std::string_view suffix : {" const", " volatile", " &&", " &"}) {
      if (EndsWith(name, suffix)) {
        name.remove_suffix(suffix.size());
        again = true;
      }
    }
  }
  if (name.empty() || name.back() != ')') {
    return name;
  }
  // Scans backward from the final ')' while counting depth. That way the matching '(' is found
  // even with nested parentheses, as in "f(g(int))" giving "f".
  int depth = 0;
  for (size_t i = name.size(); i-- > 0;) {
    if (name[i] == ')') {
      ++depth;
    } else if (name[i] == '(' && --depth == 0) {
      // "operator()" with no parameters after it: the brackets are the name.
      const bool operatorCall =
          i + 2 == name.size() && i >= 8 && name.substr(i - 8, 8) == "operator";
      return operatorCall ? name : name.substr(0, i);
    }
  }
  return name;
}

// The demangler shows ABI tags ("[abi:cxx11]") that the DWARF names do not carry.
std::string WithoutAbiTags(std::string_view name) {
  std::string text(name);
  // Searching resumes at the erased spot, so consecutive tags are each removed. An unclosed tag is
  // cut to the end.
  for (size_t at = text.find("[abi:"); at != std::string::npos; at = text.find("[abi:", at)) {
    const size_t end = text.find(']', at);
    text.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
  }
  return text;
}

}  // namespace

TDemangledName SplitDemangledName(std::string_view fullName) {
  const std::string untagged = WithoutAbiTags(fullName);
  const std::string_view name = WithoutParameters(untagged);
  // Starts with one empty part, so a name without "::" becomes the routine itself.
  std::vector<std::string> parts(1);
  int depth = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    // An operator's name holds brackets that do not nest; it is the last part.
    if (depth == 0 && name.substr(i, 8) == "operator" && parts.back().empty()) {
      parts.back() = name.substr(i);
      break;
    }
    const char c = name[i];
    if (c == '(' || c == '<' || c == '{' || c == '[') {
      ++depth;
    } else if (c == ')' || c == '>' || c == '}' || c == ']') {
      --depth;
    }
    // Only a top-level "::" splits, so "vector<int, std::allocator<int> >" stays one part.
    if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      parts.emplace_back();
      ++i;
      continue;
    }
    parts.back() += c;
  }
  TDemangledName result;
  result.routine = parts.back();
  if (parts.size() > 1) {
    // The part just before the routine: "tessalo::(anonymous namespace)::Trail" gives "(anonymous
    // namespace)".
    result.lastQualifier = parts[parts.size() - 2];
  }
  return result;
}

std::string WithoutTemplateArguments(std::string_view name) {
  // Template arguments of an operator follow a space: "operator<< <char>".
  const size_t open = name.substr(0, 8) == "operator" ? name.find(" <") : name.find('<');
  return std::string(open == std::string_view::npos ? name : name.substr(0, open));
}

bool SameRoutine(std::string_view storedClass, std::string_view storedRoutine,
                 std::string_view function) {
  const TDemangledName name = SplitDemangledName(function);
  if (WithoutTemplateArguments(storedRoutine) != WithoutTemplateArguments(name.routine)) {
    return false;
  }
  // A missing class on either side matches any class.
  if (storedClass.empty() || name.lastQualifier.empty()) {
    return true;
  }
  // The stored class may be nested. Its innermost part, after the last top-level "::", is what
  // gets compared.
  const std::string innermostClass = SplitDemangledName(storedClass).routine;
  return WithoutTemplateArguments(innermostClass) == WithoutTemplateArguments(name.lastQualifier);
}

}  // namespace tessalo::testing
