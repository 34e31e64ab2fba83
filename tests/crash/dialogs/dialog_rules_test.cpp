/*
 * Tests DialogRulesOf, which decides from the fault options, the count of exceptions so far and a
 * duplicate flag whether the dialog offers sending, an email field, a screenshot option and an
 * exit choice. It also tests DetailedTabs, which lists the detailed dialog's tab numbers, and
 * FirstTabPosition, which finds the position to open first.
 */
#include "crash/dialogs/dialog_rules.h"

#include <gtest/gtest.h>

namespace tessalo {
namespace {

TEST(DialogRules, SendingIsOfferedOnlyWithASenderForANewReport) {
  struct Case {
    const char* name;
    uint8_t mailMode, uploadMode;
    bool duplicate, offerFlag;
    bool offer, email;
  } cases[] = {
      {"nothing configured", mmNone, umNone, false, true, false, false},
      {"smtp", mmSmtpServer, umNone, false, true, true, true},
      {"mail client only", mmMailClient, umNone, false, true, true, false},
      {"mail client and upload", mmMailClient, umHttp, false, true, true, true},
      {"upload", mmNone, umMantis, false, true, true, true},
      {"duplicate", mmSmtpServer, umNone, true, true, false, false},
      {"flag off", mmSmtpServer, umNone, false, false, false, false},
  };
  // Sending needs a mail or upload mode, a report that is not a duplicate, and the offer flag. The
  // email field appears except when the mail client is the only way, and the screenshot option
  // always follows the offer.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFaultOptionsData options;
    options.mailMode = c.mailMode;
    options.uploadMode = c.uploadMode;
    if (!c.offerFlag) {
      // Only this case clears the flag, so the other cases depend on the default options having
      // kOfferSending set.
      options.dialogFlags &= ~dialog_flags::kOfferSending;
    }
    TDialogRules rules = DialogRulesOf(options, 1, c.duplicate);
    EXPECT_EQ(rules.offerSending, c.offer);
    EXPECT_EQ(rules.emailField, c.email);
    EXPECT_EQ(rules.screenshotOption, c.offer);
  }
}

TEST(DialogRules, ExitChoiceAppearsAfterExitChoiceAfterExceptions) {
  TFaultOptionsData options;
  options.exitChoice = faTerminate;
  options.exitChoiceAfter = 3;
  // The choice appears only once the count exceeds exitChoiceAfter: 3 of 3 hides it and 4 shows
  // it. faNone never shows it, and 0 shows it from the first exception.
  EXPECT_FALSE(DialogRulesOf(options, 3, false).exitChoice);
  EXPECT_TRUE(DialogRulesOf(options, 4, false).exitChoice);
  options.exitChoice = faNone;
  EXPECT_FALSE(DialogRulesOf(options, 10, false).exitChoice);
  options.exitChoice = faRestart;
  options.exitChoiceAfter = 0;
  EXPECT_TRUE(DialogRulesOf(options, 1, false).exitChoice);
}

TEST(DetailedTabs, FirstTabFallsBackToGeneralWhenItsTabIsMissing) {
  TFaultOptionsData options;
  // FirstTabPosition returns a position in the listed tabs, not a tab number, and falls back to 0
  // when the wanted tab is absent.
  EXPECT_EQ(DetailedTabs(options), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(FirstTabPosition(DetailedTabs(options), 4), 4);
  options.reportParts = report_parts::kAssemblerAndCpu;
  // With this reportParts value, tabs 2 and 3 drop out, so tab 4 sits at position 2 and asking for
  // tab 2 gives 0.
  EXPECT_EQ(DetailedTabs(options), (std::vector<int>{0, 1, 4, 5}));
  EXPECT_EQ(FirstTabPosition(DetailedTabs(options), 4), 2);
  EXPECT_EQ(FirstTabPosition(DetailedTabs(options), 2), 0);
  options.reportParts = 0;
  // With no parts, tab 4 is missing but tab 1 stays at position 1, and an unknown tab 9 also gives
  // 0.
  EXPECT_EQ(FirstTabPosition(DetailedTabs(options), 4), 0);
  EXPECT_EQ(FirstTabPosition(DetailedTabs(options), 1), 1);
  EXPECT_EQ(FirstTabPosition(DetailedTabs(options), 9), 0);
}

}  // namespace
}  // namespace tessalo
