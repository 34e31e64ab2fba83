// The classic dialog through its real window: texts, what shows in which state, and what
// each way out gives the reporter.

#include "report_dialogs_fixture.h"

namespace tessalo::testing {
namespace {

// Control IDs of the classic dialog's items. kSecond is the button that reads OK or Don't Send,
// depending on whether sending is offered.
enum {
  kHeader = 102,
  kMessage = 103,
  kExitCheck = 104,
  kSendingTitle = 105,
  kSendingText = 106,
  kLinkText = 107,
  kLink = 108,
  kSteps = 109,
  kEmailLabel = 110,
  kEmail = 111,
  kSend = 1000,
  kSecond = 1001,
  kCustom = 1002,
};

using ClassicDialogTest = ReportDialogsTest;

TEST_F(ClassicDialogTest, WithoutSendingOnlyAnOkButtonShows) {
  auto run = Open(dsClassic);
  // The dialog is found by its caption, and choices_ is read only after Finish succeeds.
  HWND dialog = run->WaitForDialog("Error occurred");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ItemText(dialog, kHeader),
            "The application has encountered a problem. We are sorry for the inconvenience.");
  EXPECT_EQ(ItemText(dialog, kMessage), context_.message);
  EXPECT_EQ(ItemText(dialog, kSecond), "&OK");
  EXPECT_TRUE(ItemVisible(dialog, kSecond));
  for (int hidden :
       {kSend, kSendingTitle, kSendingText, kEmailLabel, kEmail, kExitCheck, kSteps, kCustom}) {
    SCOPED_TRACE(hidden);
    EXPECT_FALSE(ItemVisible(dialog, hidden));
  }
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kSend)));
  // DM_GETDEFID returns the default button's ID in its low word, hence the mask.
  EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0) & 0xFFFF, kSecond);
  // The details link is on by default.
  EXPECT_TRUE(ItemVisible(dialog, kLink));
  EXPECT_EQ(ItemText(dialog, kLink), "click here.");
  // The system draws a normal caption: the tool-window style is gone.
  EXPECT_FALSE(GetWindowLongPtrA(dialog, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);

  // Pressing OK without sending counts as displayed and not cancelled. It asks for no exit and
  // names no further dialog style.
  Press(dialog, kSecond);
  ASSERT_TRUE(run->Finish());
  EXPECT_TRUE(choices_.displayed);
  EXPECT_FALSE(choices_.send);
  EXPECT_FALSE(choices_.cancelled);
  EXPECT_FALSE(choices_.exitRequested);
  EXPECT_EQ(choices_.nextStyle, dsNone);
}

TEST_F(ClassicDialogTest, OfferedSendingAsksForAnAddressAndRefusesAnInvalidOne) {
  options_.mailMode = mmSmtpServer;
  ini_.WriteEmail("old@example.com");
  auto run = Open(dsClassic);
  HWND dialog = run->WaitForDialog("Error occurred");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ItemText(dialog, kSend), "&Send Error Report");
  EXPECT_EQ(ItemText(dialog, kSecond), "&Don't Send");
  EXPECT_EQ(ItemText(dialog, kSendingTitle), "Please tell us about this problem.");
  EXPECT_TRUE(ItemVisible(dialog, kSendingText));
  EXPECT_EQ(ItemText(dialog, kEmailLabel), "Email address (optional):");
  EXPECT_EQ(ItemText(dialog, kEmail), "old@example.com");
  EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0) & 0xFFFF, kSend);

  // Blanks are trimmed before the check, so "nobody" is still refused for lacking an at sign and a
  // dot.
  SetItemText(dialog, kEmail, "  nobody  ");
  Press(dialog, kSend);
  HWND warning = run->WaitForDialog("Error.", dialog);
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(ItemText(warning, 0xFFFF), "Invalid email.");
  // Dismissing the warning leaves the dialog open and the run unfinished, so the address can be
  // corrected. The loop polls up to 500 times 10 ms for the warning to close.
  PostMessageA(warning, WM_COMMAND, IDOK, 0);
  for (int i = 0; i < 500 && IsWindow(warning); ++i) {
    Sleep(10);
  }
  EXPECT_FALSE(run->Finished());
  EXPECT_TRUE(IsWindow(dialog));

  SetItemText(dialog, kEmail, " me@example.com ");
  Press(dialog, kSend);
  ASSERT_TRUE(run->Finish());
  EXPECT_TRUE(choices_.send);
  EXPECT_EQ(choices_.email, "me@example.com");
  EXPECT_EQ(IniValue("User", "Email"), "me@example.com");
}

TEST_F(ClassicDialogTest, MailClientAloneAsksForNoAddress) {
  options_.mailMode = mmMailClient;
  auto run = Open(dsClassic);
  HWND dialog = run->WaitForDialog("Error occurred");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(ItemVisible(dialog, kSend));
  // With only a mail client the send button shows, but no address field does.
  EXPECT_FALSE(ItemVisible(dialog, kEmail));
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(run->Finish());
  EXPECT_TRUE(choices_.cancelled);
  EXPECT_FALSE(choices_.send);
}

TEST_F(ClassicDialogTest, ExitCheckBoxComesAfterExitChoiceAfterExceptions) {
  struct Case {
    uint8_t exitChoice;
    int count;
    bool shown;
    const char* text;
  } cases[] = {
      {faTerminate, 1, false, ""},
      {faTerminate, 2, true, "Terminate application."},
      {faRestart, 2, true, "Restart application."},
      {faNone, 5, false, ""},
  };
  // The exit box shows only when an exit choice is set and the exception count exceeds
  // exitChoiceAfter. With exitChoiceAfter 1, a count of 1 hides the box and a count of 2 shows it.
  // faNone hides it at any count. Ticking the box sets exitRequested.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    options_.exitChoice = c.exitChoice;
    options_.exitChoiceAfter = 1;
    context_.exceptionCount = c.count;
    auto run = Open(dsClassic);
    HWND dialog = run->WaitForDialog("Error occurred");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ItemVisible(dialog, kExitCheck), c.shown);
    if (c.shown) {
      EXPECT_EQ(ItemText(dialog, kExitCheck), c.text);
      Press(dialog, kExitCheck);
    }
    Press(dialog, kSecond);
    ASSERT_TRUE(run->Finish());
    EXPECT_EQ(choices_.exitRequested, c.shown);
  }
}

TEST_F(ClassicDialogTest, StepsFieldIsPrefilledAndReadBack) {
  // With steps asked for, the field is prefilled from the context, and its edited text is returned
  // in choices_.steps.
  options_.reportParts |= report_parts::kAskSteps;
  context_.steps = "clicked Create";
  auto run = Open(dsClassic);
  HWND dialog = run->WaitForDialog("Error occurred");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(ItemVisible(dialog, kSteps));
  EXPECT_EQ(ItemText(dialog, kSteps), "clicked Create");
  SetItemText(dialog, kSteps, "clicked Create twice");
  Press(dialog, kSecond);
  ASSERT_TRUE(run->Finish());
  EXPECT_EQ(choices_.steps, "clicked Create twice");
}

// The reporter then shows the detailed style, which opens in its detailed mode.
TEST_F(ClassicDialogTest, DetailsLinkLeadsToTheDetailedDialogInDetailedMode) {
  auto run = Open(dsClassic);
  HWND dialog = run->WaitForDialog("Error occurred");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ItemText(dialog, kLinkText), "To see what data the error report contains,");
  // The link is activated as an STN_CLICKED notice from the link control. The classic run ends and
  // names the detailed style as next.
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kLink, STN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, kLink)));
  ASSERT_TRUE(run->Finish());
  EXPECT_EQ(choices_.nextStyle, dsDetailed);

  auto detailed = Open(choices_.nextStyle);
  HWND next = detailed->WaitForDialog("Error occurred");
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(ItemVisible(next, 1000));  // the tabs: detailed mode
  // 104 is the detailed dialog's Details button, and its "<<" text shows that the dialog opened
  // expanded.
  EXPECT_EQ(ItemText(next, 104), "<< &Details");
  PostMessageA(next, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(detailed->Finish());
}

TEST_F(ClassicDialogTest, CustomButtonClosesWhenItsReceiverSaysSo) {
  options_.dialogFlags |= dialog_flags::kShowCustomButton;
  int clicks = 0;
  // The receiver returns true only on its second call, so the first click leaves the dialog open.
  context_.customButtonClick = [&clicks] { return ++clicks == 2; };
  auto run = Open(dsClassic);
  HWND dialog = run->WaitForDialog("Error occurred");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ItemText(dialog, kCustom), "&Help");
  Press(dialog, kCustom);
  // Waits until the first click has reached the receiver before checking that the dialog is still
  // running.
  for (int i = 0; i < 500 && clicks < 1; ++i) {
    Sleep(10);
  }
  EXPECT_FALSE(run->Finished());
  Press(dialog, kCustom);
  ASSERT_TRUE(run->Finish());
  EXPECT_EQ(clicks, 2);
}

TEST_F(ClassicDialogTest, DialogTimeoutClosesAnUntouchedDialog) {
  // An untouched dialog closes on its own when the timeout ends, counting as a cancel with nothing
  // sent.
  options_.dialogTimeout = 1;
  auto run = Open(dsClassic);
  ASSERT_NE(run->WaitForDialog("Error occurred"), nullptr);
  ASSERT_TRUE(run->Finish());
  EXPECT_TRUE(choices_.displayed);
  EXPECT_TRUE(choices_.cancelled);
  EXPECT_FALSE(choices_.send);
}

TEST_F(ClassicDialogTest, MessageBoxStyleShowsTheMessage) {
  auto run = Open(dsMessageBox);
  HWND box = run->WaitForDialog("Error occurred");
  ASSERT_NE(box, nullptr);
  // The message-box style shows context_.message in the same text item that the email warning
  // uses.
  EXPECT_EQ(ItemText(box, 0xFFFF), context_.message);
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(run->Finish());
  EXPECT_EQ(choices_.nextStyle, dsNone);
}

}  // namespace
}  // namespace tessalo::testing
