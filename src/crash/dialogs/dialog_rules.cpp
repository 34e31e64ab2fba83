/*
 * Works out, from the options, which dialog parts are visible, which detailed tabs exist in order,
 * and where the first tab sits.
 */
#include "crash/dialogs/dialog_rules.h"

#include <algorithm>

namespace tessalo {

TDialogRules DialogRulesOf(const TFaultOptionsData& options, int exceptionCount, bool duplicate) {
  using namespace dialog_flags;
  TDialogRules rules;
  bool senderConfigured = options.mailMode != mmNone || options.uploadMode != umNone;
  // A duplicate exception never offers sending, even with a sender configured.
  rules.offerSending = senderConfigured && !duplicate && (options.dialogFlags & kOfferSending);
  // With exitChoiceAfter 2, the choice first appears for the third exception.
  rules.exitChoice = options.exitChoice != faNone && exceptionCount > options.exitChoiceAfter;
  // The field shows whenever sending is offered, unless the mail client is the only sender
  // (mmMailClient with no upload).
  rules.emailField =
      rules.offerSending && (options.mailMode != mmMailClient || options.uploadMode != umNone);
  rules.detailsLink = options.dialogFlags & kShowDetailsLink;
  rules.askSteps = options.reportParts & report_parts::kAskSteps;
  rules.customButton = options.dialogFlags & kShowCustomButton;
  // All three are needed: the screenshot send flag, the sending offer, and the dialog flag.
  rules.screenshotOption = (options.sendFlags & send_flags::kSendScreenshot) &&
                           rules.offerSending && (options.dialogFlags & kShowScreenshotOption);
  rules.copyOption = options.dialogFlags & kShowCopyOption;
  return rules;
}

std::vector<int> DetailedTabs(const TFaultOptionsData& options) {
  // Tabs 0 and 1 are always present. With only the assembler part, the result is {0, 1, 4, 5}.
  std::vector<int> tabs = {0, 1};
  if (options.reportParts & report_parts::kModulesAndProcesses) {
    tabs.insert(tabs.end(), {2, 3});
  }
  if (options.reportParts & report_parts::kAssemblerAndCpu) {
    tabs.insert(tabs.end(), {4, 5});
  }
  return tabs;
}

int FirstTabPosition(const std::vector<int>& tabs, int firstTab) {
  auto found = std::find(tabs.begin(), tabs.end(), firstTab);
  // This returns a position, not a tab number: in {0, 1, 4, 5}, a FirstTab of 4 gives 2.
  return found == tabs.end() ? 0 : static_cast<int>(found - tabs.begin());
}

}  // namespace tessalo
