#include "skin/store/lzh_tree.h"

namespace tessalo::skin::lzh {

void TLzhTree::Start() {
  for (int i = 0; i < kSymbolCount; ++i) {
    freq_[i] = 1;
    son_[i] = i + kTreeSize;
    parent_[i + kTreeSize] = i;
  }
  for (int i = 0, j = kSymbolCount; j <= kRoot; i += 2, ++j) {
    freq_[j] = static_cast<uint16_t>(freq_[i] + freq_[i + 1]);
    son_[j] = i;
    parent_[i] = parent_[i + 1] = j;
  }
  freq_[kTreeSize] = 0xFFFF;
  parent_[kRoot] = 0;
}

void TLzhTree::Update(int symbol) {
  if (freq_[kRoot] == kMaxFrequency) {
    Rebuild();
  }
  int c = parent_[symbol + kTreeSize];
  do {
    uint16_t k = ++freq_[c];
    if (k > freq_[c + 1]) {
      // Move the node past every node whose frequency it now exceeds; the sentinel
      // stops the scan.
      int l = c + 1;
      while (freq_[l + 1] < k) {
        ++l;
      }
      freq_[c] = freq_[l];
      freq_[l] = k;

      int i = son_[c];
      parent_[i] = l;
      if (i < kTreeSize) {
        parent_[i + 1] = l;
      }
      int j = son_[l];
      parent_[j] = c;
      if (j < kTreeSize) {
        parent_[j + 1] = c;
      }
      son_[l] = i;
      son_[c] = j;
      c = l;
    }
    c = parent_[c];
  } while (c != 0);
}

void TLzhTree::Rebuild() {
  int leaf = 0;
  for (int node = 0; node < kTreeSize; ++node) {
    if (son_[node] >= kTreeSize) {
      freq_[leaf] = static_cast<uint16_t>((freq_[node] + 1) / 2);
      son_[leaf] = son_[node];
      ++leaf;
    }
  }
  for (int i = 0, j = kSymbolCount; j < kTreeSize; i += 2, ++j) {
    unsigned f = freq_[i] + freq_[i + 1];
    // Insert after the last node whose frequency is at most f. Nodes i and i + 1 are
    // below j and at most f, so the scan stops above them.
    int k = j - 1;
    while (f < freq_[k]) {
      --k;
    }
    ++k;
    for (int m = j; m > k; --m) {
      freq_[m] = freq_[m - 1];
      son_[m] = son_[m - 1];
    }
    freq_[k] = static_cast<uint16_t>(f);
    son_[k] = i;
  }
  for (int node = 0; node < kTreeSize; ++node) {
    int child = son_[node];
    if (child >= kTreeSize) {
      parent_[child] = node;
    } else {
      parent_[child] = parent_[child + 1] = node;
    }
  }
}

}  // namespace tessalo::skin::lzh
