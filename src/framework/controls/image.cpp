/*
 * Turns stored picture data into a drawable bitmap and paints it. SetPictureData checks the
 * class-name prefix, keeps the raw bytes for saving, and hands the PNG part to DecodePicture,
 * which copies the decoded pixels into a 32-bit DIB section. PictureRect works out the drawn size
 * and position from Stretch, Proportional and Center. Paint fills the background with the
 * control's colour, then alpha-blends the bitmap into that rectangle.
 */
#include "framework/controls/image.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "framework/application.h"
#include "framework/picture/png_pixels.h"

namespace tessalo {

TBitmapImage DecodePicture(const std::vector<uint8_t>& encoded) {
  TPngPixels pixels = DecodePng(encoded);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = pixels.width;
  // A negative height makes the DIB top-down, so the first row of pixels.bgra becomes the
  // picture's top row after a straight copy.
  info.bmiHeader.biHeight = -pixels.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  TBitmapImage image;
  image.bitmap.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!image.bitmap) {
    throw std::runtime_error("Cannot decode the picture: out of memory");
  }
  std::memcpy(bits, pixels.bgra.data(), pixels.bgra.size());
  image.width = pixels.width;
  image.height = pixels.height;
  return image;
}

TImage::TImage(TComponent* owner) : TWinControl(owner) {
  bounds_ = {0, 0, 105, 105};
}

void TImage::SetPictureData(const std::vector<uint8_t>& data) {
  // data[0] is the length of the class name that follows it. For example, 9 followed by
  // "TPngImage" needs at least 10 bytes, otherwise the data is rejected before any slice is taken.
  if (data.empty() || data[0] + 1u > data.size()) {
    throw std::runtime_error("Picture data of " + Name() + " is truncated");
  }
  std::string graphicClass(data.begin() + 1, data.begin() + 1 + data[0]);
  if (graphicClass != "TPngImage") {
    throw std::runtime_error("Picture of " + Name() + " has the unsupported class " + graphicClass);
  }
  // The raw bytes are kept so that the Picture.Data property can write them back unchanged.
  data_ = data;
  picture_ = DecodePicture(std::vector<uint8_t>(data.begin() + 1 + data[0], data.end()));
  // Before the window exists there is nothing to repaint; the first paint already uses the new
  // picture.
  if (HandleAllocated()) {
    InvalidateRect(Handle(), nullptr, TRUE);
  }
}

Rect TImage::PictureRect() const {
  int width = picture_.width;
  int height = picture_.height;
  if (width <= 0 || height <= 0) {
    return {};
  }
  // Proportional alone only shrinks a picture larger than the control and never enlarges one,
  // while Stretch scales either way. Example: 200x100 in a 105x105 control with Proportional gives
  // scale min(0.525, 1.05) = 0.525, so 105x52.
  if (stretch_ || (proportional_ && (width > Width() || height > Height()))) {
    if (proportional_) {
      double scale = std::min(double(Width()) / width, double(Height()) / height);
      width = std::max(1, int(width * scale));
      height = std::max(1, int(height * scale));
    } else {
      width = Width();
      height = Height();
    }
  }
  // Centring a picture larger than the control gives negative offsets, so it overhangs evenly. For
  // 105x52 in 105x105, top is (105 - 52) / 2 = 26.
  int left = center_ ? (Width() - width) / 2 : 0;
  int top = center_ ? (Height() - height) / 2 : 0;
  return {left, top, width, height};
}

void TImage::DefineProperties(PropertyList& list) {
  TWinControl::DefineProperties(list);
  list.AddBinary(
      "Picture.Data", [this] { return data_; },
      [this](const std::vector<uint8_t>& v) { SetPictureData(v); });
  list.AddBool(
      "Center", [this] { return center_; }, [this](bool v) { center_ = v; });
  list.AddBool(
      "Proportional", [this] { return proportional_; }, [this](bool v) { proportional_ = v; });
  list.AddBool(
      "Stretch", [this] { return stretch_; }, [this](bool v) { stretch_ = v; });
  list.AddBool(
      "Transparent", [this] { return transparent_; }, [this](bool v) { transparent_ = v; });
}

void TImage::Paint(HDC dc, const RECT& client) {
  // Transparent parts show the parent's colour, which is what lies beneath.
  FillRect(dc, &client, Screen().Graphics().Brush(Color()));
  if (!picture_.bitmap) {
    return;
  }
  Rect target = PictureRect();
  UniqueMemoryDc source(CreateCompatibleDC(dc));
  ScopedSelectObject select(source.Get(), picture_.bitmap.Get());
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  SetStretchBltMode(dc, HALFTONE);
  // The source is the whole bitmap at its own size, so AlphaBlend scales it to the target
  // rectangle. AC_SRC_ALPHA uses per-pixel alpha, which expects premultiplied pixels.
  AlphaBlend(dc, target.left, target.top, target.width, target.height, source.Get(), 0, 0,
             picture_.width, picture_.height, blend);
}

}  // namespace tessalo
