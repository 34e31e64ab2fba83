/*
 * Appends stack entries to a list capped at kMaxEntries and refuses any beyond it.
 */
#include "crash/stack/fault_stack_list.h"

namespace tessalo {

bool TFaultStackList::Add(TFaultStackEntry entry) {
  if (IsFull()) {
    return false;
  }
  entries_.push_back(std::move(entry));
  return true;
}

}  // namespace tessalo
