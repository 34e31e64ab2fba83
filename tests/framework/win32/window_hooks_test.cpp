// What a skinning object needs from the framework: the messages of its control's
// window up to WM_NCDESTROY, a window that outlives it, tolerant property access and
// client sizes that follow whatever frame the window has.

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "dialog_watcher.h"
#include "framework/controls/buttons.h"
#include "framework/controls/edits.h"
#include "test_form.h"

namespace tessalo::testing {
namespace {

// A check box and an edit, so that the focus can move from one to the other.
constexpr char kForm[] = R"(object HookForm: TTestForm
  Left = 150
  Top = 150
  ClientWidth = 300
  ClientHeight = 160
  object Box: TCheckBox
    Left = 8
    Top = 8
    Caption = 'Box'
  end
  object Text: TEdit
    Left = 8
    Top = 40
  end
end
)";

// Stands in for a skinning object: owned by the control, it takes over the control's
// handler and gives it back when it goes.
class TMessageRecorder : public TComponent {
 public:
  // The control owns the recorder through TComponent. The recorder keeps the handler already in
  // place and installs one that records each message and passes it on, so the control still works.
  TMessageRecorder(TWinControl* control, std::vector<UINT>& seen, bool& windowAliveAtEnd)
      : TComponent(control),
        control_(control),
        seen_(seen),
        windowAliveAtEnd_(windowAliveAtEnd),
        previous_(control->WindowProc) {
    control->WindowProc = [this](UINT message, WPARAM wParam, LPARAM lParam) {
      seen_.push_back(message);
      return previous_(message, wParam, lParam);
    };
  }
  // Runs when the owner frees its components. It records whether the window still exists, then
  // restores the saved handler so that no later message reaches this object.
  ~TMessageRecorder() override {
    windowAliveAtEnd_ = control_->HandleAllocated() && IsWindow(control_->Handle());
    control_->WindowProc = previous_;
  }

 private:
  TWinControl* control_;
  // References to the test's own variables, written on every message and at destruction.
  std::vector<UINT>& seen_;
  bool& windowAliveAtEnd_;
  std::function<LRESULT(UINT, WPARAM, LPARAM)> previous_;
};

bool Saw(const std::vector<UINT>& seen, UINT message) {
  return std::find(seen.begin(), seen.end(), message) != seen.end();
}

class WindowHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    form_.LoadDefinition(kForm);
    form_.Show();
    PumpMessages();
  }
  TTestForm form_;
};

TEST_F(WindowHooksTest, ReplacedHandlerSeesStateChangesAndTheWindowDying) {
  auto* box = form_.Find<TCheckBox>("Box");
  auto* text = form_.Find<TEdit>("Text");
  std::vector<UINT> seen;
  bool aliveAtEnd = false;
  // Not deleted here: box owns it.
  new TMessageRecorder(box, seen, aliveAtEnd);

  // Focus moving in and out, enabling, caption and visibility each send the control a message;
  // PumpMessages delivers any that are queued.
  box->SetFocus();
  text->SetFocus();
  box->SetEnabled(false);
  box->SetCaption("Changed");
  box->SetVisible(false);
  PumpMessages();
  struct Case {
    UINT message;
    const char* name;
  };
  for (Case c : {Case{WM_SETFOCUS, "WM_SETFOCUS"}, Case{WM_KILLFOCUS, "WM_KILLFOCUS"},
                 Case{WM_ENABLE, "WM_ENABLE"}, Case{WM_SETTEXT, "WM_SETTEXT"},
                 Case{WM_SHOWWINDOW, "WM_SHOWWINDOW"}}) {
    EXPECT_TRUE(Saw(seen, c.message)) << c.name << " did not reach the replaced handler";
  }

  // WM_NCDESTROY is the last message a window gets, so seeing it shows the handler stayed in place
  // to the end.
  box->DestroyHandle();
  EXPECT_TRUE(Saw(seen, WM_NCDESTROY)) << "the handler must see its window die";
  EXPECT_FALSE(box->HandleAllocated());
}

TEST_F(WindowHooksTest, OwnedObjectLeavesBeforeTheControlsWindowIsDestroyed) {
  std::vector<UINT> seen;
  bool aliveAtEnd = false;
  {
    // A check box with no owner, parented to the form and given its window before the recorder
    // attaches.
    auto* lone = new TCheckBox(nullptr);
    lone->SetParent(&form_);
    lone->SetBounds(8, 100, 80, 20);
    lone->CreateHandle();
    new TMessageRecorder(lone, seen, aliveAtEnd);
    // Deleting the control frees the recorder while the window still exists, so the old handler is
    // back before WM_NCDESTROY arrives.
    delete lone;
  }
  EXPECT_TRUE(aliveAtEnd) << "the skinning object must detach from a living window";
  EXPECT_FALSE(Saw(seen, WM_NCDESTROY)) << "a detached object must see no more messages";
}

TEST_F(WindowHooksTest, PropertiesOfAnyClassReadTolerantly) {
  auto* box = form_.Find<TCheckBox>("Box");
  // A failed integer read, whether of an unknown name or of a text property, gives the default: -1
  // unless another is passed. Booleans read as text come back as their identifier, True.
  EXPECT_EQ(box->ReadIntegerProperty("Left"), 8);
  EXPECT_EQ(box->ReadIntegerProperty("NumButtons"), -1);
  EXPECT_EQ(box->ReadIntegerProperty("Caption", 7), 7) << "text is not an integer";
  EXPECT_EQ(box->ReadTextProperty("Caption"), "Box");
  EXPECT_EQ(box->ReadTextProperty("Visible"), "True");
  EXPECT_EQ(box->ReadTextProperty("ParentBackground"), "");
  EXPECT_FALSE(box->FindProperty("Transparent").has_value());

  form::Value trueValue{form::Value::Kind::Ident};
  trueValue.text = "True";
  // TrySetProperty returns false instead of throwing, for an unknown name or a value of the wrong
  // kind, and leaves the property as it was.
  EXPECT_FALSE(box->TrySetProperty("Transparent", trueValue));
  form::Value number{form::Value::Kind::Integer, 3};
  EXPECT_FALSE(box->TrySetProperty("Visible", number)) << "a refused value is no throw";
  EXPECT_TRUE(box->Visible());
  EXPECT_TRUE(box->TrySetProperty("Tag", number));
  EXPECT_EQ(box->Tag(), 3);
}

// Answers WM_NCCALCSIZE with a frame of its own, as a skinned window does.
LRESULT CALLBACK OwnFrame(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR) {
  // When wParam is set, rgrc[0] arrives as the window rectangle and must be left as the client
  // rectangle. Shrinking it by 4, 29, 4 and 4 makes a frame 8 wide and 33 tall in total.
  if (message == WM_NCCALCSIZE && wParam) {
    RECT& r = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0];
    r.left += 4;
    r.top += 29;
    r.right -= 4;
    r.bottom -= 4;
    return 0;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

TEST_F(WindowHooksTest, ClientSizeFollowsTheFrameTheWindowHas) {
  ASSERT_TRUE(SetWindowSubclass(form_.Handle(), OwnFrame, 1, 0));
  // SWP_FRAMECHANGED makes the window ask for WM_NCCALCSIZE again, so the new frame holds before
  // the client size is set. The window must then become 268 by 153.
  SetWindowPos(form_.Handle(), nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  form_.SetClientSize({260, 120});
  PumpMessages();
  RECT client;
  GetClientRect(form_.Handle(), &client);
  EXPECT_EQ(client.right, 260);
  EXPECT_EQ(client.bottom, 120);
  EXPECT_EQ(form_.NonClientSize().width, 8);
  EXPECT_EQ(form_.NonClientSize().height, 33);
  RemoveWindowSubclass(form_.Handle(), OwnFrame, 1);
}

}  // namespace
}  // namespace tessalo::testing
