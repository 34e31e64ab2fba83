// The floor under Tessalo's start-up: the same windows as Tessalo's main window (classes,
// styles, places, texts, which are visible, the main window's transparency), made, shown and
// painted by the platform alone with none of Tessalo's code: no form definition, no skin, no
// crash reporter.
//   platform_windows.exe <window list written by startup_bench>
// Windows of Tessalo's own classes become plain windows of a class registered here.

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "window_list.h"

namespace {

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY && GetParent(window) == nullptr) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterPlainClass(HINSTANCE instance, const std::string& name) {
  WNDCLASSA existing{};
  if (GetClassInfoA(instance, name.c_str(), &existing) ||
      GetClassInfoA(nullptr, name.c_str(), &existing)) {
    return;  // one of the platform's, or already registered here
  }
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = PlainWindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = name.c_str();
  RegisterClassA(&windowClass);
}

std::vector<window_list::TWindowLine> ReadList(const char* path) {
  std::vector<window_list::TWindowLine> lines;
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    return lines;
  }
  char buffer[8192];
  while (std::fgets(buffer, sizeof buffer, file) != nullptr) {
    std::string line(buffer);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
      line.pop_back();
    }
    if (auto window = window_list::Parse(line)) {
      lines.push_back(*window);
    }
  }
  std::fclose(file);
  return lines;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  std::vector<window_list::TWindowLine> lines = ReadList(commandLine);
  if (lines.empty() || lines[0].parent != -1) {
    MessageBoxA(nullptr, "No window list was given.", "platform_windows", MB_OK);
    return 1;
  }
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES |
                                                     ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS |
                                                     ICC_BAR_CLASSES | ICC_USEREX_CLASSES};
  InitCommonControlsEx(&controls);
  NONCLIENTMETRICSW metrics{sizeof metrics};
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);

  std::vector<HWND> windows;
  for (const window_list::TWindowLine& w : lines) {
    RegisterPlainClass(instance, w.className);
    HWND parent = w.parent >= 0 && size_t(w.parent) < windows.size() ? windows[w.parent] : nullptr;
    // The main window is shown last, as every program shows it.
    DWORD style = parent == nullptr ? w.style & ~WS_VISIBLE : w.style;
    HWND window = CreateWindowExA(w.exStyle, w.className.c_str(), w.text.c_str(), style, w.x, w.y,
                                  w.width, w.height, parent, nullptr, instance, nullptr);
    if (window != nullptr && (w.exStyle & WS_EX_LAYERED) != 0) {
      SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(w.alpha), LWA_ALPHA);
    }
    if (window != nullptr && parent != nullptr) {
      SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    windows.push_back(window);
  }
  ShowWindow(windows[0], SW_SHOW);
  UpdateWindow(windows[0]);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  DeleteObject(font);
  return 0;
}
