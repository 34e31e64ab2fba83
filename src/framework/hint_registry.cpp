/*
 * Keeps one tooltip window, created on first use, and registers each control with it as a tool
 * identified by its window handle. Lone carriage returns are rewritten so multi-line hints break.
 * Delays set before the tooltip exists are stored and applied once it is created.
 */
#include "framework/hint_registry.h"

#include <commctrl.h>

namespace tessalo {

// Example: a, CR, b becomes a, CR, LF, b. A CR already followed by LF and an LF on its own are
// copied unchanged.
std::string HintLines(const std::string& text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    result += text[i];
    if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) {
      result += '\n';
    }
  }
  return result;
}

void THintRegistry::EnsureTooltip() {
  if (tooltip_) {
    return;
  }
  tooltip_.Reset(CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                                 WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr));
  // A width limit switches on multi-line hints.
  SendMessageA(tooltip_.Get(), TTM_SETMAXTIPWIDTH, 0, 600);
  SetDelays(initialDelay_, autoPopDelay_);
}

void THintRegistry::SetDelays(int initialMs, int autoPopMs) {
  initialDelay_ = initialMs;
  autoPopDelay_ = autoPopMs;
  if (tooltip_) {
    SendMessageA(tooltip_.Get(), TTM_SETDELAYTIME, TTDT_INITIAL, initialMs);
    SendMessageA(tooltip_.Get(), TTM_SETDELAYTIME, TTDT_AUTOPOP, autoPopMs);
  }
}

void THintRegistry::SetHint(HWND control, const std::string& text) {
  EnsureTooltip();
  TTTOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = GetParent(control) != nullptr ? GetParent(control) : control;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  // Deleting the old tool first makes repeated calls replace the hint rather than add another.
  // TTF_IDISHWND makes uId the control's handle, and TTF_SUBCLASS lets the tooltip watch that
  // control's mouse messages.
  SendMessageA(tooltip_.Get(), TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  if (text.empty()) {
    return;
  }
  std::string lines = HintLines(text);
  tool.lpszText = lines.data();
  SendMessageA(tooltip_.Get(), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace tessalo
