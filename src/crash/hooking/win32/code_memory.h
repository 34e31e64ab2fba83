#pragma once
// Reading and writing the code and tables of the running process.

#include <windows.h>

#include <cstddef>

namespace tessalo::hooking {

// Makes the range writable, copies the bytes, restores the protection and flushes the
// instruction cache for the range. False when the protection could not be changed.
bool WriteCodeMemory(void* address, const void* data, size_t size);

// How many bytes from address on, up to limit, can be read without a fault.
size_t ReadableBytesAt(const void* address, size_t limit);
bool IsReadable(const void* address, size_t size);

// The loaded module whose image holds the address; nullptr for any other memory.
HMODULE ModuleContaining(const void* address);

// Writes a 5-byte relative jump; false when the target is beyond its reach.
bool JumpTo(void* address, const void* target);

}  // namespace tessalo::hooking
