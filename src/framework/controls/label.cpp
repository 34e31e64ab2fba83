/*
 * Backs a label with a STATIC window whose style bits come from Alignment, WordWrap and Layout.
 * The label resizes itself to its text whenever the caption or font changes, and once when loading
 * ends. Clicks reach the label through STN notifications.
 */
#include "framework/controls/label.h"

#include "framework/application.h"

namespace tessalo {

namespace {
// Listed in the same order as the TAlignment enumerators, because the property getter and setter
// convert by index.
const EnumNames kAlignmentNames = {"taLeftJustify", "taRightJustify", "taCenter"};
const EnumNames kLayoutNames = {"tlTop", "tlCenter", "tlBottom"};
}  // namespace

TLabel::TLabel(TComponent* owner) : TWinControl(owner) {
  bounds_ = {0, 0, 65, 13};
}

void TLabel::Loaded() {
  TWinControl::Loaded();
  AdjustSize();
}

void TLabel::DefineProperties(PropertyList& list) {
  TWinControl::DefineProperties(list);
  list.AddEnum(
      "Alignment", kAlignmentNames, [this] { return int(alignment_); },
      [this](int v) { alignment_ = TAlignment(v); });
  list.AddBool(
      "AutoSize", [this] { return autoSize_; }, [this](bool v) { autoSize_ = v; });
  list.AddBool(
      "WordWrap", [this] { return wordWrap_; }, [this](bool v) { wordWrap_ = v; });
  // Only tlCenter is kept. tlBottom reads as not centred and is written back as tlTop.
  list.AddEnum(
      "Layout", kLayoutNames, [this] { return centreVertically_ ? 1 : 0; },
      [this](int v) { centreVertically_ = v == 1; });
  list.AddIgnored("Transparent");
  list.AddIgnored("FocusControl");
}

void TLabel::FillCreateParams(CreateParams& params) {
  TWinControl::FillCreateParams(params);
  params.windowClass = "STATIC";
  // SS_NOTIFY: the label receives the mouse, so its hint shows.
  params.style |= SS_NOTIFY;
  switch (alignment_) {
    case TAlignment::taCenter:
      params.style |= SS_CENTER;
      break;
    case TAlignment::taRightJustify:
      params.style |= SS_RIGHT;
      break;
    default:
      params.style |= wordWrap_ ? SS_LEFT : SS_LEFTNOWORDWRAP;
      break;
  }
  // Vertical centring of STATIC text works on a single line, so it is only applied when not
  // wrapping.
  if (centreVertically_ && !wordWrap_) {
    params.style |= SS_CENTERIMAGE;
  }
}

HBRUSH TLabel::CtlColor(HDC dc) {
  // A transparent text background lets the brush returned by the base class show behind the
  // glyphs.
  SetBkMode(dc, TRANSPARENT);
  return TWinControl::CtlColor(dc);
}

void TLabel::CaptionChanged() {
  TWinControl::CaptionChanged();
  AdjustSize();
}

void TLabel::FontChanged() {
  TWinControl::FontChanged();
  AdjustSize();
}

void TLabel::CommandNotify(WORD code) {
  if (code == STN_CLICKED) {
    Click();
  } else if (code == STN_DBLCLK && OnDblClick) {
    OnDblClick(this);
  }
}

void TLabel::AdjustSize() {
  // Wrapped labels keep their set size. During loading the bounds are left alone until Loaded
  // calls this once.
  if (!autoSize_ || wordWrap_ || IsLoading()) {
    return;
  }
  ScopedGetDc dc(nullptr);
  ScopedSelectObject font(dc.Get(), Screen().Graphics().Font(Font()));
  RECT r{0, 0, 0, 0};
  // An empty caption is measured as a space, so the label keeps the height of one line.
  std::string text = caption_.empty() ? std::string(" ") : caption_;
  DrawTextA(dc.Get(), text.c_str(), static_cast<int>(text.size()), &r,
            DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
  int width = r.right;
  int left = Left();
  // Keeps the edge that the text aligns to. With Left 10, Width 65 and text 40 wide, right
  // alignment gives left 35 and centring gives 10 + 12 = 22.
  if (alignment_ == TAlignment::taRightJustify) {
    left = Left() + Width() - width;
  } else if (alignment_ == TAlignment::taCenter) {
    left = Left() + (Width() - width) / 2;
  }
  SetBounds(left, Top(), width, r.bottom);
}

}  // namespace tessalo
