#pragma once
// The leaks found at the end of the program, and the steps that turn the blocks left
// allocated into the leaks a report shows: known one-time allocations dropped, the
// limit kept, equal leaks merged and leaks made while an object was built counted with
// that object.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tessalo::leaks {

struct TLeak {
  std::string typeName;  // the class of an object; empty for plain data
  uint64_t size = 0;
  uint32_t count = 1;
  // Addresses of the call instructions that led to the allocation, innermost first.
  std::vector<uint64_t> stack;
  // For objects: the two stack addresses that a leak allocated while the object was
  // built carries one after the other (its constructor's call and the caller's caller;
  // 0 when the object's stack ends at its caller, and the first alone counts).
  uint64_t childAnchor[2] = {0, 0};
  uint64_t blockAddress = 0;

  bool IsObject() const { return !typeName.empty(); }
};

// Leaks beyond this number are not reported.
inline constexpr size_t kMaxLeaks = 1025;
// A child's stack holds the anchor within its first slots.
inline constexpr size_t kChildAnchorSlots = 34;

// A class whose instances the run-time or the framework create once and never free.
struct TKnownAllocation {
  std::string typeName;
  int count;  // -1: all
};

// Drops the known one-time allocations. A leaked instance of formClass (when not
// empty) also drops one data block of 60 bytes and two of 32 bytes, which every
// window of the framework leaves behind.
void DropKnownAllocations(std::vector<TLeak>& leaks, const std::vector<TKnownAllocation>& known,
                          const std::string& formClass);

void KeepFirstLeaks(std::vector<TLeak>& leaks, size_t limit = kMaxLeaks);

// Leaks with the same first stack address and the same size become one, in the place
// of the first, with the summed size and count. Leaks without a stack stay as they are.
void MergeEqualLeaks(std::vector<TLeak>& leaks);

// A leak whose stack holds an object's anchor, one address after the other within its
// first kChildAnchorSlots slots, is added to that object's size and removed.
void MergeChildLeaks(std::vector<TLeak>& leaks);

struct TLeakTotals {
  uint64_t size = 0;
  uint64_t count = 0;
  uint64_t commonAddress = 0;  // the first stack address when every leak has the same
};

TLeakTotals TotalsOf(const std::vector<TLeak>& leaks);

}  // namespace tessalo::leaks
