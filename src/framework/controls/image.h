#pragma once
// A picture: a PNG (with or without alpha) drawn with alpha blending.

#include <cstdint>
#include <vector>

#include "framework/control.h"
#include "framework/handles.h"

namespace tessalo {

// A decoded picture: a top-down 32-bit DIB with premultiplied alpha.
struct TBitmapImage {
  UniqueBitmap bitmap;
  int width = 0;
  int height = 0;
};

// Decodes PNG bytes; throws on failure.
TBitmapImage DecodePicture(const std::vector<uint8_t>& encoded);

class TImage : public TWinControl {
  TESSALO_CLASS(TImage, TWinControl)

 public:
  explicit TImage(TComponent* owner);
  // The stored form: a length-prefixed graphic class name ("TPngImage"), then its bytes.
  void SetPictureData(const std::vector<uint8_t>& data);
  int PictureWidth() const { return picture_.width; }
  int PictureHeight() const { return picture_.height; }
  // Where the picture is drawn inside the control.
  Rect PictureRect() const;

 protected:
  void DefineProperties(PropertyList& list) override;
  void Paint(HDC dc, const RECT& client) override;

 private:
  std::vector<uint8_t> data_;
  TBitmapImage picture_;
  bool center_ = false;
  bool proportional_ = false;
  bool stretch_ = false;
  bool transparent_ = false;
};

}  // namespace tessalo
