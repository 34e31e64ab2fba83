// The screenshot: only this program's windows, everything else blanked, written as a
// palette PNG. The PNG stays in the working folder for a check by an independent reader.

#include "crash/dialogs/win32/screenshot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "crash/dialogs/win32/faultlog_dialogs.h"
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
