/*
 * Tests ShowDialogLoop, which shows report dialogs one after another, by playing scripted choices
 * through a fake TReportDialogs. Each case records the styles shown as letters (M, C, D), the
 * error beeps, the warnings passed to calls.warn and how many answers calls.confirmExit gave, and
 * compares them with expected values. The atomic painted flag is shared between the loop and the
 * fake. The fake samples it before and after calling context.painted, which shows when the loop
 * sets and clears the flag.
 */
#include "crash/intercept/win32/dialog_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessalo {
namespace {

// Plays back the choices of one dialog after another; paints each dialog that counts as
// displayed and notes what it saw of the pumping mark.
class TScriptedDialogs : public TReportDialogs {
 public:
  // painted_ refers to the same flag that is passed to ShowDialogLoop, so the fake's samples see
  // the loop's own changes to it.
  TScriptedDialogs(std::vector<TDialogChoices> script, std::atomic<bool>& painted)
      : script_(std::move(script)), painted_(painted) {}

  TDialogChoices Show(uint8_t style, const TDialogContext& context) override {
    // One letter is added per call, so "CD" means the classic dialog and then the detailed one.
    shown += style == dsMessageBox ? 'M' : style == dsClassic ? 'C' : 'D';
    markBeforePaint += painted_ ? '1' : '0';
    // The message box takes no script entry and never calls painted, so it does not shift the
    // scripted choices that follow.
    if (style == dsMessageBox) {
      TDialogChoices box;
      box.displayed = true;
      return box;
    }
    // Once the script runs out, a default-constructed TDialogChoices is returned.
    TDialogChoices choices = next_ < script_.size() ? script_[next_++] : TDialogChoices{};
    // Only a displayed choice paints. NeverPainted leaves the flag unset, and the loop then falls
    // back to the message box, as the "CM" case expects.
    if (choices.displayed && context.painted) {
      context.painted();
    }
    // Sampled after painted() has run, so '1' here means the loop set the flag from within the
    // paint callback.
    markAfterPaint += painted_ ? '1' : '0';
    return choices;
  }
  void ErrorBeep() override { ++beeps; }
  std::string AskSteps(const TDialogContext&) override { return {}; }
  std::unique_ptr<TSendProgress> OpenProgress(const TDialogContext&) override { return nullptr; }
  void TakeScreenshot(const TFaultOptionsData&) override {}
  bool WriteScreenshot(const std::string&) override { return false; }
  void ReleaseScreenshot() override {}

  std::string shown;
  std::string markBeforePaint;
  std::string markAfterPaint;
  int beeps = 0;

 private:
  std::vector<TDialogChoices> script_;
  size_t next_ = 0;
  std::atomic<bool>& painted_;
};

// Builds a shown dialog whose nextStyle links on to another dialog (dsNone ends the chain) and
// whose exitRequested asks calls.confirmExit.
TDialogChoices Displayed(uint8_t nextStyle = dsNone, bool exitRequested = false) {
  TDialogChoices choices;
  choices.displayed = true;
  choices.nextStyle = nextStyle;
  choices.exitRequested = exitRequested;
  return choices;
}

TDialogChoices NeverPainted() {
  TDialogChoices choices;
  choices.displayed = false;
  return choices;
}

TDialogChoices NotCreated() {
  TDialogChoices choices;
  choices.failed = true;
  choices.displayed = true;  // the message box shown in its place
  return choices;
}

struct LoopCase {
  const char* name;
  uint8_t firstStyle;
  std::vector<TDialogChoices> script;
  std::vector<bool> exitAnswers;  // action 8's answers, in turn
  const char* shown;
  int beeps;
  int warnings;
  uint8_t lastStyle;
};

// Beeps stay at 1 even when a second dialog follows. The exit-request case gets false for its
// first request, so the classic dialog is shown again, and true for its second. Both failure cases
// add one warning.
TEST(DialogLoop, OneErrorBeepBeforeTheFirstDialogOfAReportAndNoneForTheMessageBox) {
  const LoopCase cases[] = {
      {"classic", dsClassic, {Displayed()}, {}, "C", 1, 0, dsClassic},
      {"detailed", dsDetailed, {Displayed()}, {}, "D", 1, 0, dsDetailed},
      {"message box", dsMessageBox, {}, {}, "M", 0, 0, dsMessageBox},
      {"link to the detailed dialog",
       dsClassic,
       {Displayed(dsDetailed), Displayed()},
       {},
       "CD",
       1,
       0,
       dsDetailed},
      {"exit request dropped, same dialog again",
       dsClassic,
       {Displayed(dsNone, true), Displayed(dsNone, true)},
       {false, true},
       "CC",
       1,
       0,
       dsClassic},
      {"never painted: the message box instead",
       dsClassic,
       {NeverPainted()},
       {},
       "CM",
       1,
       1,
       dsClassic},
      {"not created", dsDetailed, {NotCreated()}, {}, "D", 1, 1, dsDetailed},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<bool> painted{false};
    TScriptedDialogs dialogs(c.script, painted);
    TDialogContext context;
    size_t answer = 0;
    int warnings = 0;
    TDialogLoopCalls calls;
    // Each call takes the next scripted answer and returns false once they run out. The later
    // check that answer equals the list size proves that every scripted answer was asked for.
    calls.confirmExit = [&] { return answer < c.exitAnswers.size() && c.exitAnswers[answer++]; };
    calls.warn = [&](const std::string& message) {
      EXPECT_EQ(message, "Cannot show the DialogBox window.");
      ++warnings;
    };
    const TDialogLoopResult result = ShowDialogLoop(dialogs, c.firstStyle, context, painted, calls);
    EXPECT_EQ(dialogs.shown, c.shown);
    EXPECT_EQ(dialogs.beeps, c.beeps);
    EXPECT_EQ(warnings, c.warnings);
    EXPECT_EQ(answer, c.exitAnswers.size());
    EXPECT_EQ(result.shownStyle, c.lastStyle);
  }
}

TEST(DialogLoop, MainThreadPumpsOnlyFromADialogsFirstPaintUntilItCloses) {
  std::atomic<bool> painted{false};
  TScriptedDialogs dialogs({Displayed(dsDetailed), Displayed()}, painted);
  TDialogContext context;
  TDialogLoopCalls calls;
  calls.confirmExit = [] { return true; };
  calls.warn = [](const std::string&) {};
  ShowDialogLoop(dialogs, dsClassic, context, painted, calls);
  // The detailed dialog does not inherit the classic dialog's paint.
  EXPECT_EQ(dialogs.markBeforePaint, "00");
  EXPECT_EQ(dialogs.markAfterPaint, "11");
  // After the last dialog closes, the loop leaves the flag false again.
  EXPECT_FALSE(painted);
}

TEST(DialogLoop, AnAddressTypedInOneDialogGoesIntoTheReportOfTheNext) {
  std::atomic<bool> painted{false};
  TDialogChoices classic = Displayed(dsDetailed);
  classic.email = "user@example.org";
  TScriptedDialogs dialogs({classic, Displayed()}, painted);
  TDialogContext context;
  // The email field line starts out empty; the loop must write the address typed in the classic
  // dialog into this text before the detailed dialog.
  context.report = "\r\n  3.3 Email         : \r\n";
  TDialogLoopCalls calls;
  calls.confirmExit = [] { return true; };
  calls.warn = [](const std::string&) {};
  const TDialogLoopResult result = ShowDialogLoop(dialogs, dsClassic, context, painted, calls);
  EXPECT_EQ(result.email, "user@example.org");
  EXPECT_NE(context.report.find("user@example.org"), std::string::npos) << context.report;
}

}  // namespace
}  // namespace tessalo
