/*
 * Pure geometry for a skinned frame. Border widths come from the skin's border bitmaps. Caption
 * buttons are filtered by two visibility codes against the window's traits, then placed by their
 * alignment. The hit test sorts any window point into client, caption, border, or a resize edge or
 * corner. Nothing here touches a window: callers pass in TWindowTraits and sizes, and draw from
 * the results. Title-aligned buttons need the TitleBox result first.
 */
#include "skin/frame/frame_layout.h"

#include <algorithm>

namespace tessalo::skin {
namespace {

// No skin border is wider than this; larger values are a broken or hostile skin.
constexpr int kMaxBorder = 512;
// Minimum reach of a corner zone along each edge; a wider side or bottom border extends it.
constexpr int kCornerReach = 12;
// The top pixels of the caption bar resize the window.
constexpr int kTopResizeBand = 3;

// A border's thickness is one frame of its bitmap: for top and bottom the height is divided by the
// frame count, for left and right the width. Example: a 40-pixel-high top strip with 2 frames
// gives a 20-pixel caption bar. A frame count below 1 counts as 1.
int Slice(const TDataSkinBorder* border, bool horizontalStack) {
  if (border == nullptr || border->bitmap.IsEmpty()) {
    return 0;
  }
  int frames = std::max(border->frame, 1);
  int extent = horizontalStack ? border->bitmap.Height() : border->bitmap.Width();
  return std::clamp(extent / frames, 0, kMaxBorder);
}

// First visibility code: -1 and 0 always show, the small codes each test window traits, 200 shows
// only on dialogs that are not message dialogs, 201-999 pass, and every other code hides the
// button.
bool AllowsFirst(int32_t code, const TWindowTraits& w) {
  switch (code) {
    case -1:
    case 0:
      return true;
    case 1:
      return w.maximized;
    case 2:
      return !w.maximized;
    case 3:
      return w.active;
    case 4:
      return !w.active;
    case 6:
      return w.minimizeBox || w.maximizeBox || w.sysMenu;
    case 7:
      return !w.maximizeBox;
    case 8:
      return w.sysMenu;
    case 9:
      return !w.minimizeBox;
    case 10:
      return w.helpBox && !w.minimizeBox && !w.maximizeBox;
    case 200:
      return w.kind == TFrameKind::Dialog && !w.messageDialog;
    default:
      return code >= 201 && code <= 999;
  }
}

// Second visibility code: like the first, except that -1 hides, 8 asks for a minimize or maximize
// box instead of a system menu, 10 needs only the help box, and 1000-2000 pass as well as 201-999.
bool AllowsSecond(int32_t code, const TWindowTraits& w) {
  switch (code) {
    case 0:
      return true;
    case 1:
      return w.maximized;
    case 2:
      return !w.maximized;
    case 3:
      return w.active;
    case 4:
      return !w.active;
    case 6:
    case 8:
      return w.minimizeBox || w.maximizeBox;
    case 7:
      return !w.maximizeBox;
    case 9:
      return !w.minimizeBox;
    case 10:
      return w.helpBox;
    case 200:
      return w.kind == TFrameKind::Dialog && !w.messageDialog;
    default:
      return (code >= 201 && code <= 999) || (code >= 1000 && code <= 2000);
  }
}

}  // namespace

TFrameSizes FrameSizesOf(const TSkinModel& skin, TFrameKind kind) {
  // A window without caption gets no skinned frame; otherwise a side whose border is missing or
  // has an empty bitmap gets 0.
  if (kind == TFrameKind::NoCaption) {
    return {};
  }
  return {Slice(skin.borderLeft.get(), false), Slice(skin.borderTop.get(), true),
          Slice(skin.borderRight.get(), false), Slice(skin.borderBottom.get(), true)};
}

bool IsIconAction(int32_t action) {
  return action == kActionIcon || action == kActionIconAlt;
}

bool CaptionButtonShown(const TDataSkinSysButton& button, const TWindowTraits& window) {
  // Both codes must pass; a close button also needs the system menu, and dialogs never show icon
  // or menu buttons.
  if (!AllowsFirst(button.visibility, window) || !AllowsSecond(button.visibility1, window)) {
    return false;
  }
  if (button.action == kActionClose && !window.sysMenu) {
    return false;
  }
  bool dialog = window.kind == TFrameKind::Dialog;
  if (dialog && (IsIconAction(button.action) || button.action == kActionMenu)) {
    return false;
  }
  return true;
}

std::vector<TCaptionButtonSlot> LayoutCaptionButtons(const TSysButtonList& buttons,
                                                     const TWindowTraits& window, int windowWidth,
                                                     const Rect& titleBox, Size iconSize) {
  std::vector<TCaptionButtonSlot> slots;
  for (const auto& owned : buttons) {
    const TDataSkinSysButton& button = *owned;
    if (!CaptionButtonShown(button, window)) {
      continue;
    }
    // Size is one frame of the bitmap (its width divided by the frame count). A button without a
    // bitmap survives only as an icon button and takes iconSize.
    Size size = iconSize;
    if (!button.bitmap.IsEmpty()) {
      size = {button.bitmap.Width() / std::max(button.frame, 1), button.bitmap.Height()};
    } else if (!IsIconAction(button.action)) {
      continue;
    }
    if (size.width <= 0 || size.height <= 0) {
      continue;
    }
    // x is the button's left edge. Align 0 counts xCoord from the window's left, and 1 places the
    // edge xCoord inside the right (width 800, xCoord 30 gives 770). Aligns 2 and 8 put the button
    // left of the title box, 3 and 9 right of it.
    int x = 0;
    switch (button.align) {
      case 0:
        x = button.xCoord;
        break;
      case 1:
        x = windowWidth - button.xCoord;
        break;
      case 2:
      case 8:
        x = titleBox.left - button.xCoord - size.width;
        break;
      case 3:
      case 9:
        x = titleBox.Right() + button.xCoord;
        break;
      default:
        continue;  // buttons of a menu bar: the program has none
    }
    // Maximize and minimize stay shown but are disabled without their box or a system menu, so
    // CaptionButtonFrame picks the disabled frame.
    bool enabled = true;
    if (button.action == kActionMaximize) {
      enabled = window.maximizeBox && window.sysMenu;
    } else if (button.action == kActionMinimize) {
      enabled = window.minimizeBox && window.sysMenu;
    }
    slots.push_back({&button, {x, button.yCoord, size.width, size.height}, enabled});
  }
  return slots;
}

// Example: frameCount 4, enabled, normal, on an inactive window gives 4; the same with frameCount
// 2 gives 1; pressed with frameCount 1 gives min(2, 1) = 1, so a one-frame image never asks for a
// frame past its first.
int CaptionButtonFrame(TButtonState state, bool enabled, bool windowActive, int frameCount) {
  bool fourFrames = frameCount >= 4;
  if (!enabled) {
    return fourFrames ? 4 : 1;
  }
  switch (state) {
    case TButtonState::Pressed:
      return std::min(2, std::max(frameCount, 1));
    case TButtonState::Hot:
      return std::min(3, std::max(frameCount, 1));
    case TButtonState::Normal:
      break;
  }
  return windowActive || !fourFrames ? 1 : 4;
}

// Alignment 1 centres the text plus both back margins in the window, and 2 puts it against the
// right margin. Any other value starts at the left margin, 16 further left on dialogs. Example:
// windowWidth 800, textWidth 100 and back margins 10 + 10 give width 120, which centres at 340.
Rect TitleBox(const TDataSkinTitle* title, const TWindowTraits& window, int windowWidth,
              const TFrameSizes& frame, int textWidth, int textHeight) {
  int shift = title != nullptr ? title->margins.left : 0;
  int shiftVert = title != nullptr ? title->margins.top : 0;
  int rightClip = title != nullptr ? title->margins.right : 0;
  int backLeft = title != nullptr ? title->txtBackLeft : 0;
  int backRight = title != nullptr ? title->txtBackRight : 0;
  int alignment = title != nullptr ? title->textAlignment : 0;
  int64_t width = int64_t{textWidth} + backLeft + backRight;
  int64_t left = shift;
  if (alignment == 1) {
    left = (int64_t{windowWidth} - width) / 2;
  } else if (alignment == 2) {
    left = int64_t{windowWidth} - rightClip - width;
  } else if (window.kind == TFrameKind::Dialog) {
    left -= 16;  // dialogs carry no icon
  }
  // The right edge never passes windowWidth minus the right margin; the 64-bit sums are clamped to
  // 16-bit coordinates and a negative width becomes 0.
  int64_t right = std::min<int64_t>(left + width, int64_t{windowWidth} - rightClip);
  // The text is centred in the caption bar, then moved by half the top margin: caption 30, text 16
  // and top margin 4 give 7 + 2 = 9.
  int64_t top = (int64_t{frame.top} - textHeight) / 2 + shiftVert / 2;
  auto clampInt = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -32768, 32767)); };
  int l = clampInt(left);
  return {l, clampInt(top), std::max(0, clampInt(right) - l), textHeight};
}

int FrameHitTest(Size window, const TFrameSizes& frame, const TWindowTraits& traits, int x, int y) {
  if (x < 0 || y < 0 || x >= window.width || y >= window.height) {
    return kHitNowhere;
  }
  bool insideClient = x >= frame.left && x < window.width - frame.right && y >= frame.top &&
                      y < window.height - frame.bottom;
  if (insideClient) {
    return kHitClient;
  }
  // Fixed, captionless and dialog frames, and sizable ones while maximized or minimized, answer
  // caption for the top bar and border elsewhere.
  bool resizes = traits.kind == TFrameKind::Sizable && !traits.maximized && !traits.minimized;
  if (!resizes) {
    return y < frame.top ? kHitCaption : kHitBorder;
  }
  // Example with all borders 4 on an 800 x 600 window: at x 790, y 598 the point is at the bottom
  // (598 >= 596) and within 12 of the right edge (790 >= 788), so it is bottom-right.
  int reachX = std::max({frame.left, frame.right, kCornerReach});
  int reachY = std::max({frame.bottom, kCornerReach});
  bool atLeft = x < frame.left;
  bool atRight = x >= window.width - frame.right;
  // Only the top kTopResizeBand rows of the caption bar resize; the rest of the bar falls through
  // to kHitCaption.
  bool atTop = y < kTopResizeBand;
  bool atBottom = y >= window.height - frame.bottom;
  bool nearLeft = x < reachX;
  bool nearRight = x >= window.width - reachX;
  bool nearTop = y < reachY;
  bool nearBottom = y >= window.height - reachY;
  if ((atTop && nearLeft) || (atLeft && nearTop)) {
    return kHitTopLeft;
  }
  if ((atTop && nearRight) || (atRight && nearTop)) {
    return kHitTopRight;
  }
  if ((atBottom && nearLeft) || (atLeft && nearBottom)) {
    return kHitBottomLeft;
  }
  if ((atBottom && nearRight) || (atRight && nearBottom)) {
    return kHitBottomRight;
  }
  if (atTop) {
    return kHitTop;
  }
  if (atLeft) {
    return kHitLeft;
  }
  if (atRight) {
    return kHitRight;
  }
  if (atBottom) {
    return kHitBottom;
  }
  return kHitCaption;
}

}  // namespace tessalo::skin
