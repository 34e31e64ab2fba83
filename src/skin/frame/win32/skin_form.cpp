/*
 * Draws one top-level window's frame from the skin by subclassing the window and answering its
 * non-client messages in place of the platform. Apply records the native frame size, marks the
 * form Skinned and resizes the window so that WM_NCCALCSIZE, answered by HandleSkinned, shrinks it
 * by the skin's border sizes; Remove reverses this with the recorded native size. Repaint builds a
 * TFramePicture, keeps its button layout in buttons_ and paints it, so hit testing, pressing and
 * hints use the last painted positions. Button presses go through mouse capture and post
 * WM_SYSCOMMAND, and a timer feeds the caption button hints. On WM_NCDESTROY the form marks itself
 * Destroyed before its owner's callback may delete it.
 */
#include "skin/frame/win32/skin_form.h"

#include <commctrl.h>
#include <windowsx.h>

#include "framework/application.h"
#include "skin/frame/win32/skin_messages.h"
#include "skin/primitives/win32/skin_colours.h"

namespace tessalo::skin {
namespace {

// Both RemoveWindowSubclass calls must pass this id with SubclassProc, or the subclass stays in
// place.
constexpr UINT_PTR kSubclassId = 0x7E55;
// The frame's timer: it watches the caption button under the pointer for its hint.
constexpr UINT_PTR kHintTimerId = 0x7E57;
// Each tick only asks the tracker for a step; the hint delays come from the registry, so a show or
// hide can come up to one period after it is due.
constexpr UINT kHintTimerMs = 250;
// The hint stands this far below the pointer.
constexpr int kHintBelowCursor = 24;

// A failed call leaves the zeroed buffer and gives an empty name.
std::string ClassNameOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// Tries the window's small icon, then ICON_SMALL2, then the class's small icon, then the class's
// large icon; returns null when none is set.
HICON SmallIconOf(HWND window) {
  auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
  if (icon == nullptr) {
    icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL2, 0));
  }
  if (icon == nullptr) {
    icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICONSM));
  }
  if (icon == nullptr) {
    icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON));
  }
  return icon;
}

Size WindowSize(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return {r.right - r.left, r.bottom - r.top};
}

// The client rectangle starts at (0, 0), so right and bottom are the width and height.
Size ClientSizeOf(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return {r.right, r.bottom};
}

// SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE again, so new frame sizes take effect while
// position, z order and activation stay.
constexpr UINT kResizeInPlace =
    SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

}  // namespace

// The form itself is the subclass data that SubclassProc reads back; if SetWindowSubclass fails,
// subclassed_ stays false and Apply and Remove do nothing.
TSkinForm::TSkinForm(HWND window, TSkinData& skin, std::function<void(TSkinForm*)> onDestroyed)
    : window_(window), skin_(skin), onDestroyed_(std::move(onDestroyed)) {
  ReadTraits();
  subclassed_ = SetWindowSubclass(window_, SubclassProc, kSubclassId,
                                  reinterpret_cast<DWORD_PTR>(this)) != FALSE;
}

// A Destroyed form has already lost its subclass in WM_NCDESTROY; otherwise Remove frees the
// controls and FreeSkinnedControls finds the list empty.
TSkinForm::~TSkinForm() {
  if (state_ != TState::Destroyed) {
    Remove();
  }
  FreeSkinnedControls();
}

// The loop ends only because each deleted object takes itself out of controls_; without that it
// would delete the same pointer forever.
void TSkinForm::FreeSkinnedControls() {
  // Each one unregisters itself and gives its control back its own handler.
  while (!controls_.empty()) {
    delete controls_.back();
  }
}

// The order of tests decides the kind: a window without both WS_CAPTION bits is NoCaption, then
// message dialogs and modal frames are Dialog even with WS_THICKFRAME, then Sizable.
// WS_OVERLAPPEDWINDOW, for example, has WS_CAPTION and WS_THICKFRAME and no modal frame, so it is
// Sizable.
void TSkinForm::ReadTraits() {
  LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
  LONG_PTR exStyle = GetWindowLongPtrW(window_, GWL_EXSTYLE);
  std::string className = ClassNameOf(window_);
  bool messageDialog = className == "#32770" || className == "TMessageForm";
  traits_.messageDialog = messageDialog;
  if ((style & WS_CAPTION) != WS_CAPTION) {
    traits_.kind = TFrameKind::NoCaption;
  } else if (messageDialog || (style & DS_MODALFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
    traits_.kind = TFrameKind::Dialog;
  } else if (style & WS_THICKFRAME) {
    traits_.kind = TFrameKind::Sizable;
  } else {
    traits_.kind = TFrameKind::FixedCaption;
  }
  traits_.sysMenu = (style & WS_SYSMENU) != 0;
  traits_.minimizeBox = (style & WS_MINIMIZEBOX) != 0;
  traits_.maximizeBox = (style & WS_MAXIMIZEBOX) != 0;
  traits_.helpBox = (exStyle & WS_EX_CONTEXTHELP) != 0;
  traits_.maximized = IsZoomed(window_) != FALSE;
  traits_.minimized = IsIconic(window_) != FALSE;
}

// The state becomes Skinned before SetWindowPos so that the WM_NCCALCSIZE it causes is answered
// with the skin's sizes. Example: a 816x639 window with an 800x600 client records 16x39 as native;
// with skin sizes 4, 30, 4, 4 it becomes 808x634 and the client stays 800x600.
void TSkinForm::Apply() {
  if (state_ != TState::Unskinned || !subclassed_) {
    return;
  }
  ReadTraits();
  Size window = WindowSize(window_);
  Size client = ClientSizeOf(window_);
  nativeNonClient_ = {window.width - client.width, window.height - client.height};
  sizes_ = FrameSizesOf(skin_.Skin(), traits_.kind);
  state_ = TState::Skinned;
  if (traits_.kind != TFrameKind::NoCaption) {
    // A maximized or minimized window keeps its size; only its frame is recalculated.
    if (traits_.maximized || traits_.minimized) {
      SetWindowPos(window_, nullptr, 0, 0, 0, 0, kResizeInPlace | SWP_NOSIZE);
    } else {
      SetWindowPos(window_, nullptr, 0, 0, client.width + sizes_.left + sizes_.right,
                   client.height + sizes_.top + sizes_.bottom, kResizeInPlace);
    }
    UpdateRegion();
    Repaint();
  }
  if (OnSkinControls) {
    OnSkinControls(*this);
  }
  SendMessageW(window_, kMsgSkinApplied, 0, kSkinMagic);
  if (const TSkinFormEvent& after = skin_.OnAfterSkinForm()) {
    after(nullptr, window_, ClassNameOf(window_));
  }
  // The hint timer starts only if the form is still Skinned after the hook, the message and the
  // skin's event have run.
  if (state_ == TState::Skinned && traits_.kind != TFrameKind::NoCaption) {
    hintTimer_ = SetTimer(window_, kHintTimerId, kHintTimerMs, nullptr) != 0;
  }
}

// Kills the timer and resets the tracker; a handle that IsWindow reports dead is released rather
// than reset.
void TSkinForm::StopHints() {
  if (hintTimer_) {
    KillTimer(window_, kHintTimerId);
    hintTimer_ = false;
  }
  hint_.Reset();
  if (!IsWindow(hintWindow_.Get())) {
    hintWindow_.Release();  // gone with its owner
  }
  hintWindow_.Reset();
}

// hot_ alone is not enough: the pointer is tested again, and no hint is asked for while a button
// is held. Hints are off unless the option is set and the window is active.
void TSkinForm::HintTick() {
  bool on = Has(skin_.Options(), xoCaptionButtonHint) && traits_.active;
  int hovered = -1;
  if (pressed_ < 0 && hot_ >= 0) {
    POINT cursor{};
    GetCursorPos(&cursor);
    if (ButtonAt(cursor) == hot_) {
      hovered = hot_;
    }
  }
  THintPauses pauses{Screen().HintRegistry().InitialDelay(),
                     Screen().HintRegistry().AutoPopDelay()};
  ApplyHintStep(hint_.Tick(on, hovered, GetTickCount(), pauses));
}

// Hide hides the tooltip and clears its text; Show sets text and position; any other step does
// nothing. The index is checked because buttons_ is replaced on each Repaint and may no longer
// hold the tracker's button.
void TSkinForm::ApplyHintStep(TCaptionHintTracker::TStep step) {
  if (step == TCaptionHintTracker::TStep::Hide) {
    if (hintWindow_) {
      SendMessageW(hintWindow_.Get(), TTM_TRACKACTIVATE, FALSE, 0);
      SetWindowTextW(hintWindow_.Get(), L"");
    }
    return;
  }
  int index = hint_.Button();
  if (step != TCaptionHintTracker::TStep::Show || index < 0 ||
      static_cast<size_t>(index) >= buttons_.size()) {
    return;
  }
  const TCaptionButtonSlot& slot = buttons_[static_cast<size_t>(index)];
  std::string ascii =
      CaptionHintText(slot.button->action, IsZoomed(window_) != FALSE, IsIconic(window_) != FALSE);
  // An empty text means this button gets no hint.
  if (ascii.empty()) {
    return;
  }
  // Each narrow character becomes one wide character.
  std::wstring text(ascii.begin(), ascii.end());
  if (!hintWindow_) {
    // Created once and then reused: a tracking tooltip owned by the window with one tool, id 1,
    // which the later messages name again.
    hintWindow_.Reset(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                      WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0, 0, 0, window_,
                                      nullptr, GetModuleHandleW(nullptr), nullptr));
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = window_;
    tool.uId = 1;
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(hintWindow_.Get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  TTTOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.hwnd = window_;
  tool.uId = 1;
  tool.lpszText = text.data();
  SendMessageW(hintWindow_.Get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  // The text as the window's own too, so that tools from outside can read it.
  SetWindowTextW(hintWindow_.Get(), text.c_str());
  RECT w{};
  GetWindowRect(window_, &w);
  POINT cursor{};
  GetCursorPos(&cursor);
  // Slot rectangles are relative to the window, so adding the window's left edge gives screen x: a
  // window at x 100 with a button at 700 puts the hint at 800.
  SendMessageW(hintWindow_.Get(), TTM_TRACKPOSITION, 0,
               MAKELPARAM(w.left + slot.rect.left, cursor.y + kHintBelowCursor));
  SendMessageW(hintWindow_.Get(), TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

// The client size is read before anything changes. The subclass is removed before SetWindowPos, so
// the platform computes its own frame for the restored size, client plus nativeNonClient_ from
// Apply.
void TSkinForm::Remove() {
  if (!subclassed_) {
    return;
  }
  bool wasSkinned = state_ == TState::Skinned && traits_.kind != TFrameKind::NoCaption;
  Size client = ClientSizeOf(window_);
  state_ = TState::Unskinned;
  StopHints();
  RemoveWindowSubclass(window_, SubclassProc, kSubclassId);
  subclassed_ = false;
  FreeSkinnedControls();
  // Capture is released only when a held caption button holds it.
  if (GetCapture() == window_ && pressed_ >= 0) {
    ReleaseCapture();
  }
  if (!wasSkinned) {
    return;
  }
  // A null region gives the window back its full rectangle.
  SetWindowRgn(window_, nullptr, TRUE);
  if (IsZoomed(window_) || IsIconic(window_)) {
    SetWindowPos(window_, nullptr, 0, 0, 0, 0, kResizeInPlace | SWP_NOSIZE);
  } else {
    SetWindowPos(window_, nullptr, 0, 0, client.width + nativeNonClient_.width,
                 client.height + nativeNonClient_.height, kResizeInPlace);
  }
  RedrawWindow(window_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// regionSize_ is cleared so that UpdateRegion reshapes even when the window's size does not
// change; the new skin's borders may differ.
void TSkinForm::Refresh() {
  if (state_ != TState::Skinned) {
    return;
  }
  Size client = ClientSizeOf(window_);
  sizes_ = FrameSizesOf(skin_.Skin(), traits_.kind);
  regionSize_ = {};
  if (traits_.kind != TFrameKind::NoCaption && !traits_.maximized && !traits_.minimized) {
    SetWindowPos(window_, nullptr, 0, 0, client.width + sizes_.left + sizes_.right,
                 client.height + sizes_.top + sizes_.bottom, kResizeInPlace);
  }
  UpdateRegion();
  Repaint();
}

// The title buffer has room for the terminator; copied may be shorter than the length asked for,
// or zero on failure, so the text is cut to it.
TFramePicture TSkinForm::Picture() const {
  TFramePicture picture;
  picture.window = WindowSize(window_);
  picture.sizes = sizes_;
  picture.traits = traits_;
  int length = GetWindowTextLengthW(window_);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  int copied = GetWindowTextW(window_, text.data(), length + 1);
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  picture.title = text + L" ";
  picture.icon = SmallIconOf(window_);
  LayoutFrame(skin_, picture);
  picture.hotButton = hot_;
  // The pressed button is drawn down only while the pointer is over it, so dragging off shows it
  // raised.
  picture.pressedButton = pressedUnderCursor_ ? pressed_ : -1;
  return picture;
}

void TSkinForm::Repaint() {
  if (state_ != TState::Skinned || traits_.kind == TFrameKind::NoCaption) {
    return;
  }
  TFramePicture picture = Picture();
  // Kept so that ButtonAt, Press and the hints use the layout just painted.
  buttons_ = picture.buttons;
  try {
    PaintFrameToWindow(window_, skin_, picture);
  } catch (const std::exception&) {
    // The frame stays as it was; painting must not end the window's message.
  }
}

// Reshapes only when the window's size differs from the last shaped size; minimized windows are
// skipped and maximized ones get the plain rectangle.
void TSkinForm::UpdateRegion() {
  if (state_ != TState::Skinned || traits_.kind == TFrameKind::NoCaption || traits_.minimized) {
    return;
  }
  Size size = WindowSize(window_);
  if (size == regionSize_) {
    return;
  }
  regionSize_ = size;
  if (traits_.maximized) {
    SetWindowRgn(window_, nullptr, TRUE);
    return;
  }
  UniqueRegion region = BuildFrameRegion(skin_, Picture());
  // The system owns the region once it is set.
  if (SetWindowRgn(window_, region.Get(), TRUE)) {
    region.Release();
  }
}

// Window coordinates start at the frame's top-left corner, the space of slot rectangles and
// FrameHitTest.
POINT TSkinForm::WindowPoint(POINT screenPoint) const {
  RECT r{};
  GetWindowRect(window_, &r);
  return {screenPoint.x - r.left, screenPoint.y - r.top};
}

// Rectangles are half-open: a button at left 700, width 30, takes x 700 to 729. The first match
// wins; -1 when none.
int TSkinForm::ButtonAt(POINT screenPoint) const {
  POINT p = WindowPoint(screenPoint);
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const Rect& r = buttons_[i].rect;
    if (p.x >= r.left && p.x < r.Right() && p.y >= r.top && p.y < r.Bottom()) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void TSkinForm::SetHot(int index) {
  // Mouse moves within the same button cause no repaint.
  if (index == hot_) {
    return;
  }
  hot_ = index;
  ApplyHintStep(hint_.Reset());  // the pointer left the button: its hint goes at once
  Repaint();
}

// Icon and menu buttons open the system menu under the button at once, before the enabled test.
// Other enabled buttons capture the mouse; their action runs on WM_LBUTTONUP. index must lie
// within buttons_.
void TSkinForm::Press(int index) {
  ApplyHintStep(hint_.Reset());
  if (GetForegroundWindow() != window_) {
    SetForegroundWindow(window_);
  }
  const TCaptionButtonSlot& slot = buttons_[static_cast<size_t>(index)];
  if (IsIconAction(slot.button->action) || slot.button->action == kActionMenu) {
    RECT r{};
    GetWindowRect(window_, &r);
    OpenSystemMenu({r.left + slot.rect.left, r.top + slot.rect.Bottom()});
    return;
  }
  if (!slot.enabled) {
    return;
  }
  pressed_ = index;
  pressedUnderCursor_ = true;
  SetCapture(window_);
  Repaint();
}

// Commands are posted, so they run after the current message returns; maximize toggles with the
// zoom state, and any other action does nothing.
void TSkinForm::RunAction(int index) {
  const TCaptionButtonSlot& slot = buttons_[static_cast<size_t>(index)];
  WPARAM command = 0;
  switch (slot.button->action) {
    case kActionClose:
      command = SC_CLOSE;
      break;
    case kActionMaximize:
      command = IsZoomed(window_) ? SC_RESTORE : SC_MAXIMIZE;
      break;
    case kActionMinimize:
      command = SC_MINIMIZE;
      break;
    case kActionHelp:
      command = SC_CONTEXTHELP;
      break;
    default:
      return;
  }
  PostMessageW(window_, WM_SYSCOMMAND, command, 0);
}

// Track blocks until the menu closes; while systemMenu_ is set, HandleSkinned routes menu
// measuring, drawing and WM_MENUCHAR to it. The traits are read again so the menu reflects the
// current zoom state; command 0 means nothing was chosen.
void TSkinForm::OpenSystemMenu(POINT screenPoint) {
  if (systemMenu_) {
    return;  // already open: a second request neither reopens nor closes the window
  }
  traits_.maximized = IsZoomed(window_) != FALSE;
  traits_.minimized = IsIconic(window_) != FALSE;
  systemMenu_ = std::make_unique<TSkinSystemMenu>(window_, skin_, traits_);
  if (OnMenuOpening) {
    OnMenuOpening(TPopupKind::SystemMenu);
  }
  UINT command = systemMenu_->Track(screenPoint);
  systemMenu_.reset();
  if (command != 0) {
    PostMessageW(window_, WM_SYSCOMMAND, command, 0);
  }
}

// For WM_NCDESTROY the callback is copied first because it may delete the form, destroying
// onDestroyed_ while it runs; after the call nothing of the form is touched. State Destroyed makes
// the destructor skip Remove.
LRESULT CALLBACK TSkinForm::SubclassProc(HWND, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR data) {
  auto* form = reinterpret_cast<TSkinForm*>(data);
  if (message == WM_NCDESTROY) {
    // Explicit end of life: after this the manager forgets (and frees) the object.
    HWND window = form->window_;
    RemoveWindowSubclass(window, SubclassProc, kSubclassId);
    form->subclassed_ = false;
    form->state_ = TState::Destroyed;
    form->StopHints();
    std::function<void(TSkinForm*)> gone = form->onDestroyed_;
    LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    if (gone) {
      gone(form);
    }
    return result;
  }
  return form->Handle(message, wParam, lParam);
}

LRESULT TSkinForm::PassOn(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefSubclassProc(window_, message, wParam, lParam);
}

// With WS_VISIBLE cleared, default handling updates the text or icon without painting the platform
// caption over the skinned one. The bit is added to the current style, keeping changes made
// meanwhile.
LRESULT TSkinForm::PassOnUnpainted(UINT message, WPARAM wParam, LPARAM lParam) {
  LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
  bool visible = (style & WS_VISIBLE) != 0;
  if (visible) {
    SetWindowLongPtrW(window_, GWL_STYLE, style & ~WS_VISIBLE);
  }
  LRESULT result = PassOn(message, wParam, lParam);
  if (visible) {
    SetWindowLongPtrW(window_, GWL_STYLE, GetWindowLongPtrW(window_, GWL_STYLE) | WS_VISIBLE);
  }
  return result;
}

// The first switch works in any state; every other message reaches HandleSkinned only for a
// skinned window with a caption. kMsgIsSkinned answers 1 whenever the subclass is in place.
LRESULT TSkinForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kMsgApplySkin:
      Apply();
      return 0;
    case kMsgIsSkinned:
      return 1;
    case WM_INITMENUPOPUP:
      if (OnMenuOpening) {
        bool system = HIWORD(lParam) != 0;  // the platform marks its window menu
        OnMenuOpening(system ? TPopupKind::SystemMenu : TPopupKind::WindowMenu);
      }
      break;
    case WM_TIMER:
      if (wParam == kHintTimerId) {
        HintTick();
        return 0;
      }
      break;
    case WM_ERASEBKGND:
      if (traits_.messageDialog && state_ == TState::Skinned) {
        RECT client;
        GetClientRect(window_, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, skin_.ButtonFaceBrush());
        return 1;
      }
      break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORBTN:
      if (traits_.messageDialog && state_ == TState::Skinned) {
        // Default handling runs first; its returned brush is replaced by the skin's button face.
        PassOn(message, wParam, lParam);
        auto dc = reinterpret_cast<HDC>(wParam);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ResolveColour(skin_.Skin().colours[kWindowText]));
        return reinterpret_cast<LRESULT>(skin_.ButtonFaceBrush());
      }
      break;
    default:
      break;
  }
  if (state_ != TState::Skinned || traits_.kind == TFrameKind::NoCaption) {
    return PassOn(message, wParam, lParam);
  }
  bool handled = false;
  LRESULT result = HandleSkinned(message, wParam, lParam, handled);
  return handled ? result : PassOn(message, wParam, lParam);
}

// handled starts true; a branch that wants default handling sets it false. screen is meaningful
// only for non-client mouse messages.
LRESULT TSkinForm::HandleSkinned(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = true;
  POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_MEASUREITEM:
      // wParam 0 marks a menu item, here an owner-drawn item of the open system menu.
      if (systemMenu_ && wParam == 0 &&
          systemMenu_->Measure(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam))) {
        return TRUE;
      }
      handled = false;
      return 0;
    case WM_MENUCHAR:
      if (systemMenu_) {
        return systemMenu_->MenuChar(static_cast<wchar_t>(LOWORD(wParam)));
      }
      handled = false;
      return 0;
    case WM_DRAWITEM:
      if (systemMenu_ && wParam == 0 &&
          systemMenu_->Draw(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam))) {
        return TRUE;
      }
      handled = false;
      return 0;
    case WM_NCCALCSIZE: {
      // With wParam FALSE the rectangle is left as it is.
      if (!wParam) {
        return 0;
      }
      // Shrinks the proposed client rectangle by the skin's borders and clamps it at zero size: a
      // 808x634 window with sizes 4, 30, 4, 4 gives an 800x600 client.
      RECT& r = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0];
      r.left += sizes_.left;
      r.top += sizes_.top;
      r.right -= sizes_.right;
      r.bottom -= sizes_.bottom;
      if (r.right < r.left) {
        r.right = r.left;
      }
      if (r.bottom < r.top) {
        r.bottom = r.top;
      }
      return 0;
    }
    case WM_NCHITTEST: {
      POINT p = WindowPoint(screen);
      return FrameHitTest(WindowSize(window_), sizes_, traits_, p.x, p.y);
    }
    case WM_NCPAINT:
      Repaint();
      return 0;
    case WM_NCACTIVATE:
      // Deactivation is never refused; the platform does not paint its caption.
      traits_.active = wParam != FALSE;
      if (!traits_.active) {
        // Losing activation hides any hint at once.
        ApplyHintStep(hint_.Reset());
      }
      Repaint();
      return TRUE;
    case WM_SETTEXT:
    case WM_SETICON: {
      LRESULT result = PassOnUnpainted(message, wParam, lParam);
      Repaint();
      return result;
    }
    case WM_NCMOUSEMOVE: {
      // Asks once for WM_NCMOUSELEAVE; the flag is cleared when the leave arrives.
      if (!trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | TME_NONCLIENT, window_, 0};
        trackingLeave_ = TrackMouseEvent(&track) != FALSE;
      }
      int index = ButtonAt(screen);
      // An inactive window shows no hot button, but a move over a button is still not passed on.
      SetHot(traits_.active ? index : -1);
      if (index >= 0) {
        return 0;
      }
      handled = false;
      return 0;
    }
    case WM_NCMOUSELEAVE:
      trackingLeave_ = false;
      SetHot(-1);
      return 0;
    case WM_NCLBUTTONDOWN: {
      int index = ButtonAt(screen);
      if (index >= 0) {
        Press(index);
        return 0;
      }
      if (wParam == HTCAPTION && traits_.maximized) {
        return 0;  // a maximized window is not dragged
      }
      handled = false;
      return 0;
    }
    case WM_NCLBUTTONDBLCLK: {
      int index = ButtonAt(screen);
      // A double click on the icon closes the window; on another button it presses again.
      if (index >= 0) {
        if (IsIconAction(buttons_[static_cast<size_t>(index)].button->action)) {
          PostMessageW(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
        } else {
          Press(index);
        }
        return 0;
      }
      // The caption's double click maximizes or restores only a sizable window with a maximize
      // box; it is never passed on.
      if (wParam == HTCAPTION) {
        if (traits_.maximizeBox && traits_.kind == TFrameKind::Sizable) {
          PostMessageW(window_, WM_SYSCOMMAND, IsZoomed(window_) ? SC_RESTORE : SC_MAXIMIZE, 0);
        }
        return 0;
      }
      handled = false;
      return 0;
    }
    // Under capture the point comes in client coordinates, negative above the client area, and is
    // turned to screen coordinates for ButtonAt.
    case WM_MOUSEMOVE:
      if (pressed_ >= 0) {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(window_, &p);
        bool under = ButtonAt(p) == pressed_;
        if (under != pressedUnderCursor_) {
          pressedUnderCursor_ = under;
          Repaint();
        }
        return 0;
      }
      handled = false;
      return 0;
    case WM_LBUTTONUP:
      if (pressed_ >= 0) {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(window_, &p);
        // Press state and capture are cleared before the action runs, and it runs only when
        // released over the pressed button.
        int index = pressed_;
        bool run = ButtonAt(p) == index;
        pressed_ = -1;
        pressedUnderCursor_ = false;
        ReleaseCapture();
        Repaint();
        if (run) {
          RunAction(index);
        }
        return 0;
      }
      handled = false;
      return 0;
    case WM_CAPTURECHANGED:
      // Capture taken elsewhere cancels the press without its action; the message still goes on.
      if (pressed_ >= 0) {
        pressed_ = -1;
        pressedUnderCursor_ = false;
        Repaint();
      }
      handled = false;
      return 0;
    case WM_NCRBUTTONDOWN:
      // Swallowed so the platform opens no menu of its own; the skinned one opens on
      // WM_NCRBUTTONUP over the caption.
      return 0;
    case WM_NCRBUTTONUP:
      if (wParam == HTCAPTION) {
        OpenSystemMenu(screen);
        return 0;
      }
      handled = false;
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are masked, as the platform requires.
      if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == ' ') {
        // Alt+Space opens the menu; a quick second one opens it again, never closes.
        POINT origin{0, 0};
        ClientToScreen(window_, &origin);
        OpenSystemMenu(origin);
        return 0;
      }
      handled = false;
      return 0;
    case WM_GETMINMAXINFO: {
      LRESULT result = PassOn(message, wParam, lParam);
      // Maximized, the whole skinned frame stays on the work area.
      HMONITOR monitor = MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST);
      MONITORINFO info{sizeof info};
      if (GetMonitorInfoW(monitor, &info)) {
        auto* minMax = reinterpret_cast<MINMAXINFO*>(lParam);
        // The position is relative to the monitor's origin: a 1920x1080 monitor with a 40-pixel
        // bar at the bottom gives position (0, 0) and size 1920x1040.
        minMax->ptMaxPosition = {info.rcWork.left - info.rcMonitor.left,
                                 info.rcWork.top - info.rcMonitor.top};
        minMax->ptMaxSize = {info.rcWork.right - info.rcWork.left,
                             info.rcWork.bottom - info.rcWork.top};
      }
      return result;
    }
    case WM_SIZE: {
      LRESULT result = PassOn(message, wParam, lParam);
      // The size type gives the new zoom state before the region and frame are redone.
      traits_.maximized = wParam == SIZE_MAXIMIZED;
      traits_.minimized = wParam == SIZE_MINIMIZED;
      UpdateRegion();
      Repaint();
      return result;
    }
    case WM_WINDOWPOSCHANGED: {
      LRESULT result = PassOn(message, wParam, lParam);
      traits_.maximized = IsZoomed(window_) != FALSE;
      traits_.minimized = IsIconic(window_) != FALSE;
      return result;
    }
    default:
      handled = false;
      return 0;
  }
}

}  // namespace tessalo::skin
