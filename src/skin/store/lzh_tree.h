#pragma once
// The adaptive Huffman tree of the LZHUF method, which codes byte values and match
// lengths. Decoder and encoder must evolve it identically, so both use this class.
//
// Nodes 0..kTreeSize-1 are kept in order of rising frequency. Children of a node come in
// pairs: son(n) is the first child and son(n) + 1 the second, so a node's bit in a code
// is its index's lowest bit. A son of kTreeSize or more marks a leaf: the symbol is
// son - kTreeSize.

#include <cstdint>

#include "skin/store/lzh_constants.h"

namespace tessalo::skin::lzh {

class TLzhTree {
 public:
  TLzhTree() { Start(); }

  // Every symbol with frequency 1, paired bottom-up.
  void Start();
  // Counts one more occurrence of symbol and restores the frequency order.
  void Update(int symbol);

  int Son(int node) const { return son_[node]; }
  int Parent(int node) const { return parent_[node]; }
  // The node that holds the symbol's leaf.
  int LeafNode(int symbol) const { return parent_[symbol + kTreeSize]; }

 private:
  // Halves all frequencies and builds the tree anew from the leaves.
  void Rebuild();

  // Plain arrays: every symbol of every stream walks them, and unoptimised builds (the
  // sanitizer and fuzzing builds) would pay a call for each std::array index.
  // One more entry than nodes: a sentinel above every real frequency.
  uint16_t freq_[kTreeSize + 1] = {};
  int son_[kTreeSize] = {};
  // Indexed by node, and by kTreeSize + symbol for leaves.
  int parent_[kTreeSize + kSymbolCount] = {};
};

}  // namespace tessalo::skin::lzh
