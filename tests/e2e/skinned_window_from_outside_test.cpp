// The skinned main window driven with the real mouse from a second process: caption
// buttons, the gaps between them, the caption itself, and the program's icon.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "running_tessalo.h"

namespace tessalo::testing {
namespace {

constexpr UINT kIsSkinnedQuery = 0x3523;

bool FrameIsSkinned(HWND window) {
  RECT w;
  RECT c;
  GetWindowRect(window, &w);
  GetClientRect(window, &c);
  // The skin's borders are 4 pixels wide; the platform's are not.
  return SendMessageA(window, kIsSkinnedQuery, 0, 0) == 1 && (w.right - w.left) - c.right == 8;
}

void Click(POINT at, bool twice = false) {
  SetCursorPos(at.x, at.y);
  Wait(100);
  for (int i = 0; i < (twice ? 2 : 1); ++i) {
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
    Wait(60);
  }
  Wait(400);
}

void Keys(std::initializer_list<WORD> keys, bool withAlt = false) {
  std::vector<INPUT> input;
  auto add = [&](WORD key, bool up) {
    INPUT one{};
    one.type = INPUT_KEYBOARD;
    one.ki.wVk = key;
    one.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    input.push_back(one);
  };
  if (withAlt) {
    add(VK_MENU, false);
  }
  for (WORD key : keys) {
    add(key, false);
    add(key, true);
  }
  if (withAlt) {
    add(VK_MENU, true);
  }
  SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
  Wait(400);
}

// A point of the caption bar, measured from the window's top-right corner.
POINT FromTopRight(HWND window, int left, int down) {
  RECT w;
  GetWindowRect(window, &w);
  return {w.right - left, w.top + down};
}

TEST(SkinnedWindowFromOutside, CaptionItsButtonsAndTheSystemMenuWork) {
  // Starts as at the first start: no saved place or size.
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Orq\\Plovik");
  RunningTessalo tessalo;
  HWND window = tessalo.MainWindow();
  ASSERT_NE(window, nullptr);
  for (int i = 0; i < 50 && !FrameIsSkinned(window); ++i) {
    Wait(100);
  }
  ASSERT_TRUE(FrameIsSkinned(window));

  RECT before;
  GetWindowRect(window, &before);
  // Minimize at 100..70 from the right, maximize at 68..38, close at 36..6.
  Click(FromTopRight(window, 69, 14));
  EXPECT_FALSE(IsIconic(window)) << "the gap between minimize and maximize acted";
  Click(FromTopRight(window, 37, 14));
  EXPECT_TRUE(IsWindowVisible(window)) << "the gap between maximize and close acted";

  Click(FromTopRight(window, 55, 14));
  EXPECT_TRUE(IsZoomed(window)) << "the maximize button did nothing";
  RECT work;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  RECT zoomed;
  GetWindowRect(window, &zoomed);
  EXPECT_EQ(zoomed.top, work.top) << "the caption is cut off when maximized";
  EXPECT_EQ(zoomed.left, work.left);

  Click({(zoomed.left + zoomed.right) / 2, zoomed.top + 14}, true);
  EXPECT_FALSE(IsZoomed(window)) << "a double click on the caption does not restore";
  RECT restored;
  GetWindowRect(window, &restored);
  EXPECT_EQ(restored.right - restored.left, before.right - before.left);

  Click(FromTopRight(window, 85, 14));
  EXPECT_TRUE(IsIconic(window)) << "the minimize button did nothing";
  ShowWindow(window, SW_RESTORE);
  Wait(300);

  // The skinned system menu: a quick second Alt+Space never closes the window; its
  // items act.
  Click(FromTopRight(window, 200, 14));
  Keys({VK_SPACE}, true);
  Keys({VK_SPACE}, true);
  Keys({VK_ESCAPE});
  Keys({VK_ESCAPE});
  EXPECT_TRUE(IsWindowVisible(window)) << "a quick second Alt+Space closed the window";
  Keys({VK_SPACE}, true);
  Keys({'X'});
  EXPECT_TRUE(IsZoomed(window)) << "the system menu's Maximize did nothing";
  ShowWindow(window, SW_RESTORE);
  Wait(300);

  Click(FromTopRight(window, 20, 14));
  EXPECT_TRUE(tessalo.WaitForEnd(5000)) << "the close button did not end the program";
}

TEST(SkinnedWindowFromOutside, TheProgramCarriesItsIconAtEverySize) {
  HMODULE exe = LoadLibraryExA(TESSALO_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(exe, nullptr);
  HRSRC group = FindResourceA(exe, "MAINICON", MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
  ASSERT_NE(group, nullptr) << "no MAINICON";
  // The group directory: reserved, type, count, then 14-byte entries starting with the size.
  auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(exe, group)));
  ASSERT_NE(directory, nullptr);
  int count = directory[4] | directory[5] << 8;
  std::vector<int> sizes;
  for (int i = 0; i < count; ++i) {
    int size = directory[6 + 14 * i];
    sizes.push_back(size == 0 ? 256 : size);
  }
  EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48, 256}));
  FreeLibrary(exe);
}

}  // namespace
}  // namespace tessalo::testing
