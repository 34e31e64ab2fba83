#pragma once
// The drive selector: a ComboBoxEx32 listing every drive with its icon, its
// letter and its volume label. It reports the selected drive by its letter
// in lower case.

#include <future>
#include <string>
#include <vector>

#include "framework/control.h"

#include <commctrl.h>

namespace tessalo {

class TDriveComboBox : public TWinControl {
  TESSALO_CLASS(TDriveComboBox, TWinControl)

 public:
  explicit TDriveComboBox(TComponent* owner);

  // The selected drive's letter in lower case; '\0' when no drive is listed.
  char Drive() const { return drive_; }
  // Selects a listed drive (either case); fires OnChange when the selection
  // changes. False when there is no such drive.
  bool SetDrive(char letter);
  // Lists the drives again, keeping the selection where possible.
  void Refresh();
  // The item texts, top to bottom: "c: [label]", or "a:" without a label.
  std::vector<std::string> ItemTexts() const;

  TNotifyEvent OnChange;

 protected:
  void DefineProperties(PropertyList& list) override;
  void FillCreateParams(CreateParams& params) override;
  void InitializeWindow() override;
  void BoundsChanged() override;
  void CommandNotify(WORD code) override;
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Item {
    char letter;
    std::string text;
    int image;
    bool operator==(const Item&) const = default;
  };
  struct Icons {
    HIMAGELIST list = nullptr;
    std::vector<int> images;  // one per drive, in the order they were asked for
  };
  static Icons FetchIcons(const std::vector<char>& letters);
  void ListDrives(bool withIcons);
  bool IconsPending() const;
  void TakeIcons();
  void ShowArrivedIcons();
  void FillWindow();
  // The window's item at index with its icon; the caller adds what else it sets.
  COMBOBOXEXITEMA WindowItem(size_t index) const;
  void SelectInWindow();
  void Change();

  std::vector<Item> items_;
  HIMAGELIST images_ = nullptr;  // the shell's, shared: never destroyed here
  // The first listing's icons, fetched in the background: the shell's first icon
  // request builds its whole image list, a long wait the window's start need not have.
  std::future<Icons> pendingIcons_;
  char drive_ = '\0';
};

}  // namespace tessalo
