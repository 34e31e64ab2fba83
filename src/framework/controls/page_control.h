#pragma once
// Tabs with one page each: a SysTabControl32 window holding TTabSheet windows,
// of which only the active one is shown.

#include <string>
#include <vector>

#include "framework/control.h"

namespace tessalo {

class TPageControl;

class TTabSheet : public TWinControl {
  TESSALO_CLASS(TTabSheet, TWinControl)

 public:
  explicit TTabSheet(TComponent* owner);
  TPageControl* PageControl() const;
  void SetParent(TWinControl* parent) override;

 protected:
  void FillCreateParams(CreateParams& params) override;
  void CaptionChanged() override;
};

class TPageControl : public TWinControl {
  TESSALO_CLASS(TPageControl, TWinControl)

 public:
  explicit TPageControl(TComponent* owner);
  void Loaded() override;

  int PageCount() const { return static_cast<int>(pages_.size()); }
  TTabSheet* Page(int index) const { return pages_.at(static_cast<size_t>(index)); }
  // -1 when no page is selected.
  int ActivePageIndex() const { return activeIndex_; }
  // An index outside the pages leaves no page selected.
  void SetActivePageIndex(int index);
  TTabSheet* ActivePage() const;
  void Realign() override;
  void UpdateTabCaption(TTabSheet* page);
  // The pages' area inside the tabs, in client coordinates.
  Rect DisplayRect() const;

  TNotifyEvent OnChange;

 protected:
  void DefineProperties(PropertyList& list) override;
  void FillCreateParams(CreateParams& params) override;
  void InitializeWindow() override;
  LRESULT NotifyMessage(NMHDR* header) override;

 private:
  void ShowActivePage();
  std::vector<TTabSheet*> pages_;
  int activeIndex_ = -1;
  std::string activePageName_;
  bool hotTrack_ = false;

  friend class TTabSheet;
  void AddPage(TTabSheet* sheet);
  void RemovePage(TTabSheet* sheet);
};

}  // namespace tessalo
