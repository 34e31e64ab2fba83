// Every caption on the five tabs, measured with its control's own font: no text
// is clipped by its control, and no word lies under another control.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/handles.h"
#include "main_form_fixture.h"

namespace tessalo::testing {
namespace {

// The gap between a check box's box and its text, as the platform draws it.
constexpr int kCheckTextGap = 4;
// A push button's frame and the room the platform leaves around its text.
constexpr int kButtonMargin = 4;
// Where a group box's caption starts, from its left edge.
constexpr int kGroupCaptionIndent = 8;

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::string TextOf(HWND window) {
  char text[1024] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// The window's rectangle in its parent's client coordinates.
RECT RectInParent(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::vector<HWND> Descendants(HWND parent) {
  std::vector<HWND> windows;
  EnumChildWindows(
      parent,
      [](HWND window, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::vector<HWND> Siblings(HWND window) {
  std::vector<HWND> siblings;
  for (HWND other = GetWindow(GetParent(window), GW_CHILD); other != nullptr;
       other = GetWindow(other, GW_HWNDNEXT)) {
    if (other != window && IsWindowVisible(other)) {
      siblings.push_back(other);
    }
  }
  return siblings;
}

// Measures text with the font the control draws with.
class TTextMeter {
 public:
  explicit TTextMeter(HWND window) : dc_(window), font_(dc_.Get(), FontOf(window)) {}

  SIZE Extent(const std::string& text) const {
    SIZE size{};
    GetTextExtentPoint32A(dc_.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size;
  }
  // Height of the text broken into lines at `width`.
  int WrappedHeight(const std::string& text, int width) const {
    RECT rect{0, 0, width, 0};
    DrawTextA(dc_.Get(), text.c_str(), -1, &rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    return rect.bottom;
  }

 private:
  static HGDIOBJ FontOf(HWND window) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    return font != nullptr ? font : GetStockObject(SYSTEM_FONT);
  }

  ScopedGetDc dc_;
  ScopedSelectObject font_;
};

struct Caption {
  HWND window;
  std::string text;
  int textLeft;  // where the text starts, in the parent's coordinates
  bool wrapped;
};

// Where each kind of control draws its caption; false for windows without one.
bool CaptionOf(HWND window, const TTextMeter& meter, Caption& caption) {
  std::string cls = ClassOf(window);
  caption = {window, TextOf(window), 0, false};
  if (caption.text.empty() || (cls != "Static" && cls != "Button")) {
    return false;
  }
  RECT rect = RectInParent(window);
  LONG style = GetWindowLongA(window, GWL_STYLE);
  int width = rect.right - rect.left;
  int textWidth = meter.Extent(caption.text).cx;
  caption.textLeft = rect.left;
  if (cls == "Static") {
    caption.wrapped = (style & SS_TYPEMASK) == SS_LEFT || (style & SS_TYPEMASK) == SS_CENTER;
    if ((style & SS_TYPEMASK) == SS_CENTER) {
      caption.textLeft += (width - textWidth) / 2;
    } else if ((style & SS_TYPEMASK) == SS_RIGHT) {
      caption.textLeft += width - textWidth;
    }
    return true;
  }
  switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      caption.textLeft += GetSystemMetrics(SM_CXMENUCHECK) + kCheckTextGap;
      break;
    case BS_GROUPBOX:
      caption.textLeft += kGroupCaptionIndent;
      break;
    default:
      caption.textLeft += (width - textWidth) / 2;
      break;
  }
  return true;
}

bool Intersect(const RECT& a, const RECT& b) {
  RECT common;
  return IntersectRect(&common, &a, &b) != FALSE;
}

std::string Describe(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

std::string NameOf(HWND window) {
  TWinControl* control = TWinControl::FromHandle(window);
  return control != nullptr && !control->Name().empty()
             ? control->Name()
             : ClassOf(window) + " \"" + TextOf(window) + "\"";
}

void ExpectNotClipped(const Caption& c, const TTextMeter& meter) {
  RECT rect = RectInParent(c.window);
  int width = rect.right - rect.left;
  int height = rect.bottom - rect.top;
  SIZE extent = meter.Extent(c.text);
  if (c.wrapped) {
    EXPECT_LE(meter.WrappedHeight(c.text, width), height) << "wrapped text taller than its label";
    return;
  }
  bool pushButton = ClassOf(c.window) == "Button" &&
                    ((GetWindowLongA(c.window, GWL_STYLE) & BS_TYPEMASK) <= BS_DEFPUSHBUTTON);
  int room = pushButton ? width - 2 * kButtonMargin : rect.right - c.textLeft;
  EXPECT_LE(extent.cx, room) << "text " << extent.cx << " px wide in " << room << " px";
  EXPECT_LE(extent.cy, height) << "text " << extent.cy << " px high in " << height << " px";
}

// Each word, so that a control may sit in the gap between two words on purpose.
void ExpectNoWordCovered(const Caption& c, const TTextMeter& meter) {
  RECT rect = RectInParent(c.window);
  SIZE lineSize = meter.Extent(c.text);
  int top = rect.top;
  if (ClassOf(c.window) == "Button") {
    top += (rect.bottom - rect.top - lineSize.cy) / 2;
  }
  for (size_t start = c.text.find_first_not_of(' '); start != std::string::npos;) {
    size_t end = c.text.find(' ', start);
    if (end == std::string::npos) {
      end = c.text.size();
    }
    RECT word{c.textLeft + meter.Extent(c.text.substr(0, start)).cx, top,
              c.textLeft + meter.Extent(c.text.substr(0, end)).cx, top + lineSize.cy};
    for (HWND sibling : Siblings(c.window)) {
      EXPECT_FALSE(Intersect(word, RectInParent(sibling)))
          << "\"" << c.text.substr(start, end - start) << "\" at " << Describe(word)
          << " lies under " << NameOf(sibling) << " at " << Describe(RectInParent(sibling));
    }
    start = c.text.find_first_not_of(' ', end);
  }
}

TEST_F(MainFormTest, EveryCaptionOfTheFiveTabsFitsAndLiesUncovered) {
  // The hidden controls are shown too, as the user's choices would show them.
  form_->radPatern->SetChecked(true);
  form_->radFillWithThis->SetChecked(true);
  for (int page = 0; page < 5; ++page) {
    form_->pagCrtl->SetActivePageIndex(page);
    PumpMessages();
    TTabSheet* sheet = form_->pagCrtl->Page(page);
    SCOPED_TRACE("tab \"" + sheet->Caption() + "\"");
    for (HWND window : Descendants(sheet->Handle())) {
      if (!IsWindowVisible(window)) {
        continue;
      }
      TTextMeter meter(window);
      Caption caption;
      if (!CaptionOf(window, meter, caption)) {
        continue;
      }
      SCOPED_TRACE(NameOf(window) + " \"" + caption.text + "\"");
      ExpectNotClipped(caption, meter);
      if (caption.wrapped) {
        for (HWND sibling : Siblings(window)) {
          EXPECT_FALSE(Intersect(RectInParent(window), RectInParent(sibling)))
              << "under " << NameOf(sibling);
        }
      } else {
        ExpectNoWordCovered(caption, meter);
      }
    }
  }
}

}  // namespace
}  // namespace tessalo::testing
