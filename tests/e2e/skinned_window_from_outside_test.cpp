// The skinned main window driven with the real mouse from a second process: caption
// buttons, the gaps between them, the caption itself, and the program's icon.

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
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

// Returns once the window's thread has finished what it was doing, e.g. laying out the
// controls and setting the frame's region after a maximize; until then a click can land
// outside the old region on a loaded machine.
void Settle(HWND window) {
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &answer);
}

// A double click goes in as one batch of input, so a loaded machine cannot stretch it
// past the double-click time.
void Click(HWND window, POINT at, bool twice = false) {
  Settle(window);
  SetCursorPos(at.x, at.y);
  Wait(100);
  INPUT input[4] = {};
  const UINT count = twice ? 4 : 2;
  for (UINT i = 0; i < count; ++i) {
    input[i].type = INPUT_MOUSE;
    input[i].mi.dwFlags = i % 2 == 0 ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  }
  SendInput(count, input, sizeof(INPUT));
  Wait(400);
}

// True once the condition holds; gives a loaded machine up to ten seconds to act on input.
template <typename Condition>
bool Eventually(Condition condition) {
  for (int i = 0; i < 100 && !condition(); ++i) {
    Wait(100);
  }
  return condition();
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
  Click(window, FromTopRight(window, 69, 14));
  EXPECT_FALSE(IsIconic(window)) << "the gap between minimize and maximize acted";
  Click(window, FromTopRight(window, 37, 14));
  EXPECT_TRUE(IsWindowVisible(window)) << "the gap between maximize and close acted";

  Click(window, FromTopRight(window, 55, 14));
  EXPECT_TRUE(Eventually([&] { return IsZoomed(window); })) << "the maximize button did nothing";
  RECT work;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  RECT zoomed;
  GetWindowRect(window, &zoomed);
  EXPECT_EQ(zoomed.top, work.top) << "the caption is cut off when maximized";
  EXPECT_EQ(zoomed.left, work.left);

  Click(window, {(zoomed.left + zoomed.right) / 2, zoomed.top + 14}, true);
  EXPECT_TRUE(Eventually([&] { return !IsZoomed(window); }))
      << "a double click on the caption does not restore";
  RECT restored;
  GetWindowRect(window, &restored);
  EXPECT_EQ(restored.right - restored.left, before.right - before.left);

  Click(window, FromTopRight(window, 85, 14));
  EXPECT_TRUE(Eventually([&] { return IsIconic(window); })) << "the minimize button did nothing";
  ShowWindow(window, SW_RESTORE);
  Wait(300);

  // The skinned system menu: a quick second Alt+Space never closes the window; its
  // items act.
  Click(window, FromTopRight(window, 200, 14));
  Keys({VK_SPACE}, true);
  Keys({VK_SPACE}, true);
  Keys({VK_ESCAPE});
  Keys({VK_ESCAPE});
  EXPECT_TRUE(IsWindowVisible(window)) << "a quick second Alt+Space closed the window";
  Keys({VK_SPACE}, true);
  Keys({'X'});
  EXPECT_TRUE(Eventually([&] { return IsZoomed(window); }))
      << "the system menu's Maximize did nothing";
  ShowWindow(window, SW_RESTORE);
  Wait(300);

  Click(window, FromTopRight(window, 20, 14));
  EXPECT_TRUE(tessalo.WaitForEnd(5000)) << "the close button did not end the program";
}

// The pixels (0x00RRGGBB) of a picture of the shipped skin, row by row.
struct TPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

TPicture ReadPixels(HDC dc, HBITMAP bitmap, int width, int height) {
  TPicture picture{width, height, std::vector<uint32_t>(static_cast<size_t>(width * height))};
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
  GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), picture.pixels.data(), &info, DIB_RGB_COLORS);
  for (uint32_t& pixel : picture.pixels) {
    pixel &= 0xFFFFFF;
  }
  return picture;
}

TPicture SkinPicture(const char* file) {
  std::string path = std::string(SKIN_FOLDER) + "\\" + file;
  auto bitmap = static_cast<HBITMAP>(
      LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  EXPECT_NE(bitmap, nullptr) << path;
  BITMAP size{};
  GetObjectA(bitmap, sizeof size, &size);
  HDC screen = GetDC(nullptr);
  TPicture picture = ReadPixels(screen, bitmap, size.bmWidth, size.bmHeight);
  ReleaseDC(nullptr, screen);
  DeleteObject(bitmap);
  return picture;
}

// What the screen shows over a window's rectangle.
TPicture ScreenOf(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  int width = r.right - r.left;
  int height = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  SelectObject(memory, old);
  TPicture picture = ReadPixels(screen, bitmap, width, height);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return picture;
}

// The visible popup menu window of the process, if one is open.
HWND OpenPopupMenu(DWORD process) {
  struct TSearch {
    DWORD process;
    HWND found;
  } search{process, nullptr};
  EnumWindows(
      [](HWND window, LPARAM context) -> BOOL {
        auto* s = reinterpret_cast<TSearch*>(context);
        char name[16] = {};
        GetClassNameA(window, name, sizeof name);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (std::string(name) == "#32768" && owner == s->process && IsWindowVisible(window)) {
          s->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void RightClick(POINT at) {
  SetCursorPos(at.x, at.y);
  Wait(100);
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
  input[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
  SendInput(2, input, sizeof(INPUT));
  Wait(400);
}

TEST(SkinnedWindowFromOutside, AnEditsContextMenuIsDrawnFromTheSkinAndItsItemsWork) {
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Orq\\Plovik");
  RunningTessalo tessalo;
  HWND window = tessalo.MainWindow();
  ASSERT_NE(window, nullptr);
  for (int i = 0; i < 50 && !FrameIsSkinned(window); ++i) {
    Wait(100);
  }
  ASSERT_TRUE(FrameIsSkinned(window));
  HWND edit = nullptr;
  for (const ChildWindow& child : tessalo.Children()) {
    if (child.className == "Edit" && !child.text.empty() && IsWindowVisible(child.handle)) {
      edit = child.handle;
      break;
    }
  }
  ASSERT_NE(edit, nullptr) << "no edit with text on the first tab";
  auto length = static_cast<WPARAM>(WindowText(edit).size());
  SendMessageA(edit, EM_SETSEL, length, length);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);

  RECT e;
  GetWindowRect(edit, &e);
  RightClick({(e.left + e.right) / 2, (e.top + e.bottom) / 2});
  HWND menu = nullptr;
  for (int i = 0; i < 50 && menu == nullptr; ++i) {
    menu = OpenPopupMenu(process);
    Wait(menu == nullptr ? 100 : 0);
  }
  ASSERT_NE(menu, nullptr) << "no context menu after a right click";
  EXPECT_EQ(SendMessageA(menu, kIsSkinnedQuery, 0, 0), 1) << "the menu is not skinned";

  TPicture background = SkinPicture("menu_background.bmp");
  TPicture items = SkinPicture("menu_item.bmp");
  ASSERT_GT(items.width, 0);
  // Pixels only the selected item's picture has (the fourth of five).
  int frameWidth = items.width / 5;
  std::set<uint32_t> others(background.pixels.begin(), background.pixels.end());
  for (int y = 0; y < items.height; ++y) {
    for (int x = 0; x < frameWidth; ++x) {
      others.insert(items.At(x, y));
    }
  }
  std::set<uint32_t> selected;
  for (int y = 0; y < items.height; ++y) {
    for (int x = 3 * frameWidth; x < 4 * frameWidth; ++x) {
      if (items.At(x, y) != 0xFF00FF && !others.count(items.At(x, y))) {
        selected.insert(items.At(x, y));
      }
    }
  }
  ASSERT_FALSE(selected.empty());
  auto selectedPixels = [&](const TPicture& shown) {
    int found = 0;
    for (uint32_t pixel : shown.pixels) {
      found += selected.count(pixel) ? 1 : 0;
    }
    return found;
  };
  COLORREF platform = GetSysColor(COLOR_HIGHLIGHT);
  uint32_t platformHighlight =
      GetRValue(platform) << 16 | GetGValue(platform) << 8 | GetBValue(platform);

  TPicture shown = ScreenOf(menu);
  EXPECT_EQ(shown.At(0, 0), background.At(0, 0)) << "the menu's edge is not the skin's";
  EXPECT_EQ(shown.At(shown.width - 1, shown.height - 1),
            background.At(background.width - 1, background.height - 1));
  EXPECT_EQ(selectedPixels(shown), 0) << "an item shows selected before any is chosen";

  // The last item, "Select All", chosen with the keyboard.
  Keys({VK_UP});
  shown = ScreenOf(menu);
  EXPECT_GT(selectedPixels(shown), 2 * frameWidth) << "the selected item is not the skin's";
  for (uint32_t pixel : shown.pixels) {
    ASSERT_NE(pixel, 0xFF00FFu) << "the key colour reached the screen";
    ASSERT_NE(pixel, platformHighlight) << "the platform's selection shows through";
  }
  Keys({VK_RETURN});
  EXPECT_EQ(OpenPopupMenu(process), nullptr);
  DWORD selection = static_cast<DWORD>(SendMessageA(edit, EM_GETSEL, 0, 0));
  EXPECT_EQ(LOWORD(selection), 0);
  EXPECT_EQ(HIWORD(selection), length) << "the menu's Select All did not select the text";
  EXPECT_TRUE(tessalo.Close(nullptr));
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
