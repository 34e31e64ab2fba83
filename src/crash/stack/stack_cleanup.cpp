/*
 * Hides stack-scan entries that cannot be part of the live call chain by setting their detail to
 * None, leaving them in place so that the indices of later entries are unchanged. Two rules run,
 * repeated return addresses within a module and stale spans before a routine-start entry. Both
 * walk backwards from the end of the list and treat only entries of detail Routine to Line as
 * named.
 */
#include "crash/stack/stack_cleanup.h"

#include <optional>

namespace tessalo {
namespace {

bool HasName(const CodeLocation& entry) {
  return entry.detail >= TLocationDetail::Routine && entry.detail <= TLocationDetail::Line;
}

void Hide(CodeLocation& entry) {
  entry.detail = TLocationDetail::None;
}

// The first entry after `from` that has a name and lies in `module`.
std::optional<size_t> NextNamedInModule(const TFaultStackList& list, size_t from,
                                        const TFaultModuleInfo* module) {
  // Entries from other modules, and entries without a name, are passed over, so the match may lie
  // far down the list.
  for (size_t index = from + 1; index < list.Count(); ++index) {
    if (HasName(list[index]) && list[index].module == module) {
      return index;
    }
  }
  return std::nullopt;
}

bool SameWalk(const CodeLocation& a, const CodeLocation& b) {
  return a.threadId == b.threadId && a.running == b.running;
}

bool SameRoutine(const CodeLocation& a, const CodeLocation& b) {
  return a.unitFile == b.unitFile && a.ownerType == b.ownerType && a.routineName == b.routineName;
}

// The entry that an entry at a routine's first line links back to: the nearest earlier
// one inside the same routine, past its first line, or the last entry of another walk.
std::optional<size_t> LinkOf(const TFaultStackList& list, size_t routineStart) {
  const CodeLocation& start = list[routineStart];
  // Searches backwards from the routine start; the first entry with another thread or running flag
  // ends the search and becomes the link.
  for (size_t index = routineStart; index-- > 0;) {
    const CodeLocation& candidate = list[index];
    if (!SameWalk(candidate, start) ||
        (SameRoutine(candidate, start) && candidate.linesIntoRoutine != 0)) {
      return index;
    }
  }
  // No link means the start has no earlier frame in its routine and no other walk before it, so
  // nothing is hidden.
  return std::nullopt;
}

}  // namespace

void HideRepeatedReturns(TFaultStackList& list, size_t first) {
  // This guard keeps Count() - 1 below from wrapping on an empty list.
  if (list.Count() < 2) {
    return;
  }
  // Runs from the second-last entry back to first, so the last entry is never hidden. Entries
  // after index that were hidden earlier in this loop have lost their name, so NextNamedInModule
  // skips them.
  for (size_t index = list.Count() - 1; index-- > first;) {
    TFaultStackEntry& entry = list[index];
    if (!HasName(entry)) {
      continue;
    }
    std::optional<size_t> next = NextNamedInModule(list, index, entry.module);
    if (!next) {
      continue;
    }
    std::optional<size_t> afterNext = NextNamedInModule(list, *next, entry.module);
    // Example: named entries at A, B, A in one module; the first A is hidden because its address
    // comes back at the entry after next.
    if (list[*next].address == entry.address ||
        (afterNext && list[*afterNext].address == entry.address)) {
      Hide(entry);
    }
  }
}

void HideStaleEntries(TFaultStackList& list, size_t first) {
  // Index runs from the last entry down to first + 1, so the entry at first is never examined as a
  // target.
  for (size_t index = list.Count(); index-- > first + 1;) {
    const TFaultStackEntry& entry = list[index];
    // Only an entry of detail Line at its routine's first line counts as a call target.
    if (entry.detail != TLocationDetail::Line || entry.linesIntoRoutine != 0) {
      continue;
    }
    if (std::optional<size_t> link = LinkOf(list, index)) {
      // Only the entries strictly between the link and the target are hidden; entries that are
      // already hidden stay hidden.
      for (size_t hidden = *link + 1; hidden < index; ++hidden) {
        Hide(list[hidden]);
      }
    }
  }
}

// The second pair runs over the whole list, so links and repeats can reach entries of earlier
// walks; entries hidden by the first pair no longer count as named.
void CleanUpWalk(TFaultStackList& list, size_t first) {
  HideRepeatedReturns(list, first);
  HideStaleEntries(list, first);
  HideRepeatedReturns(list, 0);
  HideStaleEntries(list, 0);
}

}  // namespace tessalo
