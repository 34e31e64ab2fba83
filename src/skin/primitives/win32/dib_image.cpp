/*
 * Converts between TPixelImage and 32-bit GDI DIBs and draws images onto a DC. Every transfer uses
 * a top-down BITMAPINFO from TopDownInfo and swaps red and blue with SwapRedBlue in both
 * directions, so skin images keep 0x00BBGGRR while GDI sees 0x00RRGGBB words.
 */
#include "skin/primitives/win32/dib_image.h"

#include <cstring>
#include <vector>

namespace tessalo::skin {
namespace {

// A DIB's 32-bit word is 0xXXRRGGBB; the skin's is 0x00BBGGRR.
uint32_t SwapRedBlue(uint32_t word) {
  // 0xAA112233 becomes 0x00332211. The DIB's top byte is dropped, so images read back keep a zero
  // top byte.
  return ((word & 0xFF) << 16) | (word & 0xFF00) | ((word >> 16) & 0xFF);
}

BITMAPINFO TopDownInfo(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height asks for top-down rows, matching TPixelImage's row order, so words copy
  // without flipping.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

std::vector<uint32_t> DibWords(const TPixelImage& image) {
  std::vector<uint32_t> words(image.Pixels().size());
  for (size_t i = 0; i < words.size(); ++i) {
    words[i] = SwapRedBlue(image.Pixels()[i]);
  }
  return words;
}

}  // namespace

UniqueBitmap CreateImageBitmap(const TPixelImage& image) {
  if (image.IsEmpty()) {
    return {};
  }
  const BITMAPINFO info = TopDownInfo(image.Width(), image.Height());
  void* bits = nullptr;
  // bits receives the section's pixel memory, which the bitmap owns.
  UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || bits == nullptr) {
    return {};
  }
  const std::vector<uint32_t> words = DibWords(image);
  // 32-bit rows need no padding, so the section holds exactly width * height words.
  std::memcpy(bits, words.data(), words.size() * sizeof(uint32_t));
  return bitmap;
}

TPixelImage ImageFromBitmap(HBITMAP bitmap) {
  BITMAP header{};
  if (bitmap == nullptr || GetObject(bitmap, sizeof(header), &header) == 0 || header.bmWidth <= 0 ||
      header.bmHeight <= 0) {
    return {};
  }
  // Asks GetDIBits to convert to 32-bit top-down words whatever the bitmap's own format.
  BITMAPINFO info = TopDownInfo(header.bmWidth, header.bmHeight);
  std::vector<uint32_t> words(static_cast<size_t>(header.bmWidth) *
                              static_cast<size_t>(header.bmHeight));
  UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
  // GetDIBits returns the number of scan lines copied, so anything short of the full height is
  // treated as failure.
  if (!dc || GetDIBits(dc.Get(), bitmap, 0, static_cast<UINT>(header.bmHeight), words.data(), &info,
                       DIB_RGB_COLORS) != header.bmHeight) {
    return {};
  }
  for (uint32_t& word : words) {
    word = SwapRedBlue(word);
  }
  // words holds width * height words, so this constructor does not throw.
  return TPixelImage(header.bmWidth, header.bmHeight, std::move(words));
}

void PutImage(HDC dc, int x, int y, const TPixelImage& image) {
  if (image.IsEmpty()) {
    return;
  }
  const BITMAPINFO info = TopDownInfo(image.Width(), image.Height());
  const std::vector<uint32_t> words = DibWords(image);
  // Equal source and destination sizes make StretchDIBits a plain copy, and SRCCOPY draws it
  // opaque.
  StretchDIBits(dc, x, y, image.Width(), image.Height(), 0, 0, image.Width(), image.Height(),
                words.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace tessalo::skin
