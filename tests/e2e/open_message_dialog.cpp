// Drives a running Tessalo from outside into one of its message dialogs, as a user would:
// "Fill the files with this content:", an emptied text box, then "Create". Waits until
// the dialog and its button carry the skin.
// Exit code 0 when the skinned dialog is open, 1 otherwise; prints what it saw, ending
// with "geometry X Y WIDTH HEIGHT" of the dialog.

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr UINT kIsSkinnedQuery = 0x3523;

// Asked of the window itself: for another process's edit control the text the system
// keeps is not the one the control shows.
std::string TextOf(HWND window) {
  char text[512] = {};
  DWORD_PTR copied = 0;
  SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_BLOCK,
                      1000, &copied);
  return text;
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

struct TSearch {
  std::string className;
  std::string textStart;
  DWORD processId = 0;  // 0: any process
  HWND found = nullptr;
};

BOOL CALLBACK Match(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<TSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (search->processId != 0 && owner != search->processId) {
    return TRUE;
  }
  if (ClassOf(window) == search->className && TextOf(window).rfind(search->textStart, 0) == 0) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

HWND FindChild(HWND parent, const std::string& className, const std::string& textStart) {
  TSearch search{className, textStart};
  EnumChildWindows(parent, Match, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FindTopLevel(const std::string& className, const std::string& textStart, DWORD processId = 0) {
  TSearch search{className, textStart, processId};
  EnumWindows(Match, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool Skinned(HWND window) {
  DWORD_PTR answer = 0;
  return SendMessageTimeoutA(window, kIsSkinnedQuery, 0, 0, SMTO_BLOCK, 1000, &answer) != 0 &&
         answer == 1;
}

}  // namespace

int main() {
  HWND main = nullptr;
  for (int i = 0; i < 100 && main == nullptr; ++i, Sleep(100)) {
    main = FindTopLevel("TMainForm", "Tessalo  -  ");
  }
  HWND fill =
      main != nullptr ? FindChild(main, "Button", "Fill the files with this content") : nullptr;
  HWND create = main != nullptr ? FindChild(main, "Button", "Create") : nullptr;
  if (fill == nullptr || create == nullptr) {
    std::printf("main window %p, fill button %p, create button %p\n", static_cast<void*>(main),
                static_cast<void*>(fill), static_cast<void*>(create));
    return 1;
  }
  SendMessageA(fill, BM_CLICK, 0, 0);
  HWND text = FindChild(main, "Edit", "dummy text");
  if (text == nullptr) {
    std::printf("no text box with the fill text\n");
    return 1;
  }
  SendMessageA(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
  // Posted: the dialog is modal and must not hold this program.
  PostMessageA(create, BM_CLICK, 0, 0);
  DWORD tessalo = 0;
  GetWindowThreadProcessId(main, &tessalo);
  for (int i = 0; i < 100; ++i, Sleep(100)) {
    HWND dialog = FindTopLevel("#32770", "", tessalo);
    if (dialog == nullptr || !IsWindowVisible(dialog) || !Skinned(dialog)) {
      continue;
    }
    HWND button = FindChild(dialog, "Button", "");
    if (button != nullptr && Skinned(button)) {
      RECT r;
      GetWindowRect(dialog, &r);
      std::printf("skinned dialog \"%s\"\n", TextOf(dialog).c_str());
      // For the screenshot: where it lies on the screen.
      std::printf("geometry %ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
      return 0;
    }
  }
  std::printf("no skinned message dialog appeared\n");
  return 1;
}
