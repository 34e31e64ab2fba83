/*
 * Drives real windows of a form built from a definition text. It checks that the controls keep
 * their state and their windows in step, and that events fire only on real changes. The fixture
 * loads kControls into a TTestForm, shows it and pumps messages, so every window exists before a
 * test starts. The form's Clicked and Changed handlers append each sender to clicks and changes,
 * which the tests count. Tests that change the application's exception handler or the screen
 * cursor set it back before they end.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <stdexcept>

#include "dialog_watcher.h"
#include "framework/application.h"
#include "framework/controls/buttons.h"
#include "framework/controls/edits.h"
#include "framework/controls/page_control.h"
#include "framework/controls/panels.h"
#include "framework/controls/spin_edit.h"
#include "test_form.h"

namespace tessalo::testing {
namespace {

// Group takes the top 80 pixels and Fill the rest. Corner is anchored to the top right, and its
// hint is broken by a lone #13.
constexpr char kControls[] = R"(object TestForm: TTestForm
  Left = 200
  Top = 200
  ClientWidth = 320
  ClientHeight = 240
  AlphaBlend = True
  AlphaBlendValue = 248
  ScreenSnap = True
  object Group: TPanel
    Left = 0
    Top = 0
    Width = 320
    Height = 80
    Align = alTop
    object RadioA: TRadioButton
      Left = 8
      Top = 8
      Caption = 'A'
      Checked = True
      OnClick = Clicked
    end
    object RadioB: TRadioButton
      Left = 8
      Top = 28
      Caption = 'B'
      OnClick = Clicked
    end
    object RadioC: TRadioButton
      Left = 8
      Top = 48
      Caption = 'C'
      OnClick = Clicked
    end
    object Corner: TButton
      Left = 240
      Top = 8
      Width = 72
      Caption = 'Corner'
      Anchors = [akTop, akRight]
      Hint = 'First line'#13'second line'
    end
  end
  object Spin: TSpinEdit
    Left = 8
    Top = 90
    MaxValue = 100
    MinValue = 1
    Increment = 10
    Value = 5
    OnChange = Changed
  end
  object Check: TCheckBox
    Left = 8
    Top = 120
    Caption = 'Check'
    OnClick = Clicked
  end
  object Text: TEdit
    Left = 8
    Top = 150
    OnChange = Changed
  end
  object Pages: TPageControl
    Left = 150
    Top = 90
    Width = 160
    Height = 140
    object Page1: TTabSheet
      Caption = 'One'
    end
    object Page2: TTabSheet
      Caption = 'Two'
    end
  end
  object Fill: TPanel
    Left = 0
    Top = 0
    Width = 10
    Height = 10
    Align = alClient
  end
end
)";

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registers the common control classes, such as up-down, tab and tooltip, before the form
    // creates its windows.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    form_.LoadDefinition(kControls);
    form_.Show();
    PumpMessages();
  }
  TTestForm form_;
};

TEST_F(ControlsTest, CheckingARadioButtonUnchecksItsSiblingsAndClicksOnce) {
  auto* a = form_.Find<TRadioButton>("RadioA");
  auto* b = form_.Find<TRadioButton>("RadioB");
  auto* c = form_.Find<TRadioButton>("RadioC");
  EXPECT_TRUE(a->Checked());
  EXPECT_TRUE(form_.clicks.empty()) << "loading fires no click";

  // Checking one radio button unchecks its siblings and fires one click, sent by the button that
  // became checked.
  b->SetChecked(true);
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(b->Checked());
  ASSERT_EQ(form_.clicks.size(), 1u);
  EXPECT_EQ(form_.clicks[0], b);

  // Only a change to checked fires a click: checking it again or unchecking it fires none.
  b->SetChecked(true);   // already checked
  b->SetChecked(false);  // unchecking
  EXPECT_EQ(form_.clicks.size(), 1u);
  b->SetChecked(true);
  EXPECT_EQ(form_.clicks.size(), 2u);

  // A user's click goes the same way, and the windows show the state.
  SendMessageA(c->Handle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(c->Checked());
  EXPECT_FALSE(b->Checked());
  EXPECT_EQ(SendMessageA(c->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(b->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(form_.clicks.back(), c);
}

TEST_F(ControlsTest, CheckBoxTogglesOnClickAndWhenSet) {
  auto* check = form_.Find<TCheckBox>("Check");
  SendMessageA(check->Handle(), BM_CLICK, 0, 0);
  // For a check box, unchecking through SetChecked also fires a click; only setting the state it
  // already has fires none.
  EXPECT_TRUE(check->Checked());
  check->SetChecked(false);
  EXPECT_EQ(form_.clicks.size(), 2u);
  check->SetChecked(false);
  EXPECT_EQ(form_.clicks.size(), 2u);
}

TEST_F(ControlsTest, SpinFieldReadsTypedTextAndClampsWhenSetOrLeft) {
  auto* spin = form_.Find<TSpinEdit>("Spin");
  auto* text = form_.Find<TEdit>("Text");
  struct Case {
    const char* typed;
    int read;        // while the field has the focus
    int afterLeave;  // once the focus has gone
    const char* textAfterLeave;
  } cases[] = {
      {"42", 42, 42, "42"},   {"999", 999, 100, "100"},
      {"0", 0, 1, "1"},       {"-7", -7, 1, "1"},
      {"abc", 1, 1, "abc"},   {"", 1, 1, ""},
      {"+12", 12, 12, "+12"}, {"99999999999", 1, 1, "99999999999"},
  };
  // The range is 1 to 100. While the field has the focus, Value reads the typed number unclamped,
  // and text that is not a number or is too large for an int reads as 1. On leaving, an in-range
  // number keeps its text as typed (+12 stays +12). An out-of-range number is clamped and
  // rewritten, and unreadable text is left alone.
  for (const Case& c : cases) {
    spin->SetFocus();
    SetWindowTextA(spin->Handle(), c.typed);
    EXPECT_EQ(spin->Value(), c.read) << "typed " << c.typed;
    text->SetFocus();
    PumpMessages();
    EXPECT_EQ(spin->Value(), c.afterLeave) << "typed " << c.typed;
    EXPECT_EQ(spin->Text(), c.textAfterLeave) << "typed " << c.typed;
  }
  // SetValue clamps as well: 500 shows as 100.
  spin->SetValue(500);
  EXPECT_EQ(spin->Text(), "100");
}

TEST_F(ControlsTest, SpinFieldTakesDigitsAndSignsAndStepsByIncrement) {
  auto* spin = form_.Find<TSpinEdit>("Spin");
  spin->SetFocus();
  SetWindowTextA(spin->Handle(), "");
  // Characters other than digits and signs are dropped, so 1a2.b leaves 12.
  for (char c : std::string("1a2.b")) {
    SendMessageA(spin->Handle(), WM_CHAR, static_cast<WPARAM>(c), 0);
  }
  EXPECT_EQ(spin->Text(), "12");

  // An up-down notification moves the value by Increment times iDelta, so 12 + 10 = 22. Three
  // steps down give 12, 2 and then 1 instead of -8, and the up arrow key then steps to 11.
  NMUPDOWN up{};
  up.hdr.hwndFrom = spin->UpDownHandle();
  up.hdr.code = UDN_DELTAPOS;
  up.iDelta = 1;
  SendMessageA(spin->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&up));
  EXPECT_EQ(spin->Value(), 22);
  up.iDelta = -1;
  SendMessageA(spin->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&up));
  SendMessageA(spin->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&up));
  SendMessageA(spin->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&up));
  EXPECT_EQ(spin->Value(), 1) << "steps stop at the minimum";
  SendMessageA(spin->Handle(), WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(spin->Value(), 11);
}

TEST_F(ControlsTest, TextChangesFireOnChangeWhetherTypedOrSet) {
  auto* text = form_.Find<TEdit>("Text");
  // SetText and a typed character each fire Changed once, and Text and Caption give the same
  // string.
  text->SetText("set");
  ASSERT_EQ(form_.changes.size(), 1u);
  SendMessageA(text->Handle(), EM_SETSEL, 3, 3);
  SendMessageA(text->Handle(), WM_CHAR, 'x', 0);
  ASSERT_EQ(form_.changes.size(), 2u);
  EXPECT_EQ(text->Text(), "setx");
  EXPECT_EQ(text->Caption(), "setx");
}

TEST_F(ControlsTest, ErrorsInHandlersReachTheApplicationAndTheWindowGoesOn) {
  std::vector<std::string> reported;
  // The handler receives each exception thrown from an event, in place of the default dialog.
  Application().SetExceptionHandler(
      [&](const std::exception& error) { reported.push_back(error.what()); });
  auto* corner = form_.Find<TButton>("Corner");
  int calls = 0;
  corner->OnClick = [&](TObject*) {
    ++calls;
    throw std::runtime_error("boom " + std::to_string(calls));
  };
  SendMessageA(corner->Handle(), BM_CLICK, 0, 0);
  SendMessageA(corner->Handle(), BM_CLICK, 0, 0);
  // Cleared so that later tests get the default dialog again.
  Application().SetExceptionHandler(nullptr);
  EXPECT_EQ(reported, (std::vector<std::string>{"boom 1", "boom 2"}));
  EXPECT_TRUE(IsWindow(form_.Handle()));
  EXPECT_TRUE(IsWindowVisible(form_.Handle()));
}

TEST_F(ControlsTest, WithoutAHandlerTheErrorIsShownInADialog) {
  // With no exception handler set, the exception's message is shown in exactly one dialog, which
  // the watcher records.
  DialogWatcher watcher;
  auto* corner = form_.Find<TButton>("Corner");
  corner->OnClick = [](TObject*) { throw std::runtime_error("Disk full"); };
  SendMessageA(corner->Handle(), BM_CLICK, 0, 0);
  std::vector<SeenDialog> seen = watcher.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "Disk full");
  EXPECT_TRUE(IsWindowVisible(form_.Handle()));
}

TEST_F(ControlsTest, PagesShowOnlyTheActiveOne) {
  auto* pages = form_.Find<TPageControl>("Pages");
  EXPECT_EQ(pages->ActivePageIndex(), 0);
  EXPECT_TRUE(IsWindowVisible(pages->Page(0)->Handle()));
  pages->SetActivePageIndex(1);
  EXPECT_FALSE(IsWindowVisible(pages->Page(0)->Handle()));
  EXPECT_TRUE(IsWindowVisible(pages->Page(1)->Handle()));
  EXPECT_EQ(SendMessageA(pages->Handle(), TCM_GETCURSEL, 0, 0), 1);
  // An index out of range gives -1 and hides every page, rather than choosing the nearest page.
  pages->SetActivePageIndex(7);
  EXPECT_EQ(pages->ActivePageIndex(), -1);
  EXPECT_FALSE(IsWindowVisible(pages->Page(0)->Handle()));
  EXPECT_FALSE(IsWindowVisible(pages->Page(1)->Handle()));
}

TEST_F(ControlsTest, AlignedAndAnchoredControlsFollowTheWindowSize) {
  auto* fill = form_.Find<TPanel>("Fill");
  auto* group = form_.Find<TPanel>("Group");
  auto* corner = form_.Find<TButton>("Corner");
  RECT frame;
  GetWindowRect(form_.Handle(), &frame);
  // Growing the frame by 100 by 50 takes the client from 320 by 240 to 420 by 290. The top group
  // widens to 420, Fill gets 290 - 80 = 210 below it, and Corner, anchored right, moves from 240
  // to 340.
  SetWindowPos(form_.Handle(), nullptr, 0, 0, frame.right - frame.left + 100,
               frame.bottom - frame.top + 50, SWP_NOMOVE | SWP_NOZORDER);
  PumpMessages();
  EXPECT_EQ(group->Width(), 420);
  EXPECT_EQ(fill->BoundsRect(), (Rect{0, 80, 420, 210}));
  EXPECT_EQ(corner->Left(), 340);
  RECT r;
  GetWindowRect(corner->Handle(), &r);
  // Maps the button's screen rectangle into the group's client coordinates, treating the RECT as
  // two points, so the real window is checked and not only the stored bounds.
  MapWindowPoints(nullptr, group->Handle(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 340) << "the window follows the control";
}

TEST_F(ControlsTest, FormIsAlphaBlendedAndSnapsToScreenEdges) {
  EXPECT_TRUE(GetWindowLongA(form_.Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_TRUE(form_.AlphaBlendApplied());
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(form_.Handle(), nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 248);

  RECT work;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // Six pixels from the work area's left edge, the form snaps onto it while its top stays; at 40
  // pixels away it does not snap.
  SetWindowPos(form_.Handle(), nullptr, work.left + 6, work.top + 300, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
  RECT r;
  GetWindowRect(form_.Handle(), &r);
  EXPECT_EQ(r.left, work.left);
  EXPECT_EQ(r.top, work.top + 300);
  SetWindowPos(form_.Handle(), nullptr, work.left + 40, work.top + 300, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
  GetWindowRect(form_.Handle(), &r);
  EXPECT_EQ(r.left, work.left + 40) << "far from the edge nothing snaps";
}

TEST_F(ControlsTest, ScreenCursorCoversEveryControl) {
  auto* corner = form_.Find<TButton>("Corner");
  // The screen cursor overrides each control's own. A WM_SETCURSOR for the client area shows the
  // wait cursor, and returning to crDefault restores the arrow at once, without another message.
  Screen().SetCursor(crHourGlass);
  SendMessageA(corner->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(corner->Handle()),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
  Screen().SetCursor(crDefault);
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
}

TEST_F(ControlsTest, HintsAreRegisteredWithTheirLineBreaks) {
  auto* corner = form_.Find<TButton>("Corner");
  HWND tooltip = Screen().HintRegistry().TooltipWindow();
  ASSERT_NE(tooltip, nullptr);
  char text[256] = {};
  TTTOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  // The tooltip identifies each tool by the control's parent window and by the control's handle as
  // its id. The hint's lone carriage return comes back as CR LF.
  tool.hwnd = GetParent(corner->Handle());
  tool.uId = reinterpret_cast<UINT_PTR>(corner->Handle());
  tool.lpszText = text;
  SendMessageA(tooltip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
  EXPECT_STREQ(text, "First line\r\nsecond line");
}

}  // namespace
}  // namespace tessalo::testing
