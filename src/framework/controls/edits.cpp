/*
 * Implements a single-line edit, an edit with a label above it and a multi-line memo, all over
 * system EDIT windows. The edit keeps its text in caption_. On EN_CHANGE it reads the text back
 * from the window, and it writes new text to the window with notifications muted. Either way it
 * fires OnChange unless the component is loading. Stored options become window styles at creation,
 * and a bevel is painted into the non-client area by the window procedure.
 */
#include "framework/controls/edits.h"

#include "framework/application.h"
#include "framework/handles.h"

namespace tessalo {

namespace {
const EnumNames kScrollStyleNames = {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"};
const EnumNames kBorderStyleNames = {"bsNone", "bsSingle"};
const EnumNames kBevelKindNames = {"bkNone", "bkTile", "bkSoft", "bkFlat"};
constexpr int kBevelWidth = 2;
}  // namespace

// ---- TEdit ----

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
  bounds_ = {0, 0, 121, 21};
  color_ = clWindow;
  parentColor_ = false;
  SetTabStop(true);
}

void TEdit::SetText(const std::string& text) {
  caption_ = text;
  if (HandleAllocated()) {
    // Muting keeps the window's own EN_CHANGE from calling Change; Change then runs once below,
    // even when no window exists yet.
    WithoutNotifications([&] { SetWindowTextA(Handle(), text.c_str()); });
  }
  Change();
}

void TEdit::SetMaxLength(int length) {
  maxLength_ = length;
  if (HandleAllocated()) {
    SendMessageA(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(length), 0);
  }
}

void TEdit::Change() {
  // Handlers are held back while loading, so streaming the Text property in fires no user code.
  if (OnChange && !IsLoading()) {
    OnChange(this);
  }
}

void TEdit::DefineProperties(PropertyList& list) {
  TWinControl::DefineProperties(list);
  list.AddString(
      "Text", [this] { return Text(); }, [this](const std::string& v) { SetText(v); });
  list.AddInteger(
      "MaxLength", [this] { return maxLength_; }, [this](int64_t v) { SetMaxLength(int(v)); });
  list.AddBool(
      "ReadOnly", [this] { return readOnly_; }, [this](bool v) { readOnly_ = v; });
  list.AddEnum(
      "BorderStyle", kBorderStyleNames, [this] { return border_ ? 1 : 0; },
      [this](int v) { border_ = v == 1; });
  list.AddEnum(
      "BevelKind", kBevelKindNames, [this] { return int(bevelKind_); },
      [this](int v) { bevelKind_ = TBevelKind(v); });
  list.AddEvent("OnChange", [this](TNotifyEvent e) { OnChange = std::move(e); });
}

void TEdit::FillCreateParams(CreateParams& params) {
  TWinControl::FillCreateParams(params);
  params.windowClass = "EDIT";
  // ReadOnly and BorderStyle are read only here, as styles at window creation.
  params.style |= ES_AUTOHSCROLL | (readOnly_ ? ES_READONLY : 0);
  params.exStyle |= border_ ? WS_EX_CLIENTEDGE : 0;
}

void TEdit::InitializeWindow() {
  // A length of zero or less leaves the window's default limit.
  if (maxLength_ > 0) {
    SendMessageA(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
  }
}

void TEdit::CommandNotify(WORD code) {
  if (code == EN_CHANGE) {
    // Reading the window back keeps caption_ in step with what the user typed.
    caption_ = Text();
    Change();
  }
}

HBRUSH TEdit::CtlColor(HDC dc) {
  HBRUSH brush = TWinControl::CtlColor(dc);
  if (!Enabled()) {
    // The base brush is kept; only the text colour turns gray while disabled.
    SetTextColor(dc, ColorToRgb(clGrayText));
  }
  return brush;
}

LRESULT TEdit::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (bevelKind_ == TBevelKind::bkNone) {
    return TWinControl::WndProc(message, wParam, lParam);
  }
  switch (message) {
    case WM_NCCALCSIZE: {
      // The bevel takes its width from every side; scroll bars lie inside it.
      RECT* proposed = reinterpret_cast<RECT*>(lParam);
      // Shrinking the proposed client rectangle before the default handling leaves a 2-pixel frame
      // on every side for the bevel.
      InflateRect(proposed, -kBevelWidth, -kBevelWidth);
      return TWinControl::WndProc(message, wParam, lParam);
    }
    case WM_NCPAINT: {
      // The default frame is painted first, so the bevel is drawn over it.
      LRESULT result = TWinControl::WndProc(message, wParam, lParam);
      ScopedWindowDc dc(Handle());
      DrawBevel(dc.Get());
      return result;
    }
    case WM_PRINT: {
      // The platform's printing may leave the device context clipped or moved.
      HDC dc = reinterpret_cast<HDC>(wParam);
      int saved = SaveDC(dc);
      LRESULT result = TWinControl::WndProc(message, wParam, lParam);
      RestoreDC(dc, saved);
      // The bevel is added only when the caller asked for the non-client area.
      if ((lParam & PRF_NONCLIENT) != 0) {
        DrawBevel(dc);
      }
      return result;
    }
    default:
      return TWinControl::WndProc(message, wParam, lParam);
  }
}

void TEdit::DrawBevel(HDC windowDc) const {
  RECT frame;
  GetWindowRect(Handle(), &frame);
  // A window DC has its origin at the window's top-left, so the screen rectangle is moved to 0,0.
  OffsetRect(&frame, -frame.left, -frame.top);
  UINT flags = BF_RECT;
  if (bevelKind_ == TBevelKind::bkSoft) {
    flags |= BF_SOFT;
  } else if (bevelKind_ == TBevelKind::bkFlat) {
    flags |= BF_FLAT;
  }
  // The edge is always etched; bkSoft and bkFlat only add a flag, and bkTile adds none.
  DrawEdge(windowDc, &frame, EDGE_ETCHED, flags);
}

// ---- TLabeledEdit ----

TLabeledEdit::TLabeledEdit(TComponent* owner) : TEdit(owner), label_(new TLabel(this)) {
  label_->SetName("SubLabel");
}

void TLabeledEdit::SetParent(TWinControl* parent) {
  TEdit::SetParent(parent);
  // The label joins the edit's parent rather than the edit, so it can sit outside the edit's
  // bounds.
  label_->SetParent(parent);
  PlaceLabel();
}

void TLabeledEdit::DefineProperties(PropertyList& list) {
  TEdit::DefineProperties(list);
  list.AddString(
      "EditLabel.Caption", [this] { return label_->Caption(); },
      [this](const std::string& v) {
        label_->SetCaption(v);
        PlaceLabel();
      });
  // These properties are accepted and dropped; the label is always placed above the edit.
  list.AddIgnored("EditLabel.Width");
  list.AddIgnored("EditLabel.Height");
  list.AddIgnored("LabelPosition");
  list.AddInteger(
      "LabelSpacing", [this] { return labelSpacing_; },
      [this](int64_t v) {
        labelSpacing_ = int(v);
        PlaceLabel();
      });
}

void TLabeledEdit::BoundsChanged() {
  TEdit::BoundsChanged();
  PlaceLabel();
}

void TLabeledEdit::VisibilityChanged() {
  TEdit::VisibilityChanged();
  label_->SetVisible(Visible());
}

void TLabeledEdit::PlaceLabel() {
  // Example: an edit at top 50 with a 13-pixel label and spacing 3 puts the label's top at 34,
  // left-aligned with the edit.
  label_->SetLayoutBounds(
      {Left(), Top() - label_->Height() - labelSpacing_, label_->Width(), label_->Height()});
}

// ---- TMemo ----

TMemo::TMemo(TComponent* owner) : TEdit(owner) {
  bounds_ = {0, 0, 185, 89};
}

std::vector<std::string> TMemo::Lines() const {
  std::vector<std::string> lines;
  std::string text = Text();
  size_t start = 0;
  // A trailing line break yields no empty last line: "a\r\nb\r\n" gives {"a","b"}, and an empty
  // text gives no lines.
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

void TMemo::SetLines(const std::vector<std::string>& lines) {
  // Every line ends with a line break, the last one too.
  std::string text;
  for (const std::string& line : lines) {
    // This pairs with Lines: {"a",""} becomes "a\r\n\r\n", which splits back into {"a",""}.
    text += line + "\r\n";
  }
  SetText(text);
}

void TMemo::DefineProperties(PropertyList& list) {
  TEdit::DefineProperties(list);
  list.AddStrings(
      "Lines.Strings", [this] { return Lines(); },
      [this](const std::vector<std::string>& v) { SetLines(v); });
  list.AddEnum(
      "ScrollBars", kScrollStyleNames, [this] { return int(scrollBars_); },
      [this](int v) { scrollBars_ = TScrollStyle(v); });
  list.AddBool(
      "WordWrap", [this] { return wordWrap_; }, [this](bool v) { wordWrap_ = v; });
}

void TMemo::FillCreateParams(CreateParams& params) {
  TEdit::FillCreateParams(params);
  // The auto-scroll style added by TEdit is removed so a multi-line edit wraps words; it is added
  // back only without word wrap.
  params.style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
  params.style |= ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
  if (!wordWrap_) {
    params.style |= ES_AUTOHSCROLL;
  }
  if (scrollBars_ == TScrollStyle::ssVertical || scrollBars_ == TScrollStyle::ssBoth) {
    params.style |= WS_VSCROLL;
  }
  if (scrollBars_ == TScrollStyle::ssHorizontal || scrollBars_ == TScrollStyle::ssBoth) {
    params.style |= WS_HSCROLL;
  }
}

}  // namespace tessalo
