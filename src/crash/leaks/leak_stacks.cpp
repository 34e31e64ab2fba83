/*
 * Makes sense of a leaked block's raw stacks and contents at report time by reading memory only
 * through TStackMemory, after checking that each range is readable. Stack values that point into a
 * listed module and end a recognised call become the addresses of those calls. Code after a return
 * address is decoded instruction by instruction to find the next call. A block's class is found by
 * following block, vtable, type_info and name under the Itanium C++ ABI layout. The result is
 * accepted only when the type_info's own vtable matches one of the three that
 * RunTimeTypeInfoVtables takes from local probe classes.
 */
#include "crash/leaks/leak_stacks.h"

#include <cxxabi.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

#include "crash/hooking/instruction_length.h"
#include "crash/stack/call_forms.h"

namespace tessalo::leaks {
namespace {

constexpr auto kMode = hooking::TCodeMode::Bits64;

// All eight bytes must be readable and the read must succeed, so a value that straddles the end of
// mapped memory counts as a failure.
bool ReadValue(TStackMemory& memory, uint64_t address, uint64_t& value) {
  return memory.ReadableBytes(address, sizeof value) == sizeof value &&
         memory.Read(address, &value, sizeof value);
}

bool InModule(TModuleDirectory& modules, uint64_t address) {
  return address != 0 && modules.ListedModuleOfAddress(address) != nullptr;
}

// Asks RecognizeCall whether the CallWindow bytes just before address end in a call. An address
// below the window, or a window that is not fully readable, gives none.
std::optional<TCallForm> CallEndingAt(uint64_t address, TStackMemory& memory) {
  const size_t window = CallWindow(kMode);
  if (address < window) {
    return std::nullopt;
  }
  std::array<uint8_t, 16> bytes{};
  if (memory.ReadableBytes(address - window, window) < window ||
      !memory.Read(address - window, bytes.data(), window)) {
    return std::nullopt;
  }
  return RecognizeCall(std::span<const uint8_t>(bytes.data(), window), address, kMode);
}

// The probes have no base, one base and two bases, so their typeid objects are of the three
// type_info kinds that ObjectClassName accepts.
struct TProbeBase {
  virtual ~TProbeBase() = default;
};
struct TProbeSingle : TProbeBase {};
struct TProbeOther {
  virtual ~TProbeOther() = default;
};
struct TProbeMultiple : TProbeBase, TProbeOther {};

// The first pointer-sized field of a polymorphic type_info object is its vtable pointer, and that
// pointer differs by type_info kind.
uint64_t VtableOf(const std::type_info& info) {
  uint64_t vtable = 0;
  std::memcpy(&vtable, static_cast<const void*>(&info), sizeof vtable);
  return vtable;
}

}  // namespace

std::vector<uint64_t> CallAddresses(const uint64_t* slots, size_t count, TStackMemory& memory,
                                    TModuleDirectory& modules) {
  std::vector<uint64_t> calls;
  for (size_t i = 0; i < count; ++i) {
    const uint64_t value = slots[i];
    if (!InModule(modules, value)) {
      continue;
    }
    if (const std::optional<TCallForm> form = CallEndingAt(value, memory)) {
      // A return address of 0x1005 after a 5-byte call gives the call's own address, 0x1000.
      calls.push_back(value - form->length);
    }
  }
  return calls;
}

uint64_t NextCallAfter(uint64_t returnAddress, TStackMemory& memory) {
  constexpr size_t kLookAhead = 48;
  std::array<uint8_t, kLookAhead> code{};
  const size_t readable = memory.ReadableBytes(returnAddress, kLookAhead);
  if (readable == 0 || !memory.Read(returnAddress, code.data(), readable)) {
    return 0;
  }
  size_t offset = 0;
  while (offset < readable) {
    const std::span<const uint8_t> rest(code.data() + offset, readable - offset);
    const hooking::TInstructionLength length = hooking::InstructionLength(rest, kMode);
    // An instruction that is undecodable, or that runs past the readable bytes, ends the search,
    // since later offsets could no longer be trusted.
    if (!length.decoded || offset + length.length > readable) {
      return 0;
    }
    const uint64_t end = returnAddress + offset + length.length;
    if (const std::optional<TCallForm> form = CallEndingAt(end, memory)) {
      // The equal lengths make sure the recognised call is this very instruction and not bytes
      // that begin inside the one before it.
      if (form->length == length.length) {
        return returnAddress + offset;
      }
    }
    offset += length.length;
  }
  return 0;
}

std::string ObjectClassName(uint64_t block, uint64_t size, TStackMemory& memory,
                            TModuleDirectory& modules, const TTypeInfoVtables& vtables) {
  uint64_t vtable = 0;
  uint64_t typeInfo = 0;
  uint64_t typeInfoVtable = 0;
  uint64_t namePointer = 0;
  // The vtable must be 8-aligned and inside a listed module. The slot just before it holds the
  // type_info pointer, that type_info's vtable must be one of the three, and its name pointer sits
  // 8 bytes in.
  if (size < sizeof vtable || !ReadValue(memory, block, vtable) || (vtable & 7) != 0 ||
      !InModule(modules, vtable) || !ReadValue(memory, vtable - 8, typeInfo) ||
      !InModule(modules, typeInfo) || !ReadValue(memory, typeInfo, typeInfoVtable) ||
      (typeInfoVtable != vtables.plain && typeInfoVtable != vtables.single &&
       typeInfoVtable != vtables.multiple) ||
      !ReadValue(memory, typeInfo + 8, namePointer)) {
    return {};
  }
  constexpr size_t kMaxName = 256;
  // The extra byte stays zero, so the name is terminated even when all 256 bytes are read.
  std::array<char, kMaxName + 1> name{};
  const size_t readable = memory.ReadableBytes(namePointer, kMaxName);
  if (readable == 0 || !memory.Read(namePointer, name.data(), readable)) {
    return {};
  }
  const char* mangled = name.data() + (name[0] == '*' ? 1 : 0);
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // When demangling fails, the raw name is returned.
  std::string text = status == 0 && demangled != nullptr ? demangled : mangled;
  std::free(demangled);
  return text;
}

TTypeInfoVtables RunTimeTypeInfoVtables() {
  return {VtableOf(typeid(TProbeBase)), VtableOf(typeid(TProbeSingle)),
          VtableOf(typeid(TProbeMultiple))};
}

}  // namespace tessalo::leaks
