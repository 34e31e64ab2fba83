/*
 * Stacks the classic dialog's visible controls from top to bottom in dialog units, starting at y =
 * 59 below the 51-unit header band. Each optional part moves y down by its own height plus a gap.
 * The buttons share the last row, and the bottom of that row plus 8 gives the client height.
 */
#include "crash/dialogs/classic_layout.h"

#include <algorithm>

namespace tessalo {
namespace {

constexpr int kLeft = 8;
constexpr int kFullWidth = 397;
constexpr int kGap = 6;
constexpr int kLineHeight = 8;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 14;

}  // namespace

TClassicLayout LayOutClassicDialog(const TClassicParts& parts) {
  TClassicLayout layout;
  layout.band = {0, 0, 413, 51};
  // The icon is centred vertically in the band: (51 - 21) / 2 = 15.
  layout.icon = {372, (51 - 21) / 2, 21, 21};
  // The height is capped at 43 so the header fits the band when centred; a height of 16 gives y =
  // 17.
  int headerHeight = std::min(parts.headerTextHeight, 43);
  layout.header = {kLeft, (51 - headerHeight) / 2, 356, headerHeight};

  int y = 59;
  layout.message = {kLeft, y, kFullWidth, 36};
  y += layout.message.height + kGap;
  if (parts.exitChoice) {
    layout.exitCheck = {kLeft, y, kFullWidth, 10};
    y += 10 + kGap;
  }
  if (parts.offerSending) {
    layout.sendingTitle = {kLeft, y, kFullWidth, kLineHeight};
    y += kLineHeight + 2;
    layout.sendingText = {kLeft, y, kFullWidth, parts.sendingTextHeight};
    y += parts.sendingTextHeight + kGap;
  }
  if (parts.detailsLink) {
    layout.linkText = {kLeft, y, parts.linkTextWidth, kLineHeight};
    layout.link = {kLeft + parts.linkTextWidth + 2, y, parts.linkWidth, kLineHeight};
    y += kLineHeight + kGap;
  }
  if (parts.askSteps) {
    layout.stepsLabel = {kLeft, y, kFullWidth, kLineHeight};
    y += kLineHeight + 2;
    layout.steps = {kLeft, y, kFullWidth, 4 * kLineHeight + 4};
    y += layout.steps.height + kGap;
  }
  if (parts.emailField) {
    layout.emailLabel = {kLeft, y, kFullWidth, kLineHeight};
    y += kLineHeight + 2;
    layout.email = {kLeft, y, kFullWidth, 12};
    y += 12 + kGap;
  }
  y += 2;
  int right = kLeft + kFullWidth;
  if (parts.customButton) {
    layout.customButton = {kLeft, y, 60, kButtonHeight};
  }
  // Buttons align to the right edge at 405. The second button starts at 315, and the send button
  // sits 4 units to its left, at 221.
  layout.secondButton = {right - kButtonWidth, y, kButtonWidth, kButtonHeight};
  if (parts.offerSending) {
    layout.sendButton = {right - 2 * kButtonWidth - 4, y, kButtonWidth, kButtonHeight};
  }
  // With no optional parts, the message spans 59 to 95 and y becomes 101, then 103, so the client
  // height is 103 + 14 + 8 = 125.
  layout.clientHeight = y + kButtonHeight + 8;
  return layout;
}

}  // namespace tessalo
