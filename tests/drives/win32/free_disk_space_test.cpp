// The disk-space panel of the real main window, with the test drives mapped.

#include <gtest/gtest.h>

#include "drives/disk_space_rows.h"
#include "drives/win32/free_disk_space.h"
#include "main_form_fixture.h"
#include "test_drives.h"

namespace tessalo::testing {
namespace {

struct Figures {
  char letter;
  int64_t total;
  int64_t free;
};

// The drives from C to Z whose size can be read, as the platform reports them.
std::vector<Figures> PresentDrives() {
  std::vector<Figures> drives;
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    ULARGE_INTEGER available{}, total{};
    std::string root = std::string(1, letter) + ":\\";
    if (GetDiskFreeSpaceExA(root.c_str(), &available, &total, nullptr)) {
      drives.push_back(
          {letter, static_cast<int64_t>(total.QuadPart), static_cast<int64_t>(available.QuadPart)});
    }
  }
  return drives;
}

class FreeDiskSpaceTest : public MainFormTest {
 protected:
  // Taken just before the panel is built, as it takes them.
  void SetUp() override {
    // Taken before MainFormTest::SetUp, which builds the form and its panel, so both read the
    // drives at the same moment.
    drives_ = PresentDrives();
    MainFormTest::SetUp();
  }
  TFreeDiskSpace& Panel() { return *form_->FreeDiskSpace; }
  void ShowPanel() {
    // Index 3 is the disk-space page; pumping messages lets it show and lay out before any
    // position is read.
    form_->pagCrtl->SetActivePageIndex(3);
    PumpMessages();
  }
  // Where a child window is, in the panel's client area.
  POINT PlaceOf(TWinControl* child) {
    RECT r;
    GetWindowRect(child->Handle(), &r);
    POINT p{r.left, r.top};
    ScreenToClient(Panel().Handle(), &p);
    return p;
  }
  std::vector<Figures> drives_;
};

TEST_F(FreeDiskSpaceTest, OneRowPerPresentDriveWithItsFreeShareAndHint) {
  const std::vector<Figures>& drives = drives_;
  const auto& rows = Panel().Rows();
  ASSERT_EQ(rows.size(), drives.size());
  EXPECT_EQ(Panel().Title()->Caption(), "Free disk space:");
  EXPECT_TRUE(Panel().Title()->Font().style & fsBold);
  EXPECT_EQ(Panel().Title()->Left(), 1);
  EXPECT_EQ(Panel().Title()->Top(), 2);
  bool panelDriveSeen = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Figures& drive = drives[i];
    std::string caption = std::string(1, drive.letter) + ":";
    SCOPED_TRACE(caption);
    // Rows start at 30 and are 24 pixels apart: with three drives the tops are 30, 54 and 78.
    int top = 30 + 24 * static_cast<int>(i);
    EXPECT_EQ(rows[i].label->Caption(), caption);
    EXPECT_EQ(rows[i].label->Left(), 4);
    EXPECT_EQ(rows[i].label->Top(), top);
    EXPECT_EQ(rows[i].bar->Left(), 20);
    EXPECT_EQ(rows[i].bar->Top(), top);
    EXPECT_EQ(rows[i].bar->Height(), 14);
    EXPECT_EQ(rows[i].bar->Min(), 0);
    EXPECT_EQ(rows[i].bar->Max(), 100);
    EXPECT_EQ(rows[i].bar->Anchors(), akLeft | akTop | akRight);
    // The native control's position must match the wrapper's value.
    EXPECT_EQ(SendMessageA(rows[i].bar->Handle(), PBM_GETPOS, 0, 0), rows[i].bar->Position());
    EXPECT_TRUE(rows[i].bar->ShowHint());
    // Only the test drives hold still; the host's disks change under other programs.
    if (IsTestDrive(drive.letter)) {
      EXPECT_EQ(rows[i].bar->Position(), FreePercent(drive.free, drive.total));
      EXPECT_EQ(rows[i].bar->Hint(), DiskSpaceHint(caption, drive.free, drive.total, '.'));
    } else {
      // A host drive's free space can change, so only the prefix of its hint is checked.
      EXPECT_EQ(rows[i].bar->Hint().rfind("[Drive " + caption + "]   ", 0), 0u);
    }
    if (drive.letter == 'P') {
      panelDriveSeen = true;
      EXPECT_EQ(rows[i].bar->Position(), 75) << "74.9996 % rounds to 75";
      EXPECT_EQ(rows[i].bar->Hint(), "[Drive P:]   0.74GB of 1GB free.");
    }
    EXPECT_NE(drive.letter, 'N') << "a drive that is not ready gets no row";
  }
  EXPECT_TRUE(panelDriveSeen);
  // With three rows, NextTop is 20 + 72 = 92.
  EXPECT_EQ(Panel().NextTop(), 20 + 24 * static_cast<int>(rows.size()));
}

TEST_F(FreeDiskSpaceTest, BarsStretchWithTheWindowAndLabelsStayLeft) {
  ShowPanel();
  ASSERT_FALSE(Panel().Rows().empty());
  TProgressBar* bar = Panel().Rows()[0].bar;
  TLabel* label = Panel().Rows()[0].label;
  int width = bar->Width();
  RECT client;
  GetClientRect(Panel().Handle(), &client);
  // The bar keeps a right margin of 300 - 4 - 290 = 6 pixels.
  EXPECT_EQ(client.right - bar->BoundsRect().Right(), 300 - 4 - 290)
      << "the bar keeps the margin it had in the 300-pixel panel";

  form_->SetWidth(form_->Width() + 100);
  PumpMessages();
  EXPECT_EQ(bar->Width(), width + 100);
  EXPECT_EQ(PlaceOf(label).x, 4);
  EXPECT_EQ(PlaceOf(bar).x, 20);
  // After growing by 100 and shrinking by 150, the bar ends 50 pixels narrower than at the start,
  // while the label stays at x = 4.
  form_->SetWidth(form_->Width() - 150);
  PumpMessages();
  EXPECT_EQ(bar->Width(), width - 50);
  EXPECT_EQ(PlaceOf(label).x, 4);
}

TEST_F(FreeDiskSpaceTest, RowsBelowThePanelScrollIntoView) {
  ShowPanel();
  ASSERT_GE(Panel().Rows().size(), 2u);
  // Freeing the bottom anchor lets the panel be made 60 pixels high, shorter than its rows.
  Panel().SetAnchors(akLeft | akTop);
  Panel().SetHeight(60);
  PumpMessages();
  SCROLLINFO info{sizeof info, SIF_ALL};
  ASSERT_TRUE(GetScrollInfo(Panel().Handle(), SB_VERT, &info));
  // The scroll range runs from 0 to nMax, so nMax + 1 must equal NextTop.
  EXPECT_EQ(info.nMax + 1, Panel().NextTop()) << "the range reaches below the last row";

  TLabel* second = Panel().Rows()[1].label;
  EXPECT_EQ(PlaceOf(second).y, 54);
  // One line down scrolls by 16 pixels, so the second row moves from 54 to 38 on screen while its
  // Top stays at 54.
  SendMessageA(Panel().Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(Panel().VertScrollPosition(), 16);
  EXPECT_EQ(PlaceOf(second).y, 54 - 16);
  EXPECT_EQ(second->Top(), 54) << "the row keeps its place in the content";
  Panel().SetWidth(Panel().Width() + 20);
  PumpMessages();
  EXPECT_EQ(PlaceOf(second).y, 54 - 16) << "a resize keeps the scrolled position";
  SendMessageA(Panel().Handle(), WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(PlaceOf(second).y, 54);
}

}  // namespace
}  // namespace tessalo::testing
