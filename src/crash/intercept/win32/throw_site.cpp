/*
 * Finds the first frame of ordinary code above the C++ throw machinery by unwinding a copy of the
 * raising thread's stack. The stack and frame pointers are moved into the copy so the platform
 * unwinder reads copied memory; each step looks up the function entry and unwinds one frame. The
 * first frame after frame 0 that lies in the module holding __cxa_throw and does not start one of
 * the throw routines is reported, with its pointers moved back to the live stack.
 */
#include "crash/intercept/win32/throw_site.h"

#include <cxxabi.h>
#include <unwind.h>

#include "crash/hooking/win32/code_memory.h"

namespace tessalo {
namespace {

// Frames walked at most before the search gives up.
constexpr int kMostFramesPassed = 8;

// Compares a function's start against the four throw and unwind routines.
bool IsThrowMachinery(uint64_t routineBegin) {
  const uint64_t routines[] = {
      reinterpret_cast<uint64_t>(&__cxxabiv1::__cxa_throw),
      reinterpret_cast<uint64_t>(&__cxxabiv1::__cxa_rethrow),
      reinterpret_cast<uint64_t>(&_Unwind_RaiseException),
      reinterpret_cast<uint64_t>(&_Unwind_Resume_or_Rethrow),
  };
  for (const uint64_t routine : routines) {
    if (routine == routineBegin) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool FindThrowSite(const CONTEXT& raised, const std::vector<uint8_t>& stackCopy, TThrowSite& site) {
  if (stackCopy.empty()) {
    return false;
  }
  const uint64_t copyBegin = reinterpret_cast<uint64_t>(stackCopy.data());
  const uint64_t copyEnd = copyBegin + stackCopy.size();
  // rawEnd ends the live-stack range the copy mirrors; Rbp is moved only when it points into that
  // range, as other values are not stack addresses the copy holds.
  const uint64_t rawEnd = raised.Rsp + stackCopy.size();
  // Unwinding reads memory through the stack and frame pointers: point them into the copy.
  CONTEXT context = raised;
  // Example: copy at 0x5000 and Rsp 0x2000 give a shift of 0x3000, so live address 0x2010 reads
  // copy byte 0x10.
  const uint64_t shift = copyBegin - raised.Rsp;
  context.Rsp += shift;
  if (context.Rbp >= raised.Rsp && context.Rbp < rawEnd) {
    context.Rbp += shift;
  }
  // Frames in this module count as the thrower's; others, such as the raise routine, are passed
  // over.
  const HMODULE ownModule =
      hooking::ModuleContaining(reinterpret_cast<const void*>(&__cxxabiv1::__cxa_throw));
  for (int frame = 0; frame < kMostFramesPassed; ++frame) {
    DWORD64 imageBase = 0;
    RUNTIME_FUNCTION* entry = RtlLookupFunctionEntry(context.Rip, &imageBase, nullptr);
    const bool ownCode =
        hooking::ModuleContaining(reinterpret_cast<const void*>(context.Rip)) == ownModule;
    // Frame 0 is never taken, and a leaf without an entry counts as ordinary code.
    if (ownCode && frame > 0 &&
        (entry == nullptr || !IsThrowMachinery(imageBase + entry->BeginAddress))) {
      site.context = context;
      site.context.Rsp -= shift;
      if (context.Rbp >= copyBegin && context.Rbp < copyEnd) {
        site.context.Rbp -= shift;
      }
      // 0xE8 opens a direct near call, 5 bytes long; when the bytes before the return address are
      // readable and begin with it, the site is the call, otherwise the return address itself.
      const auto* call = reinterpret_cast<const uint8_t*>(context.Rip - 5);
      site.address =
          hooking::IsReadable(call, 5) && call[0] == 0xE8 ? context.Rip - 5 : context.Rip;
      // The walk starts at the call itself, so the report heads the raising thread.
      site.context.Rip = site.address;
      // The site's stack starts at its stack pointer's offset inside the copy.
      site.stack.assign(stackCopy.begin() + static_cast<ptrdiff_t>(context.Rsp - copyBegin),
                        stackCopy.end());
      return true;
    }
    if (entry == nullptr) {
      // A leaf routine: its return address is on top of the stack.
      if (context.Rsp + 8 > copyEnd) {
        return false;
      }
      context.Rip = *reinterpret_cast<const DWORD64*>(context.Rsp);
      context.Rsp += 8;
    } else {
      void* handlerData = nullptr;
      DWORD64 establisher = 0;
      RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, context.Rip, entry, &context, &handlerData,
                       &establisher, nullptr);
    }
    // The walk stops once the stack pointer leaves the copy or no return address is left.
    if (context.Rsp < copyBegin || context.Rsp >= copyEnd || context.Rip == 0) {
      return false;
    }
  }
  return false;
}

}  // namespace tessalo
