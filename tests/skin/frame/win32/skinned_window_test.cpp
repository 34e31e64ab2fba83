// A form carrying the shipped skin, skinned by the real manager when it is activated:
// the frame's answers, its caption buttons, its shape and its removal at run time.

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <set>

#include "dialog_watcher.h"
#include "framework/class_registry.h"
#include "framework/controls/buttons.h"
#include "framework/controls/panels.h"
#include "framework/controls/progress_bar.h"
#include "framework/controls/spin_edit.h"
#include "shipped_skin_hex.h"
#include "skin/data/win32/skin_data.h"
#include "skin/frame/win32/skin_messages.h"
#include "skin/manager/win32/skin_manager.h"
#include "test_form.h"

namespace tessalo::skin {
namespace {

std::string ShippedStreamHex() {
  // The path comes from the SKIN_STREAM_FILE macro; the bytes become hex rows that fit inside the
  // SkinStream braces below.
  return HexOfSkinStream(SKIN_STREAM_FILE);
}

std::string SkinnedForm() {
  // The hex is spliced between the SkinStream braces, then the SkinData and form objects are
  // closed; Active = True lets the manager skin the form when it is activated.
  return R"(object TestForm: TTestForm
  Left = 120
  Top = 100
  ClientWidth = 360
  ClientHeight = 220
  Caption = 'Skinned'
  object Box: TCheckBox
    Left = 8
    Top = 8
    Caption = 'Box'
  end
  object Group: TGroupBox
    Left = 220
    Top = 8
    Width = 130
    Height = 80
    Caption = 'Group'
    object Choice: TRadioButton
      Left = 10
      Top = 24
      Width = 110
      Caption = 'A'
    end
  end
  object Spin: TSpinEdit
    Left = 8
    Top = 120
    Width = 80
    MaxValue = 10
    MinValue = 0
    Value = 5
  end
  object Bar: TProgressBar
    Left = 8
    Top = 40
    Width = 200
    Height = 14
  end
  object SkinData: TSkinData
    Active = True
    SkinStream = {)" +
         ShippedStreamHex() + "}\n  end\nend\n";
}

Size ClientOf(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  return {r.right, r.bottom};
}

RECT WindowRectOf(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return r;
}

// Waits for the manager's timer (commands run 250 ms after they are given).
template <typename Condition>
bool PumpUntil(Condition done) {
  // 200 rounds of 10 ms give about two seconds; the last check after the loop lets a condition met
  // on the final round still pass.
  for (int i = 0; i < 200 && !done(); ++i) {
    testing::PumpMessages();
    Sleep(10);
  }
  return done();
}

// The skinned test form, loaded but not shown yet.
class SkinnedFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registered before loading, so the definition's SkinData object can be built by its class
    // name.
    ClassRegistry().Register<TSkinData>();
    InstallSkinManager();
    form_ = std::make_unique<testing::TTestForm>();
    form_->LoadDefinition(SkinnedForm());
    // Counting closes lets the caption-button tests tell whether the close button acted, and how
    // often.
    form_->OnClose = [this](TObject*) { ++closes_; };
    skin_ = form_->Find<TSkinData>("SkinData");
    ASSERT_FALSE(skin_->NoSkin());
  }
  void TearDown() override {
    // The form goes while the manager still exists; the factory is then cleared as well.
    form_.reset();
    DestroySkinManager();
    SetSkinManagerFactory(nullptr);
  }

  std::unique_ptr<testing::TTestForm> form_;
  TSkinData* skin_ = nullptr;
  int closes_ = 0;
};

// The skinned test form, shown, skinned and painted.
class SkinnedWindowTest : public SkinnedFormTest {
 protected:
  void SetUp() override {
    SkinnedFormTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so the failure must be
    // checked here before showing a missing form.
    if (HasFatalFailure()) {
      return;
    }
    form_->Show();
    window_ = form_->Handle();
    // Skinning happens on activation through the manager's timer, so the test waits rather than
    // checking at once.
    ASSERT_TRUE(PumpUntil([&] { return IsSkinned(); })) << "not skinned on activation";
    testing::PumpMessages();  // the first paint, which comes from the message loop
  }

  // The frame is the skin's (the window answers the skinned query from the start).
  bool IsSkinned() const {
    TSkinForm* form = Skinned();
    // Both the manager's record of the form and the window's own answer to kMsgIsSkinned must say
    // skinned.
    return form != nullptr && form->State() == TSkinForm::TState::Skinned &&
           SendMessageW(window_, kMsgIsSkinned, 0, 0) == 1;
  }
  TSkinForm* Skinned() const {
    auto* manager = static_cast<TSkinManager*>(FindSkinManager());
    return manager != nullptr ? manager->FindForm(window_) : nullptr;
  }
  LRESULT HitAt(int x, int y) const {
    RECT r = WindowRectOf(window_);
    // WM_NCHITTEST takes screen coordinates, so the window-relative point is moved by the window's
    // top-left corner.
    return SendMessageW(window_, WM_NCHITTEST, 0, MAKELPARAM(r.left + x, r.top + y));
  }
  // The rectangle (window coordinates) of the caption button with this picture.
  Rect ButtonOf(int action, int visibility) const {
    for (const auto& button : skin_->Skin().sysButtons) {
      if (button->action == action && button->visibility == visibility) {
        // One picture's width; max guards a frame count of 0, which counts as one picture.
        int width = button->bitmap.Width() / std::max(button->frame, 1);
        int right = WindowRectOf(window_).right - WindowRectOf(window_).left;
        // The left edge is measured back from the window's right edge: a close button at xCoord 36
        // on a 368 px wide window starts at 332.
        return {right - button->xCoord, button->yCoord, width, button->bitmap.Height()};
      }
    }
    ADD_FAILURE() << "no caption button " << action;
    return {};
  }

  HWND window_ = nullptr;
};

// The main window takes its skin before it is first shown: at the moment it becomes
// visible it already has the skin's frame and shape, so the platform's never shows.
TEST_F(SkinnedFormTest, MainWindowIsSkinnedBeforeItFirstBecomesVisible) {
  // These are static because the hook is a lambda without captures, turned into a plain function
  // pointer that can reach only statics.
  static HWND watched;
  static LRESULT skinnedWhenShown;
  static bool shapedWhenShown;
  form_->CreateHandle();
  watched = form_->Handle();
  // -1 marks "not yet shown": the hook records only the first WM_SHOWWINDOW that shows the window.
  skinnedWhenShown = -1;
  shapedWhenShown = false;
  HHOOK hook = SetWindowsHookExW(
      WH_CALLWNDPROC,
      [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && sent->hwnd == watched && sent->message == WM_SHOWWINDOW &&
            sent->wParam && skinnedWhenShown < 0) {
          skinnedWhenShown = SendMessageW(watched, kMsgIsSkinned, 0, 0);
          RECT box{};
          // COMPLEXREGION means the window has a region that is more than one rectangle, that is,
          // the skin's shape.
          shapedWhenShown = GetWindowRgnBox(watched, &box) == COMPLEXREGION;
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
      },
      nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  form_->Show();
  // Unhooked right after Show so the hook never runs once the statics stop being read.
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(skinnedWhenShown, 1) << "shown before the skin was on";
  EXPECT_TRUE(shapedWhenShown) << "shown before it had the skin's shape";
}

TEST_F(SkinnedWindowTest, FrameComesFromTheSkinAndTheClientKeepsItsSize) {
  EXPECT_EQ(ClientOf(window_), (Size{360, 220}));
  RECT w = WindowRectOf(window_);
  TFrameSizes sizes = Skinned()->Sizes();
  // The frame is 4 px on three sides and 30 px on top, so the outer window is 360 + 4 + 4 = 368
  // wide and 220 + 30 + 4 = 254 high.
  EXPECT_EQ(sizes, (TFrameSizes{4, 30, 4, 4})) << "one frame of each border image";
  EXPECT_EQ(w.right - w.left, 360 + 8);
  EXPECT_EQ(w.bottom - w.top, 220 + 34);
  RECT box{};
  EXPECT_EQ(GetWindowRgnBox(window_, &box), COMPLEXREGION) << "transparent borders cut the shape";
}

TEST_F(SkinnedWindowTest, EveryNonClientPointHasTheSkinsAnswer) {
  int width = WindowRectOf(window_).right - WindowRectOf(window_).left;
  Rect close = ButtonOf(0, 0);
  Rect minimize = ButtonOf(2, 6);
  struct Case {
    const char* where;
    int x, y;
    LRESULT expected;
  };
  const Case cases[] = {
      {"caption", 150, 15, HTCAPTION},
      {"close button", close.left + 5, close.top + 5, HTCAPTION},
      {"gap between caption buttons", minimize.Right() + 2, close.top + 5, HTCAPTION},
      {"window icon", 10, 12, HTCAPTION},
      {"left border", 1, 100, HTLEFT},
      {"right border", width - 1, 100, HTRIGHT},
      {"top band", 150, 1, HTTOP},
      {"client", 100, 100, HTCLIENT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitAt(c.x, c.y), c.expected) << c.where;
  }
}

TEST_F(SkinnedWindowTest, CaptionButtonsActOnceAndOnlyWhenReleasedOverThem) {
  Rect close = ButtonOf(0, 0);
  RECT w = WindowRectOf(window_);
  POINT inside{w.left + close.left + 4, w.top + close.top + 4};
  auto clientPoint = [&](POINT screen) {
    ScreenToClient(window_, &screen);
    return MAKELPARAM(screen.x, screen.y);
  };

  // Pressed, dragged off and released elsewhere: nothing happens, nothing stays pressed.
  SendMessageW(window_, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(inside.x, inside.y));
  // WM_NCLBUTTONDOWN carries screen coordinates; the release below comes as WM_LBUTTONUP in client
  // coordinates because the window holds the mouse.
  EXPECT_EQ(GetCapture(), window_) << "a pressed caption button holds the mouse";
  // 60 px left of the press point, off the close button.
  SendMessageW(window_, WM_LBUTTONUP, 0, clientPoint({inside.x - 60, inside.y}));
  // Pumping lets anything the release posted run before closes_ is read.
  testing::PumpMessages();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(closes_, 0);

  SendMessageW(window_, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(inside.x, inside.y));
  SendMessageW(window_, WM_LBUTTONUP, 0, clientPoint(inside));
  testing::PumpMessages();
  EXPECT_EQ(closes_, 1);
}

TEST_F(SkinnedWindowTest, CaptionButtonPicturesFollowTheirState) {
  Rect maximize = ButtonOf(1, 2);
  RECT w = WindowRectOf(window_);
  const TDataSkinSysButton* button = nullptr;
  for (const auto& b : skin_->Skin().sysButtons) {
    if (b->action == 1 && b->visibility == 2) {
      button = b.get();
    }
  }
  ASSERT_NE(button, nullptr);
  // The pictures sit side by side, so each is the image width divided by the frame count.
  int frameWidth = button->bitmap.Width() / button->frame;
  // Which of the button's pictures the window shows (0: none of them).
  auto shownFrame = [&] {
    HDC dc = GetWindowDC(window_);
    // Screen pixels of one picture's area, stored row by row with a stride of frameWidth.
    std::vector<uint32_t> screen;
    for (int y = 0; y < button->bitmap.Height(); ++y) {
      for (int x = 0; x < frameWidth; ++x) {
        screen.push_back(GetPixel(dc, maximize.left + x, maximize.top + y));
      }
    }
    ReleaseDC(window_, dc);
    // A resting picture may be a bare glyph: the fullest picture that matches wins.
    int best = 0;
    int bestCount = -1;
    // Pixels equal to 0xFF00FF are skipped; a picture matches when every other pixel equals the
    // screen, and among matches the one with more compared pixels wins; the result is 1-based.
    for (int frame = 0; frame < button->frame; ++frame) {
      bool same = true;
      int count = 0;
      for (int y = 0; y < button->bitmap.Height() && same; ++y) {
        for (int x = 0; x < frameWidth && same; ++x) {
          uint32_t pixel = button->bitmap.Pixel(frame * frameWidth + x, y);
          if (pixel != 0xFF00FF) {
            same = pixel == screen[size_t(y * frameWidth + x)];
            ++count;
          }
        }
      }
      if (same && count > bestCount) {
        best = frame + 1;
        bestCount = count;
      }
    }
    return best;
  };
  EXPECT_EQ(shownFrame(), 1) << "resting";
  POINT over{w.left + maximize.left + 4, w.top + maximize.top + 4};
  SendMessageW(window_, WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(over.x, over.y));
  EXPECT_EQ(shownFrame(), 3) << "hot";
  SendMessageW(window_, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(over.x, over.y));
  EXPECT_EQ(shownFrame(), 2) << "pressed";
  // Giving up the mouse without a release over the button ends the press without acting.
  ReleaseCapture();
  SendMessageW(window_, WM_NCMOUSELEAVE, 0, 0);
  EXPECT_EQ(shownFrame(), 1) << "the pointer left: no button stays lit";
  // Telling the frame it is inactive switches the button to its fourth picture.
  SendMessageW(window_, WM_NCACTIVATE, FALSE, 0);
  EXPECT_EQ(shownFrame(), 4) << "inactive";
}

// The caption button hint, driven by the real pointer: the window learns of it only
// through the platform's mouse messages and its own timer.
TEST_F(SkinnedWindowTest, CaptionButtonHintFollowsThePointer) {
  RECT w = WindowRectOf(window_);
  SetForegroundWindow(window_);
  testing::PumpMessages();
  auto shownHint = [&]() -> std::string {
    HWND hint = Skinned()->HintWindow();
    if (hint == nullptr || !IsWindowVisible(hint)) {
      return {};
    }
    char text[64] = {};
    GetWindowTextA(hint, text, sizeof text);
    // A visible hint with empty text still reports something, so it is not taken for no hint.
    return text[0] != '\0' ? text : "(no text)";
  };
  // The hint waits for twice the hint pause; allow for a slow machine.
  auto waitFor = [&](auto done) {
    // 1000 rounds of 10 ms give about ten seconds for the 1000 ms wait.
    for (int i = 0; i < 1000 && !done(); ++i) {
      testing::PumpMessages();
      Sleep(10);
    }
    return done();
  };
  struct Case {
    int action;
    int visibility;
    const char* text;
  };
  const Case cases[] = {{0, 0, "Close"}, {1, 2, "Maximize"}, {2, 6, "Minimize"}};
  for (const Case& c : cases) {
    Rect button = ButtonOf(c.action, c.visibility);
    POINT over{w.left + button.left + 4, w.top + button.top + 4};
    SetCursorPos(over.x, over.y);
    ASSERT_TRUE(waitFor([&] { return !shownHint().empty(); })) << "no hint over " << c.text;
    EXPECT_EQ(shownHint(), c.text);
    RECT hint;
    GetWindowRect(Skinned()->HintWindow(), &hint);
    // The tooltip's own one-pixel border may stand outside the point it is given.
    EXPECT_NEAR(hint.left, w.left + button.left, 1) << c.text << ": at the button's left";
    // The hint sits at the button's left edge and 24 px below the pointer.
    EXPECT_NEAR(hint.top, over.y + 24, 1) << c.text << ": below the pointer";
    SetCursorPos(w.left + 150, w.top + 100);
    // Window point (150, 100) lies off every caption button.
    EXPECT_TRUE(waitFor([&] { return shownHint().empty(); })) << c.text << " stays after leaving";
  }

  // A press hides the hint at once.
  Rect close = ButtonOf(0, 0);
  POINT over{w.left + close.left + 4, w.top + close.top + 4};
  SetCursorPos(over.x, over.y);
  ASSERT_TRUE(waitFor([&] { return !shownHint().empty(); }));
  // A press while the hint shows must hide it at once, as Reset does in the tracker.
  SendMessageW(window_, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(over.x, over.y));
  EXPECT_EQ(shownHint(), "") << "the hint stays while its button is pressed";
  // Releasing the mouse and moving away means the press never completes, so no close is counted.
  ReleaseCapture();
  SetCursorPos(w.left + 150, w.top + 100);
  testing::PumpMessages();
  EXPECT_EQ(closes_, 0);
}

TEST_F(SkinnedWindowTest, DeactivationIsNeverRefused) {
  // Answering zero to a deactivating WM_NCACTIVATE keeps the window active, so a nonzero answer is
  // needed both skinned and after unskinning.
  EXPECT_NE(SendMessageW(window_, WM_NCACTIVATE, FALSE, 0), 0);
  // Unskinning, like skinning, runs from the manager's timer, hence the wait.
  skin_->SetActive(false);
  ASSERT_TRUE(PumpUntil([&] { return !IsSkinned(); }));
  EXPECT_NE(SendMessageW(window_, WM_NCACTIVATE, FALSE, 0), 0);
}

TEST_F(SkinnedWindowTest, ActiveOffRestoresThePlatformFrameAndOnAppliesTheSkinAgain) {
  skin_->SetActive(false);
  ASSERT_TRUE(PumpUntil([&] { return !IsSkinned(); }));
  EXPECT_EQ(ClientOf(window_), (Size{360, 220}));
  RECT box{};
  // ERROR from GetWindowRgnBox means the window has no region left.
  EXPECT_EQ(GetWindowRgnBox(window_, &box), ERROR) << "the shape is given back";
  RECT expected{0, 0, 360, 220};
  // Gives the platform's outer size for a 360 x 220 client with the window's present styles.
  AdjustWindowRectEx(&expected, GetWindowLongW(window_, GWL_STYLE), FALSE,
                     GetWindowLongW(window_, GWL_EXSTYLE));
  RECT w = WindowRectOf(window_);
  EXPECT_EQ(w.right - w.left, expected.right - expected.left) << "the platform frame is back";

  skin_->SetActive(true);
  ASSERT_TRUE(PumpUntil([&] { return IsSkinned(); }));
  EXPECT_EQ(ClientOf(window_), (Size{360, 220}));
  EXPECT_EQ(HitAt(150, 15), HTCAPTION);
}

TEST_F(SkinnedWindowTest, ADestroyedWindowIsForgottenAtOnce) {
  ASSERT_NE(Skinned(), nullptr);
  form_->DestroyHandle();
  // Checked right after DestroyHandle with no messages pumped, so the record must be dropped while
  // the window is destroyed.
  EXPECT_EQ(static_cast<TSkinManager*>(FindSkinManager())->FindForm(window_), nullptr);
}

TEST_F(SkinnedWindowTest, MaximizedTheWholeFrameStaysOnTheWorkArea) {
  ShowWindow(window_, SW_MAXIMIZE);
  testing::PumpMessages();
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT w = WindowRectOf(window_);
  // All four edges equal the work area: no frame part hangs off it.
  EXPECT_EQ(w.left, work.left);
  EXPECT_EQ(w.top, work.top);
  EXPECT_EQ(w.right, work.right);
  EXPECT_EQ(w.bottom, work.bottom);
  // Window point (1, 100) is on the left border, which answers plain border when maximized.
  EXPECT_EQ(HitAt(1, 100), HTBORDER) << "a maximized window does not resize";
  ShowWindow(window_, SW_RESTORE);
  testing::PumpMessages();
  EXPECT_EQ(ClientOf(window_), (Size{360, 220}));
}

// Which of count pictures side by side in image the window shows in rect (0: none). A
// resting picture may be a bare glyph: the fullest picture that matches wins.
int ShownFrame(HDC dc, const Rect& rect, const TPixelImage& image, int count) {
  // Same matching as the lambda above, but read straight from a device context and for any image
  // with count pictures.
  int frameWidth = image.Width() / count;
  int best = 0;
  int bestCount = -1;
  for (int frame = 0; frame < count; ++frame) {
    bool same = true;
    int pixels = 0;
    for (int y = 0; y < image.Height() && same; ++y) {
      for (int x = 0; x < frameWidth && same; ++x) {
        uint32_t pixel = image.Pixel(frame * frameWidth + x, y);
        if (pixel != 0xFF00FF) {
          same = pixel == GetPixel(dc, rect.left + x, rect.top + y);
          ++pixels;
        }
      }
    }
    if (same && pixels > bestCount) {
      best = frame + 1;
      bestCount = pixels;
    }
  }
  return best;
}

TEST_F(SkinnedWindowTest, CheckBoxIsPaintedFromTheSkinAndShowsItsState) {
  auto* box = form_->Find<TCheckBox>("Box");
  HWND handle = box->Handle();
  EXPECT_EQ(SendMessageW(handle, kMsgIsSkinned, 0, 0), 1) << "the check box has no painter";
  const TDataSkinButton& buttons = *skin_->Skin().buttons;
  RECT client;
  GetClientRect(handle, &client);
  // The glyph is centred vertically at the left of the check box's client, one picture wide.
  int top = (client.bottom - buttons.checkButton.Height()) / 2;
  Rect glyph{0, top, buttons.checkButton.Width() / buttons.checkButtonFrame,
             buttons.checkButton.Height()};
  auto shown = [&] {
    HDC dc = GetDC(handle);
    int frame = ShownFrame(dc, glyph, buttons.checkButton, buttons.checkButtonFrame);
    ReleaseDC(handle, dc);
    return frame;
  };
  EXPECT_EQ(shown(), 1) << "unchecked";
  // Pictures 1 unchecked, 3 pressed, 5 checked and 8 checked and disabled are those this shipped
  // skin gives the check box.
  SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(shown(), 3) << "pressed";
  SendMessageW(handle, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  // Pumping lets the click's change of state land before Checked is read.
  testing::PumpMessages();
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(shown(), 5) << "checked after the click";
  box->SetEnabled(false);
  EXPECT_EQ(shown(), 8) << "checked and disabled";

  skin_->SetActive(false);
  ASSERT_TRUE(PumpUntil([&] { return !IsSkinned(); }));
  // Unskinning the form also takes the painter off its check box.
  EXPECT_EQ(SendMessageW(handle, kMsgIsSkinned, 0, 0), 0) << "the painter stays after unskinning";
}

TEST_F(SkinnedWindowTest, ProgressBarShowsTheSkinsEmptyAndFilledParts) {
  auto* bar = form_->Find<TProgressBar>("Bar");
  bar->SetRange(0, 100);
  bar->SetPosition(50);
  testing::PumpMessages();
  const TDataSkinBorder& progress = *skin_->Skin().progress;
  // Two pictures side by side: the first is compared with the empty part, the second with the
  // filled part.
  int frameWidth = progress.bitmap.Width() / 2;
  int y = progress.bitmap.Height() / 2;
  HDC dc = GetDC(bar->Handle());
  // The bar is as high as the picture: its middle row comes through unscaled.
  uint32_t filled = GetPixel(dc, 50, y);
  // Position 50 of 0 to 100 on a 200 px bar fills up to about x 100, so x 50 is filled and x 150
  // empty.
  uint32_t empty = GetPixel(dc, 150, y);
  ReleaseDC(bar->Handle(), dc);
  EXPECT_EQ(filled, progress.bitmap.Pixel(frameWidth + frameWidth / 2, y)) << "filled part";
  EXPECT_EQ(empty, progress.bitmap.Pixel(frameWidth / 2, y)) << "empty part";
}

// What the dialog looked like while it was open.
struct TDialogSeen {
  bool found = false;
  bool skinned = false;
  int frameWidth = 0;
};
// Global because the timer callback gets no context of its own.
TDialogSeen dialogSeen;

void CALLBACK InspectDialog(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM found) -> BOOL {
        char name[32] = {};
        GetClassNameA(window, name, sizeof name);
        // A visible window of this class on the test's thread is taken as the open message box.
        if (std::string(name) == "#32770" && IsWindowVisible(window)) {
          *reinterpret_cast<HWND*>(found) = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&dialog));
  if (dialog == nullptr) {
    return;  // not open yet: the timer fires again
  }
  auto* manager = static_cast<TSkinManager*>(FindSkinManager());
  TSkinForm* form = manager->FindForm(dialog);
  if (form == nullptr || form->State() != TSkinForm::TState::Skinned) {
    // Found but not skinned yet: the next timer tick looks again.
    return;
  }
  // Killed before OK is posted, so no later tick inspects a closing dialog.
  KillTimer(nullptr, id);
  RECT w;
  RECT c;
  GetWindowRect(dialog, &w);
  GetClientRect(dialog, &c);
  // Window width minus client width is the left and right frame together.
  dialogSeen = {true, SendMessageW(dialog, kMsgIsSkinned, 0, 0) == 1, (w.right - w.left) - c.right};
  // Posted so the box closes from its own loop, which ends MessageBoxA.
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

TEST_F(SkinnedWindowTest, MessageDialogIsSkinnedWhenItOpens) {
  dialogSeen = {};
  UINT_PTR timer = SetTimer(nullptr, 0, 100, InspectDialog);
  // Ends by the timer's OK; a dialog that is never skinned leaves the test to time out.
  MessageBoxA(window_, "Text of the dialog", "Dialog", MB_OK);
  // The timer has no window, so its callback runs from the message box's modal loop while
  // MessageBoxA blocks.
  KillTimer(nullptr, timer);
  EXPECT_TRUE(dialogSeen.found);
  EXPECT_TRUE(dialogSeen.skinned);
  EXPECT_EQ(dialogSeen.frameWidth, 8) << "the dialog keeps the platform frame";
}

// What a popup menu looked like while it was open, seen from a timer of the menu loop.
struct TMenuSeen {
  bool found = false;
  bool skinned = false;
  uint32_t corner = 0;
  uint32_t selectedItem = 0;  // right of the first item's text once it is selected
};
TMenuSeen menuSeen;

HWND OpenMenuWindow() {
  HWND menu = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM found) -> BOOL {
        char name[16] = {};
        GetClassNameA(window, name, sizeof name);
        if (std::string(name) == "#32768" && IsWindowVisible(window)) {
          *reinterpret_cast<HWND*>(found) = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&menu));
  return menu;
}

void CALLBACK InspectMenu(HWND, UINT, UINT_PTR id, DWORD) {
  HWND menu = OpenMenuWindow();
  if (menu == nullptr) {
    return;
  }
  auto handle = reinterpret_cast<HMENU>(SendMessageW(menu, 0x01E1, 0, 0));  // its menu
  // The first tick records the corner and posts a key; only a later tick reads the selected item,
  // after the menu has redrawn it.
  if (!menuSeen.found) {
    menuSeen.found = true;
    menuSeen.skinned = SendMessageW(menu, kMsgIsSkinned, 0, 0) == 1;
    HDC dc = GetWindowDC(menu);
    menuSeen.corner = GetPixel(dc, 0, 0);
    ReleaseDC(menu, dc);
    // The menu loop takes keys from the queue: the first item is selected as by the keyboard.
    PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    return;
  }
  KillTimer(nullptr, id);
  RECT item{};
  RECT w{};
  // A null window gives the item's rectangle in screen coordinates, moved into window coordinates
  // below by subtracting the window's corner.
  GetMenuItemRect(nullptr, handle, 0, &item);
  GetWindowRect(menu, &w);
  HDC dc = GetWindowDC(menu);
  // Sampled 8 px inside the item's right edge at its vertical middle, right of its text.
  menuSeen.selectedItem =
      GetPixel(dc, item.right - 8 - w.left, (item.top + item.bottom) / 2 - w.top);
  ReleaseDC(menu, dc);
  // Ends the menu loop, so TrackPopupMenu returns.
  EndMenu();
}

TEST_F(SkinnedWindowTest, PopupMenusAreDrawnFromTheSkinWhenTheirSwitchIsOn) {
  const TDataSkinObject& background = *skin_->Skin().menuBackground;
  const TDataSkinObject& items = *skin_->Skin().menuItem;
  // The item image holds five pictures side by side; the fourth, index 3, is compared with the
  // selected item.
  int frameWidth = items.bitmap.Width() / 5;
  // The selected picture's inside, whichever of its rows the item's height lands on.
  std::set<uint32_t> selectedInside;
  // Rows 4 px in from the top and bottom, since the item's height may land on any inside row.
  for (int y = 4; y < items.bitmap.Height() - 4; ++y) {
    selectedInside.insert(items.bitmap.Pixel(3 * frameWidth + frameWidth / 2, y));
  }
  struct Case {
    const char* name;
    bool ownedByAControl;
    TSkinControls controls;
    bool skinned;
  };
  const Case cases[] = {
      {"the window's own popup", false, kDefaultSkinControls, true},
      {"a control's popup", true, kDefaultSkinControls, true},
      {"the window's popup, menus switched off", false,
       kDefaultSkinControls & ~Bit(xcMainMenu) & ~Bit(xcMenuItem), false},
      {"a control's popup, popups switched off", true, kDefaultSkinControls & ~Bit(xcPopupMenu),
       false},
  };
  for (const Case& c : cases) {
    // Each case turns some control bits off the default set; the menu must follow them.
    skin_->SetSkinControls(c.controls);
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, 1, L"&First item");
    AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(popup, MF_STRING, 2, L"&Second item");
    // The popup is owned either by the form's window or by its check box.
    HWND owner = c.ownedByAControl ? form_->Find<TCheckBox>("Box")->Handle() : window_;
    menuSeen = {};
    // The timer callback runs inside the menu loop that TrackPopupMenu enters.
    UINT_PTR timer = SetTimer(nullptr, 0, 100, InspectMenu);
    RECT w = WindowRectOf(window_);
    // Ends by the timer's EndMenu; a menu that never opens leaves the test to time out.
    TrackPopupMenu(popup, TPM_RETURNCMD | TPM_LEFTALIGN, w.left + 40, w.top + 60, 0, owner,
                   nullptr);
    KillTimer(nullptr, timer);
    DestroyMenu(popup);
    ASSERT_TRUE(menuSeen.found) << c.name;
    EXPECT_EQ(menuSeen.skinned, c.skinned) << c.name;
    if (c.skinned) {
      EXPECT_EQ(menuSeen.corner, background.bitmap.Pixel(0, 0)) << c.name << ": edge";
      EXPECT_TRUE(selectedInside.count(menuSeen.selectedItem))
          << c.name << ": selected item shows " << std::hex << menuSeen.selectedItem;
    } else {
      // With menus off, the corner must not show the skin's background.
      EXPECT_NE(menuSeen.corner, background.bitmap.Pixel(0, 0)) << c.name << ": edge";
    }
  }
}

TEST_F(SkinnedWindowTest, ButtonsOnASkinnedBoxShowTheBoxBehindThem) {
  HWND choice = form_->Find<TRadioButton>("Choice")->Handle();
  HWND group = form_->Find<TGroupBox>("Group")->Handle();
  EXPECT_EQ(SendMessageW(group, kMsgIsSkinned, 0, 0), 1) << "the group box has no painter";
  const TDataSkinObject& edge = *skin_->Skin().groupBoxEdge;
  // A point a quarter of the way across the edge image, at half its height, stands for the box's
  // inside.
  uint32_t inside = edge.bitmap.Pixel(edge.bitmap.Width() / 4, edge.bitmap.Height() / 2);
  // If the skin's inside matched the platform face, the comparison below would prove nothing.
  ASSERT_NE(inside, static_cast<uint32_t>(GetSysColor(COLOR_BTNFACE)))
      << "the skin's box cannot be told from the platform's face";
  RECT client;
  GetClientRect(choice, &client);
  HDC dc = GetDC(choice);
  // Near the radio button's right edge, clear of its glyph and text, what shows is the box behind
  // it.
  uint32_t behind = GetPixel(dc, client.right - 2, client.bottom / 2);
  ReleaseDC(choice, dc);
  EXPECT_EQ(behind, inside);
}

TEST_F(SkinnedWindowTest, SpinEditsArrowsAreSkinnedWithItAndGivenBack) {
  HWND edit = form_->Find<TSpinEdit>("Spin")->Handle();
  HWND arrows = nullptr;
  // EnumChildWindows also walks grandchildren; the last window of the up-down class found is kept.
  EnumChildWindows(
      window_,
      [](HWND child, LPARAM found) -> BOOL {
        char name[32] = {};
        GetClassNameA(child, name, sizeof name);
        if (std::string(name) == "msctls_updown32") {
          *reinterpret_cast<HWND*>(found) = child;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&arrows));
  ASSERT_NE(arrows, nullptr);
  EXPECT_EQ(SendMessageW(edit, kMsgIsSkinned, 0, 0), 1);
  EXPECT_EQ(SendMessageW(arrows, kMsgIsSkinned, 0, 0), 1) << "the arrows are not skinned";
  skin_->SetActive(false);
  ASSERT_TRUE(PumpUntil([&] { return !IsSkinned(); }));
  // Unskinning the form must take the skin off the arrows too.
  EXPECT_EQ(SendMessageW(arrows, kMsgIsSkinned, 0, 0), 0) << "the arrows stay skinned";
}

}  // namespace
}  // namespace tessalo::skin
