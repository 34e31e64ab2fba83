#pragma once
// The classic dialog's controls from top to bottom, in dialog units: every control that
// shows sits at x = 8 below the one before it, and the window's height follows.

namespace tessalo {

struct TDialogRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const TDialogRect&) const = default;
};

struct TClassicParts {
  bool exitChoice = false;    // terminate/restart check box
  bool offerSending = false;  // the two sending texts and the send button
  bool detailsLink = false;
  bool askSteps = false;
  bool emailField = false;
  bool customButton = false;
  int headerTextHeight = 16;   // text 26 measured in the bold font, 356 units wide
  int sendingTextHeight = 16;  // text 30 measured, 397 units wide
  int linkTextWidth = 150;     // text 31, before the link
  int linkWidth = 40;          // text 32
};

struct TClassicLayout {
  TDialogRect band;  // the white header band
  TDialogRect icon;
  TDialogRect header;
  TDialogRect message;
  TDialogRect exitCheck;
  TDialogRect sendingTitle;  // text 29
  TDialogRect sendingText;   // text 30
  TDialogRect linkText;      // text 31
  TDialogRect link;          // text 32
  TDialogRect stepsLabel;
  TDialogRect steps;
  TDialogRect emailLabel;
  TDialogRect email;
  TDialogRect customButton;
  TDialogRect sendButton;
  TDialogRect secondButton;
  int clientHeight = 0;
};

inline constexpr int kClassicWidth = 419;

// Parts that do not show keep an empty rectangle.
TClassicLayout LayOutClassicDialog(const TClassicParts& parts);

}  // namespace tessalo
