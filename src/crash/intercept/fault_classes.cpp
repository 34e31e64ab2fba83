/*
 * Maps Windows exception codes to exception class names and messages, and walks a fixed parent
 * table to give the chain of classes a name belongs to. FaultClassOfCode and FaultMessageOfCode
 * share one lookup table; a code absent from it becomes EExternalException, with the code shown in
 * hexadecimal. ClassNameOfType strips the program's own namespace, and ClassChainOf with
 * IsClassOrDescendant lets a caller test whether a class falls under an ancestor such as
 * EExternal.
 */
#include "crash/intercept/fault_classes.h"

#include <algorithm>
#include <cstdio>

namespace tessalo {
namespace {

struct TCodeClass {
  uint32_t code;
  const char* className;
  const char* message;
};

// Several codes can share a class: the four listed under EInvalidOp all give that class and
// message.
constexpr TCodeClass kCodeClasses[] = {
    {0xC0000005, "EAccessViolation", "Access violation"},
    {0xC0000094, "EDivByZero", "Integer divide by zero"},
    {0xC0000095, "EIntOverflow", "Integer overflow"},
    {0xC000008C, "ERangeError", "Range check error"},
    {0xC000008E, "EZeroDivide", "Floating point division by zero"},
    {0xC000008D, "EInvalidOp", "Invalid floating point operation"},
    {0xC000008F, "EInvalidOp", "Invalid floating point operation"},
    {0xC0000090, "EInvalidOp", "Invalid floating point operation"},
    {0xC0000092, "EInvalidOp", "Invalid floating point operation"},
    {0xC0000091, "EOverflow", "Floating point overflow"},
    {0xC0000093, "EUnderflow", "Floating point underflow"},
    {0xC00000FD, kStackOverflowClass, "Stack overflow"},
    {0xC000001D, "EPrivilege", "Illegal instruction"},
    {0xC0000096, "EPrivilege", "Privileged instruction"},
    {0xC000013A, "EControlC", "Control-C hit"},
};

struct TClassParent {
  const char* className;
  const char* parent;
};

// Each child appears once and Exception has no entry, so chains from listed classes end at
// Exception.
constexpr TClassParent kParents[] = {
    {"EAccessViolation", "EExternal"},   {"EPrivilege", "EExternal"},
    {"EStackOverflow", "EExternal"},     {"EControlC", "EExternal"},
    {"EExternalException", "EExternal"}, {"EDivByZero", "EIntError"},
    {"EIntOverflow", "EIntError"},       {"ERangeError", "EIntError"},
    {"EIntError", "EExternal"},          {"EZeroDivide", "EMathError"},
    {"EInvalidOp", "EMathError"},        {"EOverflow", "EMathError"},
    {"EUnderflow", "EMathError"},        {"EMathError", "EExternal"},
    {"EExternal", "Exception"},          {"EAbort", "Exception"},
    {"EInOutError", "Exception"},        {"EAssertionFailed", "Exception"},
    {"EFrozenApplication", "Exception"}, {"EMemoryLeak", "Exception"},
};

const TCodeClass* FindCode(uint32_t code) {
  for (const TCodeClass& entry : kCodeClasses) {
    if (entry.code == code) {
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace

std::string FaultClassOfCode(uint32_t code) {
  const TCodeClass* entry = FindCode(code);
  return entry != nullptr ? entry->className : "EExternalException";
}

std::string FaultMessageOfCode(uint32_t code) {
  if (const TCodeClass* entry = FindCode(code)) {
    return entry->message;
  }
  char text[48];
  // Eight uppercase hex digits are written, so code 0x12AB gives "External exception 000012AB".
  std::snprintf(text, sizeof text, "External exception %08X", static_cast<unsigned>(code));
  return text;
}

std::string ClassNameOfType(std::string_view demangledName) {
  constexpr std::string_view kOwnNamespace = "tessalo::";
  // "tessalo::EAbort" gives "EAbort", while a name such as "tessalo::hooking::TFoo" is kept whole.
  if (demangledName.starts_with(kOwnNamespace)) {
    const std::string_view rest = demangledName.substr(kOwnNamespace.size());
    // Only a class of the namespace itself, not one nested deeper or a template.
    if (rest.find("::") == std::string_view::npos && rest.find('<') == std::string_view::npos) {
      return std::string(rest);
    }
  }
  return std::string(demangledName);
}

std::vector<std::string> ClassChainOf(const std::string& className) {
  // The chain starts with the class itself: "EDivByZero" gives EDivByZero, EIntError, EExternal,
  // Exception, and an unlisted name gives a chain of one.
  std::vector<std::string> chain{className};
  for (;;) {
    const auto parent =
        std::find_if(std::begin(kParents), std::end(kParents),
                     [&](const TClassParent& p) { return chain.back() == p.className; });
    if (parent == std::end(kParents)) {
      return chain;
    }
    chain.emplace_back(parent->parent);
  }
}

// The match is exact and case-sensitive against every name in the chain.
bool IsClassOrDescendant(const std::vector<std::string>& chain, std::string_view className) {
  return std::find(chain.begin(), chain.end(), className) != chain.end();
}

}  // namespace tessalo
