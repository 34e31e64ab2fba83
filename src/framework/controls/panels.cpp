/*
 * Paints the panel's bevels and centred caption itself. Wraps a BUTTON group box that paints its
 * background in the control's colour and accepts mouse hits.
 */
#include "framework/controls/panels.h"

#include "framework/application.h"

namespace tessalo {

namespace {
// Listed in the same order as TBevelCut, because the enum properties convert by index.
const EnumNames kBevelNames = {"bvNone", "bvLowered", "bvRaised", "bvSpace"};

// bvNone and bvSpace both map to 0, which Paint treats as no edge.
UINT EdgeOf(TBevelCut cut, bool outer) {
  switch (cut) {
    case TBevelCut::bvLowered:
      return outer ? BDR_SUNKENOUTER : BDR_SUNKENINNER;
    case TBevelCut::bvRaised:
      return outer ? BDR_RAISEDOUTER : BDR_RAISEDINNER;
    default:
      return 0;
  }
}
}  // namespace

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
  bounds_ = {0, 0, 185, 41};
}

void TPanel::DefineProperties(PropertyList& list) {
  TWinControl::DefineProperties(list);
  list.AddEnum(
      "BevelOuter", kBevelNames, [this] { return int(bevelOuter_); },
      [this](int v) { bevelOuter_ = TBevelCut(v); });
  list.AddEnum(
      "BevelInner", kBevelNames, [this] { return int(bevelInner_); },
      [this](int v) { bevelInner_ = TBevelCut(v); });
  list.AddIgnored("ParentBackground");
}

void TPanel::FillCreateParams(CreateParams& params) {
  TWinControl::FillCreateParams(params);
  // WS_EX_CONTROLPARENT lets dialog keyboard navigation move into the panel's children.
  params.exStyle |= WS_EX_CONTROLPARENT;
}

void TPanel::Paint(HDC dc, const RECT& client) {
  TWinControl::Paint(dc, client);
  RECT r = client;
  UINT outer = EdgeOf(bevelOuter_, true);
  if (outer != 0) {
    // BF_ADJUST shrinks r past the drawn edge, so the inner bevel lands inside the outer one and
    // the caption is centred in the remaining area.
    DrawEdge(dc, &r, outer, BF_RECT | BF_ADJUST);
  }
  UINT inner = EdgeOf(bevelInner_, false);
  if (inner != 0) {
    DrawEdge(dc, &r, inner, BF_RECT | BF_ADJUST);
  }
  if (!caption_.empty()) {
    ScopedSelectObject font(dc, Screen().Graphics().Font(Font()));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRgb(Font().color));
    DrawTextA(dc, caption_.c_str(), static_cast<int>(caption_.size()), &r,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner) {
  bounds_ = {0, 0, 185, 105};
}

void TGroupBox::FillCreateParams(CreateParams& params) {
  TWinControl::FillCreateParams(params);
  params.windowClass = "BUTTON";
  params.style |= BS_GROUPBOX;
  params.exStyle |= WS_EX_CONTROLPARENT;
}

LRESULT TGroupBox::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(Handle(), &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, Screen().Graphics().Brush(Color()));
      // Returning nonzero tells Windows the background has been erased, so it does not erase it
      // again.
      return 1;
    }
    case WM_NCHITTEST:
      // A group box is transparent to the mouse by default; its hint needs it.
      return HTCLIENT;
    default:
      return TWinControl::WndProc(message, wParam, lParam);
  }
}

}  // namespace tessalo
