/*
 * Win32 helpers for code in the current process. They patch bytes under temporary write access
 * followed by an instruction-cache flush, measure how much of a range is committed and readable,
 * find the module holding an address, and plant a 5-byte relative jump.
 */
#include "crash/hooking/win32/code_memory.h"

#include <cstring>

#include "crash/hooking/jump_encoding.h"

namespace tessalo::hooking {
namespace {

bool IsReadableProtection(DWORD protection) {
  // Guard and no-access pages count as unreadable whatever other bits they carry.
  if (protection & (PAGE_GUARD | PAGE_NOACCESS)) {
    return false;
  }
  constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                              PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  return (protection & kReadable) != 0;
}

}  // namespace

bool WriteCodeMemory(void* address, const void* data, size_t size) {
  DWORD previous = 0;
  if (!VirtualProtect(address, size, PAGE_EXECUTE_READWRITE, &previous)) {
    return false;
  }
  std::memcpy(address, data, size);
  DWORD ignored = 0;
  // Restores the protection the range had before the write.
  VirtualProtect(address, size, previous, &ignored);
  // Without the flush the processor could keep running the old bytes.
  FlushInstructionCache(GetCurrentProcess(), address, size);
  return true;
}

size_t ReadableBytesAt(const void* address, size_t limit) {
  const auto start = reinterpret_cast<uintptr_t>(address);
  uintptr_t position = start;
  // VirtualQuery describes the whole region containing the position, so each step jumps to that
  // region's end.
  while (position - start < limit) {
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(reinterpret_cast<const void*>(position), &info, sizeof info) == 0 ||
        info.State != MEM_COMMIT || !IsReadableProtection(info.Protect)) {
      break;
    }
    position = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
  }
  // The last region may extend past the limit, so the result is clamped: with a limit of 16 and
  // readable memory ending 10 bytes in, the result is 10.
  return position - start < limit ? position - start : limit;
}

bool IsReadable(const void* address, size_t size) {
  return ReadableBytesAt(address, size) == size;
}

HMODULE ModuleContaining(const void* address) {
  HMODULE module = nullptr;
  // UNCHANGED_REFCOUNT takes no reference on the module, so the handle needs no release.
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCWSTR>(address), &module)) {
    return nullptr;
  }
  return module;
}

bool JumpTo(void* address, const void* target) {
  auto jump = RelativeJump(reinterpret_cast<uintptr_t>(address),
                           reinterpret_cast<uintptr_t>(target), TCodeMode::Bits64);
  return jump && WriteCodeMemory(address, jump->data(), jump->size());
}

}  // namespace tessalo::hooking
