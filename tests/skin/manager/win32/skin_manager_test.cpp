// The real manager on real windows under Wine: components that skin only their own form,
// one window skinned afresh, and the program's message dialogs under the skin.

#include "skin/manager/win32/skin_manager.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>

#include "../../frame/win32/shipped_skin_hex.h"
#include "dialog_watcher.h"
#include "framework/class_registry.h"
#include "memory_canvas.h"
#include "skin/data/win32/skin_data.h"
#include "skin/frame/win32/skin_messages.h"
#include "skin/primitives/win32/skin_colours.h"
#include "skin/primitives/win32/skin_drawing.h"
#include "test_form.h"

namespace tessalo::skin {
namespace {

std::string ShippedStreamHex() {
  return HexOfSkinStream(SKIN_STREAM_FILE);
}

std::string FormWithSkin(const char* name, int left, const char* formType) {
  return std::string("object ") + name + ": TTestForm\n  Left = " + std::to_string(left) +
         "\n  Top = 80\n  ClientWidth = 300\n  ClientHeight = 160\n  Caption = '" + name +
         "'\n  object SkinData: TSkinData\n    Active = True\n    SkinFormtype = " + formType +
         "\n    SkinStream = {" + ShippedStreamHex() + "}\n  end\nend\n";
}

// Waits for the manager's timer (commands run 250 ms after they are given).
template <typename Condition>
bool PumpUntil(Condition done) {
  for (int i = 0; i < 200 && !done(); ++i) {
    tessalo::testing::PumpMessages();
    Sleep(10);
  }
  return done();
}

TSkinManager* Manager() {
  return static_cast<TSkinManager*>(FindSkinManager());
}

// The skin object of window when its frame is the skin's.
TSkinForm* SkinnedForm(HWND window) {
  TSkinForm* form = Manager() != nullptr ? Manager()->FindForm(window) : nullptr;
  return form != nullptr && form->State() == TSkinForm::TState::Skinned ? form : nullptr;
}

Size ClientOf(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  return {r.right, r.bottom};
}

class SkinManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClassRegistry().Register<TSkinData>();
    InstallSkinManager();
    main_ = std::make_unique<tessalo::testing::TTestForm>();
    main_->LoadDefinition(FormWithSkin("MainForm", 60, "sfMainform"));
    mainSkin_ = main_->Find<TSkinData>("SkinData");
    main_->Show();
    ASSERT_TRUE(PumpUntil([&] { return SkinnedForm(main_->Handle()) != nullptr; }));
  }
  void TearDown() override {
    own_.reset();
    main_.reset();
    DestroySkinManager();
    SetSkinManagerFactory(nullptr);
  }

  std::unique_ptr<tessalo::testing::TTestForm> main_;
  std::unique_ptr<tessalo::testing::TTestForm> own_;
  TSkinData* mainSkin_ = nullptr;
};

TEST_F(SkinManagerTest, AComponentForItsOwnFormSwitchesOnlyThatForm) {
  own_ = std::make_unique<tessalo::testing::TTestForm>();
  own_->LoadDefinition(FormWithSkin("OwnForm", 420, "sfOnlyThisForm"));
  auto* ownSkin = own_->Find<TSkinData>("SkinData");
  own_->Show();
  HWND own = own_->Handle();
  HWND main = main_->Handle();
  ASSERT_TRUE(PumpUntil([&] { return SkinnedForm(own) != nullptr; }));
  EXPECT_EQ(&SkinnedForm(own)->Skin(), ownSkin) << "the form's own component skins it";
  EXPECT_EQ(&SkinnedForm(main)->Skin(), mainSkin_);

  ownSkin->SetActive(false);
  ASSERT_TRUE(PumpUntil([&] { return Manager()->FindForm(own) == nullptr; }));
  EXPECT_EQ(ClientOf(own), (Size{300, 160}));
  EXPECT_NE(SkinnedForm(main), nullptr) << "the main form lost its skin with the other one";

  ownSkin->SetActive(true);
  ASSERT_TRUE(PumpUntil([&] { return SkinnedForm(own) != nullptr; }));
  EXPECT_EQ(&SkinnedForm(own)->Skin(), ownSkin);
  EXPECT_EQ(ClientOf(own), (Size{300, 160}));
  EXPECT_NE(SkinnedForm(main), nullptr);
}

TEST_F(SkinManagerTest, OneWindowIsSkinnedAfreshWithoutTellingTheComponent) {
  HWND main = main_->Handle();
  int changes = 0;
  int applied = 0;
  mainSkin_->SetOnSkinChanged([&](TObject*) { ++changes; });
  mainSkin_->SetOnAfterSkinForm(
      [&](TObject*, HWND window, const std::string&) { applied += window == main ? 1 : 0; });

  // Freeing the objects of destroyed windows keeps those of living ones.
  Manager()->Command(TSkinManager::kFreeDestroyed, 10);
  ASSERT_TRUE(PumpUntil([&] { return changes == 1; }));
  EXPECT_NE(SkinnedForm(main), nullptr);

  Manager()->ReskinWindow(main, 10);
  ASSERT_TRUE(PumpUntil([&] { return applied == 1; })) << "the skin was not applied again";
  ASSERT_NE(SkinnedForm(main), nullptr);
  EXPECT_EQ(ClientOf(main), (Size{300, 160}));
  EXPECT_EQ(SendMessageW(main, kMsgIsSkinned, 0, 0), 1);
  tessalo::testing::PumpMessages();
  EXPECT_EQ(changes, 1) << "re-skinning one window fired the component's event";
}

// What the message dialog looked like while it was open.
struct TDialogSeen {
  bool found = false;
  int windowWidth = 0;
  int neededWidth = 0;         // title shift + title text + right clip
  int buttonCentreOffset = 0;  // of the OK button from the middle of the dialog
  bool buttonSkinned = false;
  int buttonFrame = 0;  // the skin's button picture the OK button shows (0: none)
};
TDialogSeen dialogSeen;
const TSkinData* dialogSkin = nullptr;

HWND OpenDialog() {
  HWND dialog = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM found) -> BOOL {
        char name[32] = {};
        GetClassNameA(window, name, sizeof name);
        if (std::string(name) == "#32770" && IsWindowVisible(window)) {
          *reinterpret_cast<HWND*>(found) = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&dialog));
  return dialog;
}

// Which of the push button pictures (1-5) the button shows along its left edge.
int ButtonFrameShown(HWND button) {
  const TDataSkinButton& pictures = *dialogSkin->Skin().buttons;
  RECT r;
  GetClientRect(button, &r);
  ScopedGetDc screen(button);
  uint32_t face = ResolveColour(dialogSkin->Skin().colours[kButtonFace]);
  for (int frame = 1; frame <= 5; ++frame) {
    testing::TMemoryCanvas canvas(r.right, r.bottom, face);
    DrawNineSlice(canvas.Dc(), r, pictures.bitmap, {5, frame, false}, pictures.margins,
                  pictures.tile == 1, pictures.trans == 1);
    bool same = true;
    for (int x = 0; x < 3 && same; ++x) {
      for (int y = 0; y < r.bottom && same; ++y) {
        same = GetPixel(canvas.Dc(), x, y) == GetPixel(screen.Get(), x, y);
      }
    }
    if (same) {
      return frame;
    }
  }
  return 0;
}

void CALLBACK InspectDialog(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = OpenDialog();
  if (dialog == nullptr || SkinnedForm(dialog) == nullptr) {
    return;  // not yet: the timer fires again
  }
  HWND ok = GetDlgItem(dialog, IDOK);
  if (ok == nullptr) {
    ok = GetDlgItem(dialog, IDCANCEL);  // a lone OK may carry the cancel id
  }
  if (ok == nullptr || SendMessageW(ok, kMsgIsSkinned, 0, 0) != 1) {
    return;
  }
  KillTimer(nullptr, id);
  UpdateWindow(ok);
  RECT w;
  GetWindowRect(dialog, &w);
  RECT b;
  GetWindowRect(ok, &b);
  wchar_t title[256] = {};
  int length = GetWindowTextW(dialog, title, 256);
  ScopedGetDc screen(nullptr);
  ScopedSelectObject font(screen.Get(), dialogSkin->CaptionFont());
  SIZE text{};
  GetTextExtentPoint32W(screen.Get(), title, length, &text);
  const TDataSkinTitle& skinTitle = *dialogSkin->Skin().title;
  dialogSeen.found = true;
  dialogSeen.windowWidth = w.right - w.left;
  dialogSeen.neededWidth = skinTitle.margins.left + text.cx + skinTitle.margins.right;
  dialogSeen.buttonCentreOffset = (b.left + b.right) / 2 - (w.left + w.right) / 2;
  dialogSeen.buttonSkinned = true;
  dialogSeen.buttonFrame = ButtonFrameShown(ok);
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

TEST_F(SkinManagerTest, MessageDialogGrowsForItsTitleAndShowsSkinnedButtons) {
  dialogSeen = {};
  dialogSkin = mainSkin_;
  UINT_PTR timer = SetTimer(nullptr, 0, 100, InspectDialog);
  // A short text under a long title: the platform sizes the dialog for the text.
  MessageBoxA(main_->Handle(), "Done.", "A title much longer than the text of this dialog", MB_OK);
  KillTimer(nullptr, timer);
  ASSERT_TRUE(dialogSeen.found);
  EXPECT_GE(dialogSeen.windowWidth, dialogSeen.neededWidth) << "the title is cut off";
  // Wine itself centres the button to within a few pixels; unmoved it would be far off.
  EXPECT_LE(std::abs(dialogSeen.buttonCentreOffset), 4) << "the button is no longer centred";
  EXPECT_TRUE(dialogSeen.buttonSkinned);
  EXPECT_NE(dialogSeen.buttonFrame, 0) << "the button shows none of the skin's pictures";
}

}  // namespace
}  // namespace tessalo::skin
