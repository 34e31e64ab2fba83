#pragma once
// Where the parts of a skinned window frame lie: border widths from the skin, which
// caption buttons show and where, the title's box and what every point of the frame is
// (the whole non-client hit test is answered from here, never by the platform).

#include <cstdint>
#include <string>
#include <vector>

#include "framework/layout/geometry.h"
#include "skin/data/skin_model.h"

namespace tessalo::skin {

struct TFrameSizes {
  int left = 0;
  int top = 0;  // the caption bar
  int right = 0;
  int bottom = 0;
  bool operator==(const TFrameSizes&) const = default;
};

enum class TFrameKind { Sizable, FixedCaption, NoCaption, Dialog };

// Border widths of the skin, each capped so that a hostile skin cannot make the
// arithmetic of window sizes overflow; all 0 for a window without caption.
TFrameSizes FrameSizesOf(const TSkinModel& skin, TFrameKind kind);

struct TWindowTraits {
  TFrameKind kind = TFrameKind::Sizable;
  bool maximized = false;
  bool minimized = false;
  bool active = true;
  bool sysMenu = true;
  bool minimizeBox = true;
  bool maximizeBox = true;
  bool helpBox = false;
  bool messageDialog = false;
};

// Caption button actions with a meaning of their own.
enum TCaptionAction : int32_t {
  kActionClose = 0,
  kActionMaximize = 1,
  kActionMinimize = 2,
  kActionIcon = 3,
  kActionHelp = 4,
  kActionIconAlt = 11,
  kActionMenu = 12,
};

bool IsIconAction(int32_t action);

struct TCaptionButtonSlot {
  const TDataSkinSysButton* button = nullptr;
  Rect rect;  // window coordinates
  bool enabled = true;
};

// Visibility codes of a button against the window; codes that ask the window itself
// (1000-2000) answer from askWindow.
bool CaptionButtonShown(const TDataSkinSysButton& button, const TWindowTraits& window);

// The shown buttons with their places; icon buttons take iconSize when their image is
// empty. titleBox positions buttons aligned to the title.
std::vector<TCaptionButtonSlot> LayoutCaptionButtons(const TSysButtonList& buttons,
                                                     const TWindowTraits& window, int windowWidth,
                                                     const Rect& titleBox, Size iconSize);

// The frame (from 1) a caption button shows: 1 rest, 2 pressed, 3 hot, 4 inactive or
// disabled; images with fewer than 4 frames rest on 1.
enum class TButtonState { Normal, Pressed, Hot };
int CaptionButtonFrame(TButtonState state, bool enabled, bool windowActive, int frameCount);

// The title's box in the caption bar (window coordinates) for a text textWidth wide.
Rect TitleBox(const TDataSkinTitle* title, const TWindowTraits& window, int windowWidth,
              const TFrameSizes& frame, int textWidth, int textHeight);

// Non-client hit-test codes, as the platform numbers them.
enum THitCode : int {
  kHitNowhere = 0,
  kHitClient = 1,
  kHitCaption = 2,
  kHitLeft = 10,
  kHitRight = 11,
  kHitTop = 12,
  kHitTopLeft = 13,
  kHitTopRight = 14,
  kHitBottom = 15,
  kHitBottomLeft = 16,
  kHitBottomRight = 17,
  kHitBorder = 18,
};

// What point (window coordinates) is on a window of size `window` with this frame. Only
// a sizable, normal window resizes; caption buttons are part of the caption (their
// clicks are the frame's own), so no point ever reaches the platform's buttons.
int FrameHitTest(Size window, const TFrameSizes& frame, const TWindowTraits& traits, int x, int y);

}  // namespace tessalo::skin
