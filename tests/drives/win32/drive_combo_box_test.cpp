// The drive selectors of the real main window, with the test drives mapped.

#include <gtest/gtest.h>

#include <algorithm>

#include "drives/win32/drive_combo_box.h"
#include "framework/form.h"
#include "main_form_fixture.h"
#include "test_drives.h"

namespace tessalo::testing {
namespace {

// The icon of the window's item, or I_IMAGENONE.
int ItemImage(HWND combo, int index) {
  COMBOBOXEXITEMA item{};
  item.mask = CBEIF_IMAGE;
  item.iItem = index;
  SendMessageA(combo, CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  return item.iImage;
}

// The icons are fetched in the background and reach the window through its own
// messages: pumps until the first item has one, for at most ten seconds.
void WaitForIcons(HWND combo) {
  for (int i = 0; i < 1000 && ItemImage(combo, 0) < 0; ++i) {
    PumpMessages();
    Sleep(10);
  }
}

class DriveComboBoxTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    combo_ = form_->drvWipe;
    combo_->OnChange = [this](TObject*) { changes_.push_back(combo_->Drive()); };
  }
  int IndexOf(char letter) {
    std::vector<std::string> texts = combo_->ItemTexts();
    auto found = std::find_if(texts.begin(), texts.end(),
                              [&](const std::string& t) { return t[0] == letter; });
    return found == texts.end() ? -1 : static_cast<int>(found - texts.begin());
  }
  std::string WindowItemText(int index) {
    char text[128] = {};
    COMBOBOXEXITEMA item{};
    item.mask = CBEIF_TEXT;
    item.iItem = index;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(combo_->Handle(), CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return text;
  }
  TDriveComboBox* combo_ = nullptr;
  std::vector<char> changes_;
};

TEST_F(DriveComboBoxTest, ListsEveryDriveWithIconLetterAndLabel) {
  DWORD drives = GetLogicalDrives();
  std::vector<std::string> texts = combo_->ItemTexts();
  ASSERT_EQ(texts.size(), static_cast<size_t>(__builtin_popcount(drives)));
  ASSERT_EQ(SendMessageA(combo_->Handle(), CB_GETCOUNT, 0, 0), static_cast<LRESULT>(texts.size()));
  WaitForIcons(combo_->Handle());
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(WindowItemText(static_cast<int>(i)), texts[i]);
    EXPECT_GE(ItemImage(combo_->Handle(), static_cast<int>(i)), 0) << texts[i] << " has no icon";
  }
  RECT list{};
  SendMessageA(combo_->Handle(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
  EXPECT_GE(list.bottom - list.top, 100) << "the drop-down list has room for the drives";
  EXPECT_EQ(combo_->Height(), 22);
  ASSERT_GE(IndexOf('k'), 0);
  EXPECT_EQ(texts[IndexOf('k')], "k: [tessalo test]");
  EXPECT_EQ(texts[IndexOf('n')], "n:");
  EXPECT_EQ(texts[IndexOf('r')], "r:");
  EXPECT_LT(IndexOf('r'), IndexOf('z')) << "in the order of the letters";
}

TEST_F(DriveComboBoxTest, StartsOnTheCurrentDriveAndReportsLowerCase) {
  char folder[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, folder);
  EXPECT_EQ(combo_->Drive(), static_cast<char>(tolower(folder[0])));
  EXPECT_EQ(SendMessageA(combo_->Handle(), CB_GETCURSEL, 0, 0), IndexOf(combo_->Drive()));

  EXPECT_TRUE(combo_->SetDrive('K'));
  EXPECT_EQ(combo_->Drive(), 'k');
  EXPECT_EQ(SendMessageA(combo_->Handle(), CB_GETCURSEL, 0, 0), IndexOf('k'));
  EXPECT_TRUE(combo_->SetDrive('k'));
  EXPECT_EQ(changes_, std::vector<char>{'k'}) << "choosing the same drive again is no change";

  char absent = 0;
  for (char letter = 'a'; letter <= 'z' && absent == 0; ++letter) {
    if (IndexOf(letter) < 0) {
      absent = letter;
    }
  }
  ASSERT_NE(absent, 0);
  EXPECT_FALSE(combo_->SetDrive(absent));
  EXPECT_EQ(combo_->Drive(), 'k');
}

TEST_F(DriveComboBoxTest, AUsersChoiceFiresTheChangeEventAndTheFreeSpaceLabel) {
  ASSERT_TRUE(combo_->SetDrive('k'));
  changes_.clear();
  // The arrow key in the list, as a user would press it.
  HWND list = FindWindowExA(combo_->Handle(), nullptr, "ComboBox", nullptr);
  ASSERT_NE(list, nullptr);
  SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
  PumpMessages();
  std::string next = combo_->ItemTexts()[IndexOf('k') + 1];
  EXPECT_EQ(combo_->Drive(), next[0]);
  EXPECT_EQ(changes_, std::vector<char>{next[0]});

  // The form's own handler fills the label.
  form_->drvWipe->OnChange = [this](TObject* sender) { form_->drvWipeChange(sender); };
  ASSERT_TRUE(combo_->SetDrive(kPanelDrive));
  EXPECT_EQ(form_->lblFreeSpace3->Caption(), "0.74GB free");
  ASSERT_TRUE(combo_->SetDrive(kNotReadyDrive));
  EXPECT_EQ(form_->lblFreeSpace3->Caption(), "0GB free");
}

// A selector gets its icons in the background: its window lists the drives at once and
// shows their icons when they are in. Whatever order it is made, given a window or
// dropped in, it ends with every icon and leaves the process's error mode (which asking
// an empty drive switches) as it found it.
TEST(DriveComboBoxOnItsOwn, EndsWithIconsAndLeavesTheErrorModeAsItWas) {
  const UINT before = GetErrorMode();
  {
    TDriveComboBox dropped(nullptr);  // never gets a window
    TDriveComboBox refreshed(nullptr);
    refreshed.Refresh();
    EXPECT_EQ(refreshed.ItemTexts(), dropped.ItemTexts());
  }
  TForm host(nullptr);
  auto* shown = new TDriveComboBox(&host);  // the form owns it
  shown->SetParent(&host);
  host.CreateHandle();
  ASSERT_TRUE(shown->HandleAllocated());
  LRESULT count = SendMessageA(shown->Handle(), CB_GETCOUNT, 0, 0);
  ASSERT_EQ(count, static_cast<LRESULT>(shown->ItemTexts().size()));
  WaitForIcons(shown->Handle());
  for (int i = 0; i < count; ++i) {
    EXPECT_GE(ItemImage(shown->Handle(), i), 0) << shown->ItemTexts()[i] << " has no icon";
  }
  EXPECT_EQ(GetErrorMode(), before);
}

}  // namespace
}  // namespace tessalo::testing
