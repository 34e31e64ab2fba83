/*
 * Keeps a tab control and its tab sheets in step. A sheet registers itself with its page control
 * when parented to it, and the order of pages_ mirrors the tab items, which are created once the
 * window exists. The active index decides which single sheet is visible; it is set by
 * SetActivePageIndex, by Loaded resolving the stored ActivePage name, or by the user's tab clicks,
 * and only the clicks fire OnChange. Every sheet is laid out to DisplayRect, which is estimated
 * from fixed margins until the window exists.
 */
#include "framework/controls/page_control.h"

#include <commctrl.h>

#include <algorithm>

#include <strings.h>

namespace tessalo {

// ---- TTabSheet ----

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
  // Sheets start hidden; ShowActivePage shows only the selected one.
  visible_ = false;
}

TPageControl* TTabSheet::PageControl() const {
  return dynamic_cast<TPageControl*>(Parent());
}

void TTabSheet::SetParent(TWinControl* parent) {
  // Leaves the old page control before reparenting, while Parent() still returns it, and only then
  // joins the new one.
  if (TPageControl* old = PageControl()) {
    old->RemovePage(this);
  }
  TWinControl::SetParent(parent);
  if (TPageControl* now = PageControl()) {
    now->AddPage(this);
  }
}

void TTabSheet::FillCreateParams(CreateParams& params) {
  TWinControl::FillCreateParams(params);
  params.exStyle |= WS_EX_CONTROLPARENT;
}

void TTabSheet::CaptionChanged() {
  TWinControl::CaptionChanged();
  if (TPageControl* pages = PageControl()) {
    pages->UpdateTabCaption(this);
  }
}

// ---- TPageControl ----

namespace {
// Tabs of one row at the top, before the window exists to tell.
constexpr Rect kDisplayMargins{4, 24, 8, 28};
}  // namespace

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) {
  bounds_ = {0, 0, 289, 193};
  SetTabStop(true);
}

void TPageControl::AddPage(TTabSheet* sheet) {
  pages_.push_back(sheet);
  // Without a window, the tab is created later by InitializeWindow.
  if (HandleAllocated()) {
    UpdateTabCaption(sheet);
  }
  Rect display = DisplayRect();
  sheet->SetLayoutBounds(display);
}

void TPageControl::RemovePage(TTabSheet* sheet) {
  auto found = std::find(pages_.begin(), pages_.end(), sheet);
  if (found == pages_.end()) {
    return;
  }
  // The position is taken before erasing, so the tab item at that same index is deleted.
  int index = static_cast<int>(found - pages_.begin());
  pages_.erase(found);
  if (HandleAllocated()) {
    SendMessageA(Handle(), TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
  }
  // An index past the end after removal clears the selection.
  if (activeIndex_ >= PageCount()) {
    activeIndex_ = -1;
  }
}

void TPageControl::Loaded() {
  TWinControl::Loaded();
  // Pages take their size before their children take their anchors.
  Rect display = DisplayRect();
  for (TTabSheet* page : pages_) {
    page->SetLayoutBounds(display);
  }
  // Names are matched case-insensitively and the last match wins. With no match the first page is
  // chosen, which replaces any ActivePageIndex read during loading.
  int index = 0;
  for (size_t i = 0; i < pages_.size(); ++i) {
    if (strcasecmp(pages_[i]->Name().c_str(), activePageName_.c_str()) == 0) {
      index = static_cast<int>(i);
    }
  }
  SetActivePageIndex(pages_.empty() ? -1 : index);
}

TTabSheet* TPageControl::ActivePage() const {
  return activeIndex_ >= 0 ? pages_[static_cast<size_t>(activeIndex_)] : nullptr;
}

void TPageControl::SetActivePageIndex(int index) {
  // Out-of-range indexes become -1, so every sheet is hidden. OnChange is not fired from here.
  if (index < 0 || index >= PageCount()) {
    index = -1;
  }
  activeIndex_ = index;
  if (HandleAllocated()) {
    SendMessageA(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
  ShowActivePage();
}

void TPageControl::ShowActivePage() {
  for (int i = 0; i < PageCount(); ++i) {
    pages_[static_cast<size_t>(i)]->SetVisible(i == activeIndex_);
  }
}

Rect TPageControl::DisplayRect() const {
  if (!HandleAllocated()) {
    // Without a window, the margins give the page offset and the total width and height to
    // subtract. A 289x193 control gives a page at (4, 24) of size 281x165.
    return {kDisplayMargins.left, kDisplayMargins.top, std::max(Width() - kDisplayMargins.width, 0),
            std::max(Height() - kDisplayMargins.height, 0)};
  }
  RECT r;
  GetClientRect(Handle(), &r);
  // With FALSE, TCM_ADJUSTRECT turns the client rectangle into the display area below the tabs.
  SendMessageA(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  return {r.left, r.top, std::max<int>(r.right - r.left, 0), std::max<int>(r.bottom - r.top, 0)};
}

void TPageControl::Realign() {
  Rect display = DisplayRect();
  for (TTabSheet* page : pages_) {
    page->SetLayoutBounds(display);
  }
}

void TPageControl::UpdateTabCaption(TTabSheet* page) {
  if (!HandleAllocated()) {
    return;
  }
  auto found = std::find(pages_.begin(), pages_.end(), page);
  if (found == pages_.end()) {
    return;
  }
  int index = static_cast<int>(found - pages_.begin());
  std::string caption = page->Caption();
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = caption.data();
  int count = static_cast<int>(SendMessageA(Handle(), TCM_GETITEMCOUNT, 0, 0));
  // Tabs follow page order, so a page with no tab yet has an index equal to the count and is
  // inserted; pages that already have a tab are renamed.
  UINT message = index < count ? TCM_SETITEMA : TCM_INSERTITEMA;
  SendMessageA(Handle(), message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

void TPageControl::DefineProperties(PropertyList& list) {
  TWinControl::DefineProperties(list);
  list.AddReference(
      "ActivePage", [this] { return ActivePage() ? ActivePage()->Name() : ""; },
      [this](const std::string& v) { activePageName_ = v; });
  list.AddInteger(
      "ActivePageIndex", [this] { return activeIndex_; },
      [this](int64_t v) { SetActivePageIndex(int(v)); });
  list.AddBool(
      "HotTrack", [this] { return hotTrack_; }, [this](bool v) { hotTrack_ = v; });
  list.AddEvent("OnChange", [this](TNotifyEvent e) { OnChange = std::move(e); });
}

void TPageControl::FillCreateParams(CreateParams& params) {
  TWinControl::FillCreateParams(params);
  params.windowClass = WC_TABCONTROLA;
  params.style |= hotTrack_ ? TCS_HOTTRACK : 0;
  params.exStyle |= WS_EX_CONTROLPARENT;
}

void TPageControl::InitializeWindow() {
  for (TTabSheet* page : pages_) {
    UpdateTabCaption(page);
  }
  // The tabs now exist, so the selection kept while there was no window can be shown.
  SendMessageA(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(activeIndex_), 0);
}

LRESULT TPageControl::NotifyMessage(NMHDR* header) {
  if (header->code == TCN_SELCHANGE) {
    // Only user-driven selection changes arrive here, so OnChange fires for those and not for
    // SetActivePageIndex.
    activeIndex_ = static_cast<int>(SendMessageA(Handle(), TCM_GETCURSEL, 0, 0));
    ShowActivePage();
    if (OnChange) {
      OnChange(this);
    }
  }
  return 0;
}

}  // namespace tessalo
