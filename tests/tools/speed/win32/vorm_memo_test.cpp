// The log memo's keys: Ctrl+A and the Insert overwrite toggle.

#include <gtest/gtest.h>

#include <initializer_list>

#include "main_form_fixture.h"
#include "tools/win32/vorm_memo.h"

namespace tessalo::testing {
namespace {

// The memo text "Log:\r\nabc" is 9 characters long, so selecting all of it gives the range 0 to 9.
class VormMemoTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    memo_ = form_->mmoSpeed;
    memo_->SetText("Log:\r\nabc");
  }
  // A key pressed while the given modifier keys are held.
  void Press(WORD key, std::initializer_list<int> held = {}) {
    // The real keyboard state is saved and put back after the key, so the faked modifiers do not
    // carry over into later presses.
    BYTE saved[256];
    GetKeyboardState(saved);
    BYTE state[256];
    GetKeyboardState(state);
    for (int modifier : held) {
      // The high bit 0x80 marks a key as held down in the keyboard state array.
      state[modifier] = 0x80;
    }
    SetKeyboardState(state);
    // SendMessage returns only once the memo has handled the key, so the memo reads the faked
    // state before it is restored. An lParam of 1 is a repeat count of one.
    SendMessageA(memo_->Handle(), WM_KEYDOWN, key, 1);
    SetKeyboardState(saved);
  }
  void Type(const std::string& text) {
    for (char c : text) {
      // The cast to unsigned char keeps characters above 127 from being sign-extended into wParam.
      SendMessageA(memo_->Handle(), WM_CHAR, static_cast<unsigned char>(c), 1);
    }
  }
  void PlaceCaret(int position) { SendMessageA(memo_->Handle(), EM_SETSEL, position, position); }
  std::pair<DWORD, DWORD> Selection() {
    DWORD start = 0, end = 0;
    SendMessageA(memo_->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
  TVormMemo* memo_ = nullptr;
};

TEST_F(VormMemoTest, CtrlASelectsTheWholeText) {
  PlaceCaret(2);
  Press('A');
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{2, 2})) << "A alone selects nothing";
  PlaceCaret(2);
  Press('A', {VK_CONTROL});
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 9}));
  PlaceCaret(2);
  Press('A', {VK_CONTROL, VK_SHIFT});
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 9})) << "Shift does not stop it";
}

TEST_F(VormMemoTest, InsertAloneSwitchesBetweenInsertingAndOverwriting) {
  EXPECT_TRUE(memo_->InsertMode());
  Press(VK_INSERT, {VK_SHIFT});
  Press(VK_INSERT, {VK_CONTROL});
  Press(VK_INSERT, {VK_MENU});
  EXPECT_TRUE(memo_->InsertMode()) << "Insert with a modifier is not the toggle";
  // Shift+Insert pasted whatever the shared clipboard held, perhaps another program's text.
  memo_->SetText("Log:\r\nabc");

  Press(VK_INSERT);
  EXPECT_FALSE(memo_->InsertMode());
  PlaceCaret(0);
  Type("XY");
  // In overwrite mode, typing "XY" at position 0 replaces "Lo".
  EXPECT_EQ(memo_->Text(), "XYg:\r\nabc");
  PlaceCaret(4);
  Type("Z");
  // Position 4 is the '\r' of the line break. Z is inserted before the break instead of replacing
  // it, which makes the text 10 characters long.
  EXPECT_EQ(memo_->Text(), "XYg:Z\r\nabc") << "at a line's end the break stays";
  PlaceCaret(10);
  Type("Q");
  EXPECT_EQ(memo_->Text(), "XYg:Z\r\nabcQ") << "at the text's end the character is added";
  PlaceCaret(2);
  // Backspace at caret 2 removes the 'Y' in overwrite mode just as it does in insert mode.
  Type("\b");
  EXPECT_EQ(memo_->Text(), "Xg:Z\r\nabcQ") << "backspace still removes the character before";

  Press(VK_INSERT);
  EXPECT_TRUE(memo_->InsertMode());
  PlaceCaret(0);
  Type("W");
  EXPECT_EQ(memo_->Text(), "WXg:Z\r\nabcQ");
}

}  // namespace
}  // namespace tessalo::testing
