/*
 * Locates one equal-sized frame in a strip image by integer division of the width or height, and
 * rejects bad selectors and empty frames.
 */
#include "skin/primitives/frame_strip.h"

namespace tessalo::skin {

std::optional<Rect> LocateFrame(Size image, const TFrameSelector& selector) {
  const int count = selector.count;
  const int index = selector.index;
  if (count < 1 || index < 1 || index > count) {
    return std::nullopt;
  }
  Rect frame;
  if (selector.stacked) {
    frame = {0, 0, image.width, image.height / count};
    frame.top = (index - 1) * frame.height;
  } else {
    // For example, a 100 x 30 image with 5 frames gives frame 3 at left 40, width 20. Leftover
    // columns or rows are never used.
    frame = {0, 0, image.width / count, image.height};
    frame.left = (index - 1) * frame.width;
  }
  // A count larger than the image's width (or height when stacked) gives a zero-sized frame, which
  // is rejected.
  if (frame.width <= 0 || frame.height <= 0) {
    return std::nullopt;
  }
  return frame;
}

}  // namespace tessalo::skin
