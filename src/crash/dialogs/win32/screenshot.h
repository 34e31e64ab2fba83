#pragma once
// The picture of the program's windows that can go with a report, taken before any
// dialog appears. Only this process's windows are in it: whatever else the screen shows
// in that area (the desktop, other programs' windows, also over ours) is blanked.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessalo {

class TScreenshot {
 public:
  // With `activeWindowOnly` the foreground window when it is ours, else the union of the
  // process's visible windows on their monitor. None when the process shows no window.
  static std::optional<TScreenshot> Take(bool activeWindowOnly);

  // At most 256 colours, as PNG.
  bool WritePng(const std::string& fileName) const;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Rows from the top, 4 bytes a pixel: blue, green, red, unused.
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  POINT Origin() const { return origin_; }

 private:
  int width_ = 0;
  int height_ = 0;
  POINT origin_{};
  std::vector<uint8_t> pixels_;
};

}  // namespace tessalo
