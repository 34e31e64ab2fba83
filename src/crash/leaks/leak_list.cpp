/*
 * Turns the raw leaks into the report's list, each step editing the vector in place. RemoveLeaks
 * is the shared filter that erases up to a count of matches in order; HoldsAnchor tests whether a
 * leak's stack carries an object's two-address anchor. Merging goes by first stack address, block
 * size and type, or by anchor, and TotalsOf sums sizes and counts, keeping a first stack address
 * only when every leak shares it.
 */
#include "crash/leaks/leak_list.h"

#include <algorithm>

namespace tessalo::leaks {
namespace {

// Removes up to count leaks that match; -1: all. Returns how many went.
template <typename Match>
int RemoveLeaks(std::vector<TLeak>& leaks, int count, Match match) {
  int removed = 0;
  // erase_if visits the leaks in order, so the first count matches go and later ones stay.
  std::erase_if(leaks, [&](const TLeak& leak) {
    if ((count >= 0 && removed >= count) || !match(leak)) {
      return false;
    }
    ++removed;
    return true;
  });
  return removed;
}

bool HoldsAnchor(const TLeak& leak, const uint64_t (&anchor)[2]) {
  const size_t slots = std::min(leak.stack.size(), kChildAnchorSlots + 1);
  for (size_t i = 0; i < slots; ++i) {
    // An object whose stack ended at its caller anchors on the constructor's call alone.
    const bool second = anchor[1] == 0 || (i + 1 < slots && leak.stack[i + 1] == anchor[1]);
    if (leak.stack[i] == anchor[0] && second) {
      return true;
    }
  }
  return false;
}

}  // namespace

void DropKnownAllocations(std::vector<TLeak>& leaks, const std::vector<TKnownAllocation>& known,
                          const std::string& formClass) {
  for (const TKnownAllocation& allocation : known) {
    RemoveLeaks(leaks, allocation.count,
                [&](const TLeak& leak) { return leak.typeName == allocation.typeName; });
  }
  // The window leftovers go only when a formClass object is still among the leaks after the known
  // drops.
  if (formClass.empty() || std::none_of(leaks.begin(), leaks.end(), [&](const TLeak& leak) {
        return leak.typeName == formClass;
      })) {
    return;
  }
  RemoveLeaks(leaks, 1, [](const TLeak& leak) { return !leak.IsObject() && leak.size == 60; });
  RemoveLeaks(leaks, 2, [](const TLeak& leak) { return !leak.IsObject() && leak.size == 32; });
}

void KeepFirstLeaks(std::vector<TLeak>& leaks, size_t limit) {
  if (leaks.size() > limit) {
    leaks.resize(limit);
  }
}

void MergeEqualLeaks(std::vector<TLeak>& leaks) {
  std::vector<TLeak> merged;
  merged.reserve(leaks.size());
  for (TLeak& leak : leaks) {
    // Sizes are compared per block, size / count, so a merged leak still matches its kind: size 64
    // with count 2 matches a single 32-byte leak.
    auto same = leak.stack.empty()
                    ? merged.end()
                    : std::find_if(merged.begin(), merged.end(), [&](const TLeak& kept) {
                        return !kept.stack.empty() && kept.stack[0] == leak.stack[0] &&
                               kept.size / kept.count == leak.size / leak.count &&
                               kept.typeName == leak.typeName;
                      });
    if (same == merged.end()) {
      merged.push_back(std::move(leak));
    } else {
      same->size += leak.size;
      same->count += leak.count;
    }
  }
  leaks = std::move(merged);
}

void MergeChildLeaks(std::vector<TLeak>& leaks) {
  // Children are only marked, so indices stay stable during the double loop and a marked leak
  // neither owns nor joins again.
  std::vector<bool> removed(leaks.size(), false);
  for (size_t owner = 0; owner < leaks.size(); ++owner) {
    if (removed[owner] || !leaks[owner].IsObject() || leaks[owner].childAnchor[0] == 0) {
      continue;
    }
    for (size_t child = 0; child < leaks.size(); ++child) {
      if (child != owner && !removed[child] &&
          HoldsAnchor(leaks[child], leaks[owner].childAnchor)) {
        leaks[owner].size += leaks[child].size;
        removed[child] = true;
      }
    }
  }
  size_t index = 0;
  // erase_if applies the test in order, once per leak, so index follows each leak's position.
  std::erase_if(leaks, [&](const TLeak&) { return removed[index++]; });
}

TLeakTotals TotalsOf(const std::vector<TLeak>& leaks) {
  TLeakTotals totals;
  for (size_t i = 0; i < leaks.size(); ++i) {
    totals.size += leaks[i].size;
    totals.count += leaks[i].count;
    const uint64_t first = leaks[i].stack.empty() ? 0 : leaks[i].stack[0];
    // Example: first addresses A, A, B give A, then A, then 0; once 0 it stays 0.
    if (i == 0) {
      totals.commonAddress = first;
    } else if (first != totals.commonAddress) {
      totals.commonAddress = 0;
    }
  }
  return totals;
}

}  // namespace tessalo::leaks
