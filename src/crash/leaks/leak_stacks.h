#pragma once
// What the raw stacks of a block say, read at the end of the program: the calls that
// led to the allocation, and, for objects, their class.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "crash/modules/module_directory.h"
#include "crash/stack/stack_memory.h"

namespace tessalo::leaks {

// Every value that is a return address into a module's code (it follows a call form),
// replaced by the address of its call instruction; other values are left out.
std::vector<uint64_t> CallAddresses(const uint64_t* slots, size_t count, TStackMemory& memory,
                                    TModuleDirectory& modules);

// The first call instruction at or after the return address of the allocation's call:
// for `new T`, the call of T's constructor. 0 when none follows within a few bytes.
uint64_t NextCallAfter(uint64_t returnAddress, TStackMemory& memory);

// The type_info vtables of the run-time, by which an object's class is recognised.
struct TTypeInfoVtables {
  uint64_t plain = 0;     // a class without bases
  uint64_t single = 0;    // one public base
  uint64_t multiple = 0;  // any other
};

// The name of an object's class when the block starts with a pointer to a virtual table
// whose type information the run-time made; empty for plain data.
std::string ObjectClassName(uint64_t block, uint64_t size, TStackMemory& memory,
                            TModuleDirectory& modules, const TTypeInfoVtables& vtables);

// The vtables of this program's run-time.
TTypeInfoVtables RunTimeTypeInfoVtables();

}  // namespace tessalo::leaks
