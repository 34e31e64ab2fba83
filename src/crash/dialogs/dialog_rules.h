#pragma once
// Which parts of the report dialogs show, from the options and the exception at hand.

#include <vector>

#include "crash/options/options_data.h"

namespace tessalo {

struct TDialogRules {
  bool offerSending = false;  // a sender is configured, not a duplicate, OfferSending
  bool exitChoice = false;    // ExitChoice set and more than ExitChoiceAfter exceptions
  bool emailField = false;
  bool detailsLink = false;
  bool askSteps = false;
  bool customButton = false;
  bool screenshotOption = false;  // the detailed dialog's screenshot check box
  bool copyOption = false;
};

TDialogRules DialogRulesOf(const TFaultOptionsData& options, int exceptionCount, bool duplicate);

// The detailed dialog's tabs, as tab numbers 0 general ... 5 CPU, in their order.
std::vector<int> DetailedTabs(const TFaultOptionsData& options);

// The position in `tabs` of the FirstTab option, or 0 (general) when it is not among them.
int FirstTabPosition(const std::vector<int>& tabs, int firstTab);

}  // namespace tessalo
