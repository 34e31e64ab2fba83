#pragma once
// How much stack a 64-bit Windows routine's prologue takes, read from its unwind data:
// with it, the return address of a routine's caller is found in a copy of the stack
// exactly, without taking left-over values for calls.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tessalo::leaks {

// The bytes between a routine's return address and its stack pointer after the
// prologue; none when the unwind data at unwindRva cannot be read or holds a machine
// frame. image: the module's bytes from its load address on; chained entries are
// followed.
std::optional<uint64_t> PrologueStackBytes(std::span<const uint8_t> image, uint32_t unwindRva);

// The unwind data of the routine that holds a code address: the module's bytes and the
// unwind data's offset in them; none for code without unwind data.
struct TUnwindData {
  std::span<const uint8_t> image;
  uint32_t unwindRva = 0;
};
using TFindUnwindData = std::function<std::optional<TUnwindData>(uint64_t address)>;

// The return addresses in a copy of stack slots whose first slot holds a return
// address: each next one lies behind the frame of the routine the last one returns
// into. Stops where a routine has no unwind data or its frame reaches past the copy;
// isReturn tells whether a value can be a return address at all.
std::vector<uint64_t> ReturnAddressesOf(const uint64_t* slots, size_t count,
                                        const TFindUnwindData& findUnwindData,
                                        const std::function<bool(uint64_t)>& isReturn);

}  // namespace tessalo::leaks
