/*
 * Binds the shared routines to Win32. Dialogs go through MessageBoxA, owned by the main form when
 * it exists. The locale separators are read with GetLocaleInfoA on each call and passed to the
 * portable Real2Str and FormatFileSize. The file also resolves the executable's folder, hands
 * targets to the shell, sets double buffering on a control and its owned windowed controls, and
 * seeds the generator from the high-resolution counter.
 */
#include "base/win32/vorm_tpu.h"

#include <windows.h>

#include <shellapi.h>

#include "framework/application.h"
#include "framework/control.h"
#include "framework/form.h"

namespace tessalo {

namespace {

void ShowDialog(const std::string& text, const std::string& caption, UINT icon) {
  // An empty text shows no dialog. The check runs before CRLF expansion, so a text of only blanks
  // still shows one.
  if (text.empty()) {
    return;
  }
  std::string expanded = ExpandCrlf(text);
  TForm* mainForm = Application().MainForm();
  // Before the main form exists, the dialog has no owner window.
  HWND owner = mainForm != nullptr ? mainForm->Handle() : nullptr;
  MessageBoxA(owner, expanded.c_str(), caption.c_str(), MB_OK | icon);
}

char LocaleChar(LCTYPE type, char fallback) {
  char buffer[8] = {};
  // Only the first character of the locale string is used; a failed call or an empty string gives
  // the fallback.
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, sizeof buffer) > 0 && buffer[0] != '\0') {
    return buffer[0];
  }
  return fallback;
}

}  // namespace

void ShowMsg(const std::string& text) {
  ShowDialog(text, Application().Title(), 0);
}
void MsgError(const std::string& text) {
  ShowDialog(text, "Error", MB_ICONERROR);
}
void MsgWarning(const std::string& text) {
  ShowDialog(text, "Warning", MB_ICONWARNING);
}

NumberSeparators LocaleSeparators() {
  return {LocaleChar(LOCALE_SDECIMAL, '.'), LocaleChar(LOCALE_STHOUSAND, ',')};
}

std::string Real2Str(long double value, int decimals) {
  return Real2Str(value, decimals, LocaleSeparators().decimal);
}

std::string FormatFileSize(int64_t bytes) {
  return FormatFileSize(bytes, LocaleSeparators());
}

bool OpenUrl(const std::string& target) {
  HINSTANCE result =
      ShellExecuteA(nullptr, nullptr, target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // ShellExecute reports success with a value above 32; smaller values are error codes.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

std::string AppFolder() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A return equal to the buffer size means the path was truncated, so the buffer doubles and
    // the call repeats.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  size_t slash = path.find_last_of("\\/");
  // Everything after the last delimiter is dropped; if there is no delimiter, the result is empty.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void SetDoubleBuffered(TControl* control, bool on) {
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    windowed->SetDoubleBuffered(on);
  }
  // Only components owned directly by control are visited, not those owned by them in turn.
  for (TComponent* owned : control->Components()) {
    if (auto* windowed = dynamic_cast<TWinControl*>(owned)) {
      windowed->SetDoubleBuffered(on);
    }
  }
}

void SeedRandom() {
  LARGE_INTEGER counter;
  if (QueryPerformanceCounter(&counter)) {
    // Only the low 32 bits of the counter are kept; the tick count serves when no counter is
    // available.
    SetRandomState(static_cast<uint32_t>(counter.QuadPart));
  } else {
    SetRandomState(GetTickCount());
  }
}

}  // namespace tessalo
