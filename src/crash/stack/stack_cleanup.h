#pragma once
// Hides entries that a raw stack scan finds but that cannot belong to the live chain of
// calls. Hiding sets an entry's detail to None; the entry stays in the list.

#include <cstddef>

#include "crash/stack/fault_stack_list.h"

namespace tessalo {

// A return address seen twice in a row in one module is shown once: entries from
// `first` on (the walk's own).
void HideRepeatedReturns(TFaultStackList& list, size_t first);

// An entry at a routine's first line (the target of a call the scan found) is linked to
// the nearest earlier entry inside the same routine, or to the start of the same thread's
// walk; everything between the two is left over from earlier calls and hidden. Entries
// from `first` on are examined; the links may reach back to the start of the list.
void HideStaleEntries(TFaultStackList& list, size_t first);

// Both rules over the walk's entries, then both over the whole list.
void CleanUpWalk(TFaultStackList& list, size_t first);

}  // namespace tessalo
