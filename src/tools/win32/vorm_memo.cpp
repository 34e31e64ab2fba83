#include "tools/win32/vorm_memo.h"

namespace tessalo {

namespace {

bool Held(int virtualKey) {
  return (GetKeyState(virtualKey) & 0x8000) != 0;
}

}  // namespace

TVormMemo::TVormMemo(TComponent* owner) : TMemo(owner) {}

void TVormMemo::AppendLine(const std::string& line) {
  // Every line ends with a line break; a text that does not gets one first.
  std::string text = Text();
  bool broken = text.empty() || text.ends_with("\r\n");
  std::string addition = (broken ? "" : "\r\n") + line + "\r\n";
  if (!HandleAllocated()) {
    SetText(text + addition);
    return;
  }
  int length = GetWindowTextLengthA(Handle());
  SendMessageA(Handle(), EM_SETSEL, static_cast<WPARAM>(length), length);
  SendMessageA(Handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(addition.c_str()));
}

void TVormMemo::InitializeWindow() {
  TMemo::InitializeWindow();
  // A log grows run after run: no limit of the edit's default 30000 characters.
  if (MaxLength() == 0) {
    SendMessageA(Handle(), EM_SETLIMITTEXT, 0, 0);
  }
}

void TVormMemo::KeyDown(WORD& key, bool shift, bool ctrl, bool alt) {
  if (key == 'A' && ctrl) {
    SendMessageA(Handle(), EM_SETSEL, 0, -1);
    key = 0;
  }
  if (key == VK_INSERT && !shift && !ctrl && !alt) {
    insertMode_ = !insertMode_;
  }
}

void TVormMemo::KeyPress(char& key) {
  // Control characters (backspace, Enter, ...) keep their usual meaning.
  if (insertMode_ || static_cast<unsigned char>(key) < ' ') {
    return;
  }
  DWORD start = 0;
  DWORD end = 0;
  SendMessageA(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  if (start != end) {
    return;
  }
  std::string text = Text();
  // At a line's end or the text's end the character is added, not swapped for the break.
  if (start < text.size() && text[start] != '\r' && text[start] != '\n') {
    SendMessageA(Handle(), EM_SETSEL, start, start + 1);
  }
}

LRESULT TVormMemo::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN) {
    WORD key = static_cast<WORD>(wParam);
    KeyDown(key, Held(VK_SHIFT), Held(VK_CONTROL), Held(VK_MENU));
    if (key == 0) {
      return 0;
    }
    wParam = key;
  } else if (message == WM_CHAR) {
    char key = static_cast<char>(wParam);
    KeyPress(key);
    if (key == 0) {
      return 0;
    }
    wParam = static_cast<unsigned char>(key);
  }
  return TMemo::WndProc(message, wParam, lParam);
}

}  // namespace tessalo
