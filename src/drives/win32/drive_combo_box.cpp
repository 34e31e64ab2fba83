/*
 * A drive selector built on a ComboBoxEx32 window. It lists the drives from GetLogicalDrives with
 * their volume labels and keeps the selection as a lower-case letter in drive_. The first
 * listing's icons come from a background task started in the constructor; FillWindow takes them if
 * they are ready, and otherwise starts a timer whose WndProc handler installs them once they
 * arrive. Later listings fetch icons on the calling thread. The window is created taller by
 * kDropDownHeight, while bounds_ keeps the visible height.
 */
#include "drives/win32/drive_combo_box.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <system_error>

#include "drives/drive_paths.h"
#include "drives/win32/critical_errors_suppressed.h"
#include "drives/win32/drive_services.h"

namespace tessalo {

namespace {

// The window's height includes the drop-down list.
constexpr int kDropDownHeight = 160;

// While the first listing's icons are still being fetched, the window looks for them
// this often; it shows the drives without icons until then.
constexpr UINT_PTR kIconTimerId = 0x4449;
constexpr UINT kIconTimerMs = 25;

char Lower(char letter) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
}

char CurrentDrive() {
  char folder[MAX_PATH] = {};
  DWORD length = GetCurrentDirectoryA(MAX_PATH, folder);
  // A path without a drive colon, such as a UNC path, gives '\0'.
  return length >= 2 && folder[1] == ':' ? Lower(folder[0]) : '\0';
}

// The shell's small icon of the drive, as an index into the system image list.
int DriveIcon(const std::string& root, HIMAGELIST* list) {
  SHFILEINFOA info{};
  auto result =
      SHGetFileInfoA(root.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  // On failure the shell's image list is left as it was and the item shows no icon.
  if (result == 0) {
    return I_IMAGENONE;
  }
  *list = reinterpret_cast<HIMAGELIST>(result);
  return info.iIcon;
}

}  // namespace

TDriveComboBox::TDriveComboBox(TComponent* owner) : TWinControl(owner) {
  bounds_ = {0, 0, 145, 22};
  SetTabStop(true);
  // No icons here, so the shell is not asked on this thread. The letters below are collected in
  // item order, so the fetched images match items_ index by index.
  ListDrives(false);
  std::vector<char> letters;
  for (const Item& item : items_) {
    letters.push_back(item.letter);
  }
  try {
    // std::async throws system_error when it cannot start a thread.
    pendingIcons_ = std::async(std::launch::async, FetchIcons, letters);
  } catch (const std::system_error&) {
    // No thread to spare: the icons are fetched here and now.
    std::promise<Icons> ready;
    ready.set_value(FetchIcons(letters));
    pendingIcons_ = ready.get_future();
  }
  drive_ = CurrentDrive();
  if (std::none_of(items_.begin(), items_.end(),
                   [&](const Item& i) { return i.letter == drive_; })) {
    // Falls back to the first listed drive when the current one is not listed, and to '\0' when no
    // drive is listed.
    drive_ = items_.empty() ? '\0' : items_.front().letter;
  }
}

TDriveComboBox::Icons TDriveComboBox::FetchIcons(const std::vector<char>& letters) {
  // The shell asks for COM on every thread that calls it. The error mode is this
  // thread's own: the process-wide one is the window thread's to switch.
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  DWORD previousMode = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previousMode);
  Icons icons;
  for (char letter : letters) {
    icons.images.push_back(DriveIcon(DriveRoot(letter), &icons.list));
  }
  SetThreadErrorMode(previousMode, nullptr);
  // CoUninitialize must be paired only with a successful initialization, S_FALSE included.
  if (SUCCEEDED(com)) {
    CoUninitialize();
  }
  return icons;
}

bool TDriveComboBox::IconsPending() const {
  // After get() the future is no longer valid, so this reports false from then on.
  return pendingIcons_.valid() &&
         pendingIcons_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void TDriveComboBox::TakeIcons() {
  if (!pendingIcons_.valid()) {
    return;
  }
  // get() blocks until the fetch is done and consumes the future, so the icons are taken only
  // once. Refresh calls this before relisting, so the indices still pair with the first listing.
  Icons icons = pendingIcons_.get();
  if (icons.list != nullptr) {
    images_ = icons.list;
  }
  for (size_t i = 0; i < items_.size() && i < icons.images.size(); ++i) {
    items_[i].image = icons.images[i];
  }
}

void TDriveComboBox::ListDrives(bool withIcons) {
  items_.clear();
  DWORD drives = GetLogicalDrives();
  for (int number = 1; number <= 26; ++number) {
    // Bit n-1 of the mask marks drive number n, with A in bit 0.
    if ((drives & (1u << (number - 1))) == 0) {
      continue;
    }
    char letter = Lower(DriveLetterOf(number));
    std::string root = DriveRoot(letter);
    Item item{letter, std::string(1, letter) + ":", I_IMAGENONE};
    TCriticalErrorsSuppressed quiet;
    // Reading a removable medium's label would spin up the drive for nothing.
    if (GetDriveTypeA(root.c_str()) != DRIVE_REMOVABLE) {
      std::string label = VolumeLabelOf(letter);
      // VolumeLabelOf returns just the brackets when there is no label, so the text stays "c:".
      if (label != "[]") {
        item.text += " " + label;
      }
    }
    if (withIcons) {
      item.image = DriveIcon(root, &images_);
    }
    items_.push_back(item);
  }
}

std::vector<std::string> TDriveComboBox::ItemTexts() const {
  std::vector<std::string> texts;
  for (const Item& item : items_) {
    texts.push_back(item.text);
  }
  return texts;
}

bool TDriveComboBox::SetDrive(char letter) {
  char wanted = Lower(letter);
  auto listed = [&] {
    return std::any_of(items_.begin(), items_.end(),
                       [&](const Item& i) { return i.letter == wanted; });
  };
  // A drive added since the last listing is found after one refresh.
  if (!listed()) {
    Refresh();
    if (!listed()) {
      return false;
    }
  }
  // Reselecting the current drive fires no OnChange.
  if (wanted == drive_) {
    return true;
  }
  drive_ = wanted;
  SelectInWindow();
  Change();
  return true;
}

void TDriveComboBox::Refresh() {
  TakeIcons();
  std::vector<Item> before = items_;
  ListDrives(true);
  // Item equality compares letter, text and image, so the window is refilled only when something
  // shown would change.
  if (items_ != before) {
    FillWindow();
  }
}

void TDriveComboBox::FillWindow() {
  if (!HandleAllocated()) {
    return;
  }
  // The window's start does not wait for the shell: the icons follow when they are in.
  if (IconsPending()) {
    SetTimer(Handle(), kIconTimerId, kIconTimerMs, nullptr);
  } else {
    TakeIcons();
  }
  // The image list is set before the items are inserted, so their image indices resolve against
  // it.
  SendMessageA(Handle(), CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_));
  SendMessageA(Handle(), CB_RESETCONTENT, 0, 0);
  for (size_t i = 0; i < items_.size(); ++i) {
    COMBOBOXEXITEMA item = WindowItem(i);
    item.mask |= CBEIF_TEXT;
    item.pszText = items_[i].text.data();
    SendMessageA(Handle(), CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  SelectInWindow();
}

COMBOBOXEXITEMA TDriveComboBox::WindowItem(size_t index) const {
  COMBOBOXEXITEMA item{};
  item.mask = CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
  item.iItem = static_cast<INT_PTR>(index);
  item.iImage = items_[index].image;
  item.iSelectedImage = items_[index].image;
  return item;
}

void TDriveComboBox::ShowArrivedIcons() {
  // Stops the timer so the icons are installed only once.
  KillTimer(Handle(), kIconTimerId);
  TakeIcons();
  SendMessageA(Handle(), CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_));
  for (size_t i = 0; i < items_.size(); ++i) {
    COMBOBOXEXITEMA item = WindowItem(i);
    SendMessageA(Handle(), CBEM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  // Only the images changed, so the texts stay as they are and the control is just repainted.
  InvalidateRect(Handle(), nullptr, TRUE);
}

LRESULT TDriveComboBox::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kIconTimerId) {
    // The timer keeps firing until the background fetch has finished.
    if (!IconsPending()) {
      ShowArrivedIcons();
    }
    return 0;
  }
  return TWinControl::WndProc(message, wParam, lParam);
}

void TDriveComboBox::SelectInWindow() {
  if (!HandleAllocated()) {
    return;
  }
  auto found =
      std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.letter == drive_; });
  // An index of -1 clears the selection in the window.
  WPARAM index =
      found == items_.end() ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(found - items_.begin());
  SendMessageA(Handle(), CB_SETCURSEL, index, 0);
}

void TDriveComboBox::Change() {
  // OnChange is not fired while the component is loading.
  if (OnChange && !IsLoading()) {
    OnChange(this);
  }
}

void TDriveComboBox::DefineProperties(PropertyList& list) {
  TWinControl::DefineProperties(list);
  list.AddEvent("OnChange", [this](TNotifyEvent e) { OnChange = std::move(e); });
}

void TDriveComboBox::FillCreateParams(CreateParams& params) {
  TWinControl::FillCreateParams(params);
  params.windowClass = WC_COMBOBOXEXA;
  params.style |= CBS_DROPDOWNLIST | WS_VSCROLL;
  // The list's height is taken from the height the window is created with.
  bounds_.height += kDropDownHeight;
}

void TDriveComboBox::InitializeWindow() {
  bounds_.height -= kDropDownHeight;
  BoundsChanged();
  FillWindow();
}

void TDriveComboBox::BoundsChanged() {
  if (HandleAllocated()) {
    // bounds_ holds only the visible height, so the drop-down part is added back on every move.
    MoveWindow(Handle(), bounds_.left, bounds_.top, bounds_.width, bounds_.height + kDropDownHeight,
               TRUE);
  }
}

void TDriveComboBox::CommandNotify(WORD code) {
  if (code == CBN_DROPDOWN) {
    // Each drop-down relists the drives, so drives that were added or removed show up.
    Refresh();
  } else if (code == CBN_SELCHANGE) {
    LRESULT index = SendMessageA(Handle(), CB_GETCURSEL, 0, 0);
    // A no-selection result of -1, or an index past the list, is ignored. OnChange fires only for
    // a different letter.
    if (index >= 0 && static_cast<size_t>(index) < items_.size() &&
        items_[static_cast<size_t>(index)].letter != drive_) {
      drive_ = items_[static_cast<size_t>(index)].letter;
      Change();
    }
  }
}

}  // namespace tessalo
