// The real main window, skinned by the program's own manager: its controls show the
// skin's pictures where the platform would draw its own.

#include <gtest/gtest.h>

#include "drives/win32/drive_combo_box.h"
#include "main_form_fixture.h"
#include "skin/data/win32/skin_data.h"
#include "skin/frame/win32/skin_messages.h"
#include "skin/primitives/win32/skin_colours.h"

namespace tessalo::testing {
namespace {

class SkinnedControlsTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    skin_ = form_->Find<skin::TSkinData>("SkinData");
    ASSERT_NE(skin_, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return IsSkinned(form_->Handle()); })) << "not skinned";
  }

  static bool IsSkinned(HWND window) {
    return SendMessageW(window, skin::kMsgIsSkinned, 0, 0) == 1;
  }
  // The manager skins on a timer after activation.
  template <typename Condition>
  static bool PumpUntil(Condition done) {
    for (int i = 0; i < 200 && !done(); ++i) {
      PumpMessages();
      Sleep(10);
    }
    return done();
  }
  const skin::TSkinModel& Model() const { return skin_->Skin(); }

  skin::TSkinData* skin_ = nullptr;
};

// The middle of frame index (1-based) of a strip of count pictures side by side.
uint32_t MiddleOf(const skin::TPixelImage& image, int count, int index) {
  int width = image.Width() / count;
  return image.Pixel((index - 1) * width + width / 2, image.Height() / 2);
}

struct TBarSample {
  uint32_t track = 0;  // a track pixel away from the thumb and the arrows
  int thumbTop = 0;
};

// Reads the memo's vertical bar from the screen, in window coordinates.
TBarSample SampleVerticalBar(HWND memo) {
  SCROLLBARINFO info{};
  info.cbSize = sizeof info;
  EXPECT_TRUE(GetScrollBarInfo(memo, OBJID_VSCROLL, &info));
  RECT window;
  GetWindowRect(memo, &window);
  int length = info.rcScrollBar.bottom - info.rcScrollBar.top;
  // The longer free stretch of the track, above or below the thumb.
  int above = info.xyThumbTop - info.dxyLineButton;
  int below = length - info.dxyLineButton - info.xyThumbBottom;
  int y = above >= below ? (info.dxyLineButton + info.xyThumbTop) / 2
                         : (info.xyThumbBottom + length - info.dxyLineButton) / 2;
  if (info.xyThumbBottom <= info.xyThumbTop) {
    y = length / 2;
  }
  HDC dc = GetWindowDC(memo);
  uint32_t pixel = GetPixel(dc, (info.rcScrollBar.left + info.rcScrollBar.right) / 2 - window.left,
                            info.rcScrollBar.top + y - window.top);
  ReleaseDC(memo, dc);
  return {pixel, info.xyThumbTop};
}

// The memo's edge is drawn across its bars' places: every redraw of the edge (enabling,
// focus, size) is followed by the bars, and the bars follow the platform's own drawing.
TEST_F(SkinnedControlsTest, MemoScrollBarIsTheSkinsAndShowsItsDisabledState) {
  HWND memo = form_->mmoFillText->Handle();
  ASSERT_TRUE(IsSkinned(memo)) << "the memo has no painter";
  const skin::TDataSkinObject& track = *Model().vertScroll;
  uint32_t normal = MiddleOf(track.bitmap, 4, 1);
  uint32_t disabled = MiddleOf(track.bitmap, 4, 3);
  ASSERT_NE(normal, disabled) << "the skin's track states cannot be told apart";

  ASSERT_FALSE(IsWindowEnabled(memo));
  EXPECT_EQ(SampleVerticalBar(memo).track, disabled) << "the disabled memo's bar";

  Click(form_->radFillWithThis);
  ASSERT_TRUE(IsWindowEnabled(memo));
  EXPECT_EQ(SampleVerticalBar(memo).track, normal) << "the enabled memo's bar";

  // Scrolling moves the thumb: the platform redraws its bar at once, the skin must follow.
  TBarSample before = SampleVerticalBar(memo);
  SetFocus(memo);
  SendMessageW(memo, WM_KEYDOWN, VK_NEXT, 0);
  SendMessageW(memo, WM_KEYUP, VK_NEXT, 0);
  PumpMessages();
  TBarSample after = SampleVerticalBar(memo);
  EXPECT_NE(after.thumbTop, before.thumbTop) << "the memo did not scroll";
  EXPECT_EQ(after.track, normal) << "the bar after scrolling";
}

// The drive selector's button, read from the screen one pixel inside its top-left
// corner, and the pixel of the skin's picture of the whole box (button at its right end,
// drawn at its own size) that lands there in state (1-based).
struct TButtonSample {
  uint32_t screen = 0;
  POINT fromRight{};  // the sampled point, counted from the box's top-right corner
};

TButtonSample SampleComboButton(HWND inner) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  EXPECT_TRUE(GetComboBoxInfo(inner, &info));
  RECT client;
  GetClientRect(inner, &client);
  POINT at{info.rcButton.left + 1, info.rcButton.top};
  HDC dc = GetDC(inner);
  uint32_t pixel = GetPixel(dc, at.x, at.y);
  ReleaseDC(inner, dc);
  return {pixel, {client.right - at.x, at.y}};
}

uint32_t PictureAt(const skin::TPixelImage& image, int state, POINT fromRight) {
  int frameWidth = image.Width() / 4;
  return image.Pixel(state * frameWidth - fromRight.x, fromRight.y);
}

// Dropping the list down presses the button; Wine draws its own button at once when the
// list opens and closes. Focus alone is shown by the item's highlight, not by a hot button.
TEST_F(SkinnedControlsTest, DriveComboShowsTheSkinsButtonThroughItsInnerComboBox) {
  form_->pagCrtl->SetActivePageIndex(1);
  PumpMessages();
  HWND outer = form_->drvSpeed->Handle();
  auto inner = reinterpret_cast<HWND>(SendMessageW(outer, CBEM_GETCOMBOCONTROL, 0, 0));
  ASSERT_NE(inner, nullptr);
  SetFocus(form_->pagCrtl->Handle());
  PumpMessages();
  ASSERT_TRUE(IsSkinned(inner)) << "the inner ComboBox has no painter";
  const skin::TPixelImage& picture = Model().comboButton->bitmap;

  TButtonSample sample = SampleComboButton(inner);
  uint32_t normal = PictureAt(picture, 1, sample.fromRight);
  uint32_t pressed = PictureAt(picture, 2, sample.fromRight);
  ASSERT_NE(normal, pressed) << "the skin's button states cannot be told apart";
  EXPECT_EQ(sample.screen, normal) << "the resting button";

  SendMessageW(inner, CB_SHOWDROPDOWN, TRUE, 0);
  PumpMessages();
  EXPECT_EQ(SampleComboButton(inner).screen, pressed) << "the open list's button";
  SendMessageW(inner, CB_SHOWDROPDOWN, FALSE, 0);
  PumpMessages();
  EXPECT_EQ(GetFocus(), inner) << "the combo keeps the focus after its list";
  EXPECT_EQ(SampleComboButton(inner).screen, normal) << "the closed list's button, focused";
  EXPECT_NE(form_->drvSpeed->Drive(), '\0') << "the selection survives the painter";
}

uint32_t PixelOf(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  uint32_t pixel = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return pixel;
}

TEST_F(SkinnedControlsTest, SheetsPanelsAndLabelsShowTheSkinsFaceAndGiveItBack) {
  uint32_t face = skin::ResolveColour(Model().colours[skin::kButtonFace]);
  uint32_t platform = GetSysColor(COLOR_BTNFACE);
  ASSERT_NE(face, platform) << "the skin's face cannot be told from the platform's";
  struct TCase {
    const char* name;
    TWinControl* control;
  };
  const TCase cases[] = {{"tab sheet", form_->Find<TWinControl>("tabMain")},
                         {"panel", form_->Find<TWinControl>("pnlNrOfFiles")},
                         {"label on a panel", form_->Find<TWinControl>("Label8")}};
  auto background = [](TWinControl* control) {
    RECT client;
    GetClientRect(control->Handle(), &client);
    return PixelOf(control->Handle(), client.right - 1, client.bottom - 1);
  };
  for (const TCase& c : cases) {
    ASSERT_NE(c.control, nullptr) << c.name;
    UpdateWindow(c.control->Handle());
    EXPECT_EQ(background(c.control), face) << c.name;
  }

  skin_->SetActive(false);
  ASSERT_TRUE(PumpUntil([&] { return !IsSkinned(form_->Handle()); }));
  for (const TCase& c : cases) {
    UpdateWindow(c.control->Handle());
    EXPECT_EQ(background(c.control), platform) << c.name << " after the skin is taken off";
  }
}

}  // namespace
}  // namespace tessalo::testing
