#include "framework/controls/image.h"

#include <wincodec.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "framework/application.h"

namespace tessalo {

namespace {

// Releases a COM interface pointer.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() {
    if (pointer_ != nullptr) {
      pointer_->Release();
    }
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  T** Out() { return &pointer_; }
  T* operator->() const { return pointer_; }
  T* Get() const { return pointer_; }

 private:
  T* pointer_ = nullptr;
};

class ScopedCom {
 public:
  ScopedCom() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ScopedCom() {
    if (SUCCEEDED(result_)) {
      CoUninitialize();
    }
  }

 private:
  HRESULT result_;
};

void Check(HRESULT result, const char* step) {
  if (FAILED(result)) {
    char code[16];
    wsprintfA(code, "%08lX", static_cast<unsigned long>(result));
    throw std::runtime_error(std::string("Cannot decode the picture: ") + step + " failed (" +
                             code + ")");
  }
}

}  // namespace

TBitmapImage DecodePicture(const std::vector<uint8_t>& encoded) {
  ScopedCom com;
  ComPtr<IWICImagingFactory> factory;
  Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Out())),
        "creating the imaging factory");
  ComPtr<IWICStream> stream;
  Check(factory->CreateStream(stream.Out()), "creating a stream");
  Check(stream->InitializeFromMemory(const_cast<BYTE*>(encoded.data()),
                                     static_cast<DWORD>(encoded.size())),
        "reading the data");
  ComPtr<IWICBitmapDecoder> decoder;
  Check(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                         decoder.Out()),
        "recognising the format");
  ComPtr<IWICBitmapFrameDecode> frame;
  Check(decoder->GetFrame(0, frame.Out()), "reading the first frame");
  ComPtr<IWICFormatConverter> converter;
  Check(factory->CreateFormatConverter(converter.Out()), "creating a converter");
  Check(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone,
                              nullptr, 0.0, WICBitmapPaletteTypeCustom),
        "converting the pixels");
  UINT width = 0;
  UINT height = 0;
  Check(converter->GetSize(&width, &height), "reading the size");

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  info.bmiHeader.biHeight = -static_cast<LONG>(height);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  TBitmapImage image;
  image.bitmap.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!image.bitmap) {
    throw std::runtime_error("Cannot decode the picture: out of memory");
  }
  UINT stride = width * 4;
  Check(converter->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits)),
        "copying the pixels");
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  return image;
}

TImage::TImage(TComponent* owner) : TWinControl(owner) {
  bounds_ = {0, 0, 105, 105};
}

void TImage::SetPictureData(const std::vector<uint8_t>& data) {
  if (data.empty() || data[0] + 1u > data.size()) {
    throw std::runtime_error("Picture data of " + Name() + " is truncated");
  }
  std::string graphicClass(data.begin() + 1, data.begin() + 1 + data[0]);
  if (graphicClass != "TPngImage") {
    throw std::runtime_error("Picture of " + Name() + " has the unsupported class " + graphicClass);
  }
  data_ = data;
  picture_ = DecodePicture(std::vector<uint8_t>(data.begin() + 1 + data[0], data.end()));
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
  AlphaBlend(dc, target.left, target.top, target.width, target.height, source.Get(), 0, 0,
             picture_.width, picture_.height, blend);
}

}  // namespace tessalo
