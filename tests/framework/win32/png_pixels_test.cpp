// The picture decoder against the platform's imaging component: the same pixels, in the
// same premultiplied order, for every picture the program carries.

#include <windows.h>

#include <wincodec.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/picture/png_pixels.h"

namespace tessalo::testing {
namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector, which the
// test rejects.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The platform's decoding, as premultiplied BGRA rows; empty when it fails.
TPngPixels DecodeWithPlatform(const std::vector<uint8_t>& bytes) {
  TPngPixels pixels;
  IWICImagingFactory* factory = nullptr;
  IWICStream* stream = nullptr;
  IWICBitmapDecoder* decoder = nullptr;
  IWICBitmapFrameDecode* frame = nullptr;
  IWICFormatConverter* converter = nullptr;
  UINT width = 0;
  UINT height = 0;
  // Each call runs only if every earlier one succeeded, so a failure leaves the later pointers
  // null. The converter produces premultiplied BGRA, the same layout DecodePng returns.
  bool ok =
      SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))) &&
      SUCCEEDED(factory->CreateStream(&stream)) &&
      SUCCEEDED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()),
                                             static_cast<DWORD>(bytes.size()))) &&
      SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand,
                                                 &decoder)) &&
      SUCCEEDED(decoder->GetFrame(0, &frame)) &&
      SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
      SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppPBGRA,
                                      WICBitmapDitherTypeNone, nullptr, 0.0,
                                      WICBitmapPaletteTypeCustom)) &&
      SUCCEEDED(converter->GetSize(&width, &height));
  if (ok) {
    pixels.width = static_cast<int>(width);
    pixels.height = static_cast<int>(height);
    // Rows are packed with a stride of width * 4. The size is computed in size_t so that it does
    // not wrap in UINT.
    pixels.bgra.resize(size_t(width) * height * 4);
    ok = SUCCEEDED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.bgra.size()),
                                         pixels.bgra.data()));
  }
  // Releases the objects in reverse order of creation, skipping any that were never made.
  for (IUnknown* object : std::initializer_list<IUnknown*>{converter, frame, decoder, stream,
                                                          factory}) {
    if (object != nullptr) {
      object->Release();
    }
  }
  // On failure the width is 0, which the test's ASSERT_GT stops on.
  return ok ? pixels : TPngPixels{};
}

struct TPicture {
  const char* file;
  bool translucent;  // has pixels between clear and opaque, which test premultiplying
};

class PngPixelsTest : public ::testing::TestWithParam<TPicture> {
 protected:
  // COM must be initialised on the test's thread before CoCreateInstance, and each SetUp is paired
  // with one CoUninitialize.
  void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  void TearDown() override { CoUninitialize(); }
};

TEST_P(PngPixelsTest, SameAsThePlatformsDecoding) {
  std::vector<uint8_t> bytes = ReadFile(std::string(PICTURES_FOLDER) + GetParam().file);
  ASSERT_FALSE(bytes.empty());
  TPngPixels expected = DecodeWithPlatform(bytes);
  ASSERT_GT(expected.width, 0);
  TPngPixels pixels = DecodePng(bytes);
  EXPECT_EQ(pixels.width, expected.width);
  EXPECT_EQ(pixels.height, expected.height);
  ASSERT_EQ(pixels.bgra.size(), expected.bgra.size());
  size_t differing = 0;
  size_t first = 0;
  bool translucent = false;
  for (size_t i = 0; i < pixels.bgra.size(); ++i) {
    // differing++ == 0 holds only at the first difference, so first keeps that byte's index. For
    // example, byte 4103 reports pixel 1025, channel 3, which is the alpha.
    if (pixels.bgra[i] != expected.bgra[i] && differing++ == 0) {
      first = i;
    }
    // An alpha byte strictly between 0 and 255 marks the picture as translucent. This must match
    // TPicture's flag, so that a picture meant to test premultiplying really does.
    translucent |= i % 4 == 3 && pixels.bgra[i] != 0 && pixels.bgra[i] != 255;
  }
  EXPECT_EQ(differing, 0u) << "first at byte " << first << " (pixel " << first / 4 << ", channel "
                           << first % 4 << ")";
  EXPECT_EQ(translucent, GetParam().translucent);
}

INSTANTIATE_TEST_SUITE_P(ShippedPictures, PngPixelsTest,
                         ::testing::Values(TPicture{"logo.png", false},
                                           TPicture{"logo_large.png", true}),
                         [](const ::testing::TestParamInfo<TPicture>& info) {
                           // Names each instance after its file up to the first dot, so logo.png
                           // gives logo; test names may contain only letters, digits and
                           // underscores.
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace tessalo::testing
