#pragma once
// The call-stack entries of one report: the location of each return address found, in
// walk order (most recent call first within a walk, walks one after the other).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "crash/debuginfo/lookup/code_location.h"

namespace tessalo {

// A CodeLocation as the crash capture keeps it: `running` is 1 for a thread's current
// stack and 0 for its creation stack; `isStart` marks the walk's start address. The leak
// fields are set only in leak reports.
struct TFaultStackEntry : CodeLocation {
  bool isLeak = false;
  std::string leakType;  // at most 64 characters
  uint32_t leakSize = 0;
  uint32_t leakCount = 0;
};

// Hidden entries (detail None after the clean-up) stay in the list and count for its
// limit; the report shows entries of detail Routine to Line only.
class TFaultStackList {
 public:
  static constexpr size_t kMaxEntries = 1024;

  bool IsFull() const { return entries_.size() >= kMaxEntries; }
  size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }

  TFaultStackEntry& operator[](size_t index) { return entries_[index]; }
  const TFaultStackEntry& operator[](size_t index) const { return entries_[index]; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  // False, adding nothing, when the list is full.
  bool Add(TFaultStackEntry entry);
  void Clear() { entries_.clear(); }

 private:
  std::vector<TFaultStackEntry> entries_;
};

// Whether a report shows the entry.
inline bool IsVisible(const CodeLocation& entry) {
  return entry.detail >= TLocationDetail::Routine;
}

}  // namespace tessalo
