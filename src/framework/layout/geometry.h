#pragma once
// Plain geometry and placement rules of controls, free of any platform type.

#include <cstdint>

namespace tessalo {

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int Right() const { return left + width; }
  int Bottom() const { return top + height; }
  bool operator==(const Rect&) const = default;
};

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// A set of TAnchorKind as bits.
enum TAnchorKind : uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = uint8_t;
constexpr TAnchors kDefaultAnchors = akLeft | akTop;

}  // namespace tessalo
