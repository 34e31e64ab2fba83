/*
 * An integer field built on the edit control. Typed characters are filtered to digits and signs,
 * and the text is parsed into a 32-bit value on every read. The Up/Down keys and an embedded
 * up-down child both step that value. Each step goes from the text through SaturatedAdd and
 * CheckValue back to the text, so the text is the only store of the value. The range is applied
 * when a value is set, on each step and when focus leaves, but not while typing.
 */
#include "framework/controls/spin_edit.h"

#include <commctrl.h>

#include <algorithm>
#include <charconv>
#include <climits>

namespace tessalo {

namespace {
constexpr int kUpDownWidth = 15;
}

bool IsSpinEditChar(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+';
}

bool ParseSpinText(const std::string& text, int& value) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // from_chars accepts only a '-' sign, so a leading '+' is dropped by hand; a lone "+" then fails
  // the empty check below.
  if (first != last && *first == '+') {
    ++first;
  }
  if (first == last) {
    return false;
  }
  long long parsed = 0;
  auto [end, error] = std::from_chars(first, last, parsed);
  // Trailing characters, as in "12a", and values outside int, such as 2147483648, both reject the
  // text.
  if (error != std::errc() || end != last || parsed < INT_MIN || parsed > INT_MAX) {
    return false;
  }
  value = static_cast<int>(parsed);
  return true;
}

TSpinEdit::TSpinEdit(TComponent* owner) : TEdit(owner) {
  caption_ = "0";
  bounds_ = {0, 0, 121, 22};
}

int TSpinEdit::SaturatedAdd(int a, int b) {
  long long sum = static_cast<long long>(a) + b;
  // The sum is formed in 64 bits, where it cannot overflow, so INT_MAX + 1 clamps to INT_MAX
  // instead of wrapping.
  return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

int TSpinEdit::Value() const {
  int value = 0;
  return ParseSpinText(Text(), value) ? value : minValue_;
}

int TSpinEdit::CheckValue(int value) const {
  if (maxValue_ != minValue_) {
    // When max is below min the upper bound becomes min, so with min 5 and max 3 every value turns
    // into 5; with 0 and 10, 15 becomes 10.
    return std::clamp(value, minValue_, std::max(minValue_, maxValue_));
  }
  return value;
}

void TSpinEdit::SetValue(int value) {
  SetText(std::to_string(CheckValue(value)));
}

void TSpinEdit::SetRange(int minValue, int maxValue) {
  minValue_ = minValue;
  maxValue_ = maxValue;
}

void TSpinEdit::DefineProperties(PropertyList& list) {
  TEdit::DefineProperties(list);
  list.AddInteger(
      "MinValue", [this] { return minValue_; }, [this](int64_t v) { minValue_ = int(v); });
  list.AddInteger(
      "MaxValue", [this] { return maxValue_; }, [this](int64_t v) { maxValue_ = int(v); });
  list.AddInteger(
      "Increment", [this] { return increment_; }, [this](int64_t v) { increment_ = int(v); });
  list.AddInteger(
      "Value", [this] { return Value(); },
      [this](int64_t v) { SetValue(static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX))); });
}

void TSpinEdit::FillCreateParams(CreateParams& params) {
  TEdit::FillCreateParams(params);
  params.style |= WS_CLIPCHILDREN;
}

void TSpinEdit::InitializeWindow() {
  TEdit::InitializeWindow();
  // Reserves a right margin as wide as the up-down so typed text does not run under the arrows.
  SendMessageA(Handle(), EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, kUpDownWidth));
}

void TSpinEdit::CreateCompanionWindows() {
  upDown_ =
      CreateWindowExA(0, UPDOWN_CLASSA, nullptr, WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS, 0, 0,
                      kUpDownWidth, 10, Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
  // A fixed middle position: every arrow press arrives as a delta we apply ourselves.
  SendMessageA(upDown_, UDM_SETRANGE32, 0, 100);
  SendMessageA(upDown_, UDM_SETPOS32, 0, 50);
  PlaceUpDown();
}

void TSpinEdit::BoundsChanged() {
  TEdit::BoundsChanged();
  PlaceUpDown();
}

void TSpinEdit::PlaceUpDown() {
  if (upDown_ == nullptr) {
    return;
  }
  RECT client;
  GetClientRect(Handle(), &client);
  // Pins the arrows to the right edge at full client height: with a client width of 117 they start
  // at x 102.
  MoveWindow(upDown_, client.right - kUpDownWidth, 0, kUpDownWidth, client.bottom, TRUE);
}

LRESULT TSpinEdit::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CHAR: {
      char c = static_cast<char>(wParam);
      // Control characters such as Backspace (8) pass through so editing keys keep working.
      bool control = static_cast<unsigned char>(c) < 32;
      if (!control && !IsSpinEditChar(c)) {
        MessageBeep(0);
        return 0;
      }
      break;
    }
    case WM_KEYDOWN:
      if (wParam == VK_UP || wParam == VK_DOWN) {
        if (!readOnly_) {
          wParam == VK_UP ? StepUp() : StepDown();
        }
        // The arrow keys are swallowed even when read-only, so the edit itself never receives
        // them.
        return 0;
      }
      break;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->hwndFrom == upDown_ && header->code == UDN_DELTAPOS) {
        auto* delta = reinterpret_cast<NMUPDOWN*>(lParam);
        if (!readOnly_) {
          delta->iDelta > 0 ? StepUp() : StepDown();
        }
        // A nonzero answer to UDN_DELTAPOS cancels the up-down's own move, keeping it at 50 and
        // away from either end of its range.
        return 1;
      }
      break;
    }
    case WM_KILLFOCUS: {
      int value = Value();
      // Text that is not an integer reads as the minimum, which is already in range, so it stays
      // as typed; only a number outside the range is rewritten.
      if (CheckValue(value) != value) {
        SetValue(value);
      }
      break;
    }
    default:
      break;
  }
  return TEdit::WndProc(message, wParam, lParam);
}

}  // namespace tessalo
