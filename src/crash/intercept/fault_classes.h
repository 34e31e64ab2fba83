#pragma once
// Names of the exceptions the reporter meets: the platform's fault codes as the
// classic exception classes, our own C++ classes, and the ancestors a filter may name.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessalo {

inline constexpr uint32_t kGccThrowCode = 0x20474343;
inline constexpr uint32_t kThreadNamingCode = 0x406D1388;
inline constexpr uint32_t kStackOverflowCode = 0xC00000FD;

inline constexpr char kAbortClass[] = "EAbort";
inline constexpr char kFrozenClass[] = "EFrozenApplication";
inline constexpr char kStackOverflowClass[] = "EStackOverflow";
inline constexpr char kMemoryLeakClass[] = "EMemoryLeak";

// "EAccessViolation", "EDivByZero", …; "EExternalException" for codes without a class.
std::string FaultClassOfCode(uint32_t code);

// The message of a fault without a record-based text: "Integer divide by zero".
std::string FaultMessageOfCode(uint32_t code);

// A demangled C++ type name as the report names it: our own classes without their
// namespace ("tessalo::EInOutError" is "EInOutError"), others unchanged.
std::string ClassNameOfType(std::string_view demangledName);

// The class followed by its ancestors, for filters: {"EDivByZero", "EIntError",
// "EExternal", "Exception"}. A class the reporter does not know has only itself.
std::vector<std::string> ClassChainOf(const std::string& className);

// True when the chain names the class or descends from it.
bool IsClassOrDescendant(const std::vector<std::string>& chain, std::string_view className);

}  // namespace tessalo
