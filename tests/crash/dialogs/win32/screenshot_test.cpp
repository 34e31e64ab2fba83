// The screenshot: only this program's windows, everything else blanked, written as a
// palette PNG. The PNG stays in the working folder for a check by an independent reader.

#include "crash/dialogs/win32/screenshot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "crash/dialogs/win32/faultlog_dialogs.h"
#include "crash/dialogs/win32/system_palette.h"
#include "dialog_driver.h"

namespace tessalo::testing {
namespace {

LRESULT CALLBACK PlainWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// Thousands of colours, so that the PNG needs the colour reduction.
LRESULT CALLBACK GradientWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) {
    return DefWindowProcA(window, message, wParam, lParam);
  }
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  std::vector<uint32_t> pixels(static_cast<size_t>(client.right) * client.bottom);
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) {
      pixels[static_cast<size_t>(y) * client.right + x] =
          (x & 0xFF) << 16 | (y * 2 & 0xFF) << 8 | 0x80;
    }
  }
  BITMAPINFO format{};
  format.bmiHeader = {sizeof format.bmiHeader, client.right, -client.bottom, 1, 32, BI_RGB};
  SetDIBitsToDevice(dc, 0, 0, client.right, client.bottom, 0, 0, 0, client.bottom, pixels.data(),
                    &format, DIB_RGB_COLORS);
  EndPaint(window, &paint);
  return 0;
}

// A borderless top-level window of one colour, or painted by `procedure`.
class ColouredWindow {
 public:
  ColouredWindow(COLORREF colour, int x, int y, int width, int height,
                 WNDPROC procedure = &PlainWindow)
      : brush_(CreateSolidBrush(colour)) {
    std::string name = "ScreenshotTestWindow" + std::to_string(colour);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = brush_;
    windowClass.lpszClassName = name.c_str();
    RegisterClassA(&windowClass);
    window_ = CreateWindowExA(WS_EX_TOOLWINDOW, name.c_str(), "", WS_POPUP | WS_VISIBLE, x, y,
                              width, height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    UpdateWindow(window_);
  }
  ~ColouredWindow() {
    DestroyWindow(window_);
    DeleteObject(brush_);
  }

 private:
  HBRUSH brush_;
  HWND window_;
};

void Settle() {
  for (int i = 0; i < 20; ++i) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageA(&message);
    }
    Sleep(10);
  }
}

struct Pixel {
  int red, green, blue;
  bool operator==(const Pixel&) const = default;
};

Pixel At(const TScreenshot& shot, int x, int y) {
  const uint8_t* p = &shot.Pixels()[(static_cast<size_t>(y) * shot.Width() + x) * 4];
  return {p[2], p[1], p[0]};
}

std::ostream& operator<<(std::ostream& out, const Pixel& p) {
  return out << "(" << p.red << "," << p.green << "," << p.blue << ")";
}

TEST(Screenshot, CoversTheProgramsWindowsAndNothingElse) {
  SetCursorPos(1270, 1010);  // the drawn cursor stays out of the way
  ColouredWindow red(RGB(255, 0, 0), 100, 100, 200, 150);
  ColouredWindow gradient(RGB(0, 0, 255), 500, 400, 200, 100, &GradientWindow);
  Settle();
  std::optional<TScreenshot> shot = TScreenshot::Take(false);
  ASSERT_TRUE(shot.has_value());
  EXPECT_EQ(shot->Origin().x, 100);
  EXPECT_EQ(shot->Origin().y, 100);
  EXPECT_EQ(shot->Width(), 600);
  EXPECT_EQ(shot->Height(), 400);
  EXPECT_EQ(At(*shot, 100, 75), (Pixel{255, 0, 0}));
  EXPECT_EQ(At(*shot, 400 + 10, 300 + 20), (Pixel{10, 40, 0x80}));
  // Between the two windows lies the desktop: it is blanked.
  EXPECT_EQ(At(*shot, 350, 100), (Pixel{128, 128, 128}));
  EXPECT_EQ(At(*shot, 100, 350), (Pixel{128, 128, 128}));

  TFaultOptionsData options;
  TFaultlogDialogs dialogs(TFaultlogIni("unused.ini"));
  dialogs.TakeScreenshot(options);
  ASSERT_TRUE(dialogs.WriteScreenshot("screenshot.png"));
  std::ifstream file("screenshot.png", std::ios::binary);
  std::vector<char> head(33);
  file.read(head.data(), head.size());
  EXPECT_EQ(std::string(head.data() + 1, 3), "PNG");
  EXPECT_EQ(std::string(head.data() + 12, 4), "IHDR");
  EXPECT_EQ(head[24], 8);  // bit depth
  EXPECT_EQ(head[25], 3);  // palette colours
}

// On a palette display the copy reads the screen through a copy of the system palette, and
// the screen DC gets its own palette back afterwards; elsewhere nothing changes. Wine is a
// palette display on an 8-bit X screen, where a second run of this test goes.
TEST(SystemPalette, IsSelectedForTheCopyOnlyOnAPaletteDisplayAndPutBackAfter) {
  HDC screen = GetDC(nullptr);
  const bool paletteDisplay = GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE;
  char wanted[4] = {};
  if (GetEnvironmentVariableA("EXPECT_PALETTE_DISPLAY", wanted, sizeof wanted)) {
    ASSERT_TRUE(paletteDisplay) << "this run is meant for a palette display";
  }
  const HGDIOBJ before = GetCurrentObject(screen, OBJ_PAL);
  {
    TSystemPaletteSelection selection(screen);
    EXPECT_EQ(selection.Selected(), paletteDisplay);
    const auto selected = static_cast<HPALETTE>(GetCurrentObject(screen, OBJ_PAL));
    if (paletteDisplay) {
      ASSERT_NE(selected, before);
      const int size = GetDeviceCaps(screen, SIZEPALETTE);
      std::vector<PALETTEENTRY> own(size);
      std::vector<PALETTEENTRY> system(size);
      ASSERT_EQ(GetPaletteEntries(selected, 0, size, own.data()), static_cast<UINT>(size));
      ASSERT_EQ(GetSystemPaletteEntries(screen, 0, size, system.data()), static_cast<UINT>(size));
      for (int i = 0; i < size; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((Pixel{own[i].peRed, own[i].peGreen, own[i].peBlue}),
                  (Pixel{system[i].peRed, system[i].peGreen, system[i].peBlue}));
      }
    } else {
      EXPECT_EQ(selected, before);
    }
  }
  EXPECT_EQ(GetCurrentObject(screen, OBJ_PAL), before);
  ReleaseDC(nullptr, screen);
}

TEST(Screenshot, NoneWhenTheProgramShowsNoWindow) {
  EXPECT_FALSE(TScreenshot::Take(false).has_value());
  EXPECT_FALSE(TScreenshot::Take(true).has_value());
  TFaultOptionsData options;
  TFaultlogDialogs dialogs(TFaultlogIni("unused.ini"));
  dialogs.TakeScreenshot(options);
  EXPECT_FALSE(dialogs.WriteScreenshot("none.png"));
}

}  // namespace
}  // namespace tessalo::testing
