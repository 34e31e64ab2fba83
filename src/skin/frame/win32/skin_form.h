#pragma once
// TSkinForm: takes over one top-level window. Its frame (borders, caption bar with icon,
// title and caption buttons) is drawn from the skin, the window is shaped by the
// borders' transparent parts, and every non-client message is answered here. The
// client area keeps its size when the skin comes and when it goes.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/component.h"
#include "framework/handles.h"

#include "skin/data/win32/skin_data.h"
#include "skin/frame/caption_hint.h"
#include "skin/frame/win32/frame_painter.h"
#include "skin/frame/win32/system_menu.h"
#include "skin/menus/menu_rules.h"

namespace tessalo::skin {

class TSkinForm {
 public:
  enum class TState { Unskinned, Skinned, Destroyed };

  // Subclasses window at once; the frame changes on kMsgApplySkin (Apply).
  // onDestroyed runs last when the window is destroyed; it may delete this object.
  TSkinForm(HWND window, TSkinData& skin, std::function<void(TSkinForm*)> onDestroyed);
  // Gives the window back (Remove) when it still exists.
  ~TSkinForm();
  TSkinForm(const TSkinForm&) = delete;
  TSkinForm& operator=(const TSkinForm&) = delete;

  HWND Window() const { return window_; }
  TSkinData& Skin() const { return skin_; }
  TState State() const { return state_; }
  const TFrameSizes& Sizes() const { return sizes_; }

  // Skins the frame: the client area keeps its size.
  void Apply();
  // The platform frame back, client size kept, subclass removed.
  void Remove();
  // After the skin data changed: new sizes, new frame.
  void Refresh();

  // Hook for the controls' skinning, run once the frame is in place.
  std::function<void(TSkinForm&)> OnSkinControls;
  // Told before a menu of this window opens, so that its popup window is skinned or not.
  std::function<void(TPopupKind)> OnMenuOpening;

  // The caption button hint's window while one has been shown.
  HWND HintWindow() const { return hintWindow_.Get(); }

  // The skinning objects of the window's controls; the form frees those left when the
  // skin is taken off or the window dies.
  void Register(TComponent* skinControl) { controls_.push_back(skinControl); }
  void Unregister(TComponent* skinControl) { std::erase(controls_, skinControl); }
  size_t SkinnedControlCount() const { return controls_.size(); }

 private:
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR data);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleSkinned(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  LRESULT PassOn(UINT message, WPARAM wParam, LPARAM lParam);
  // Lets the platform handle a message that repaints its own caption, hidden.
  LRESULT PassOnUnpainted(UINT message, WPARAM wParam, LPARAM lParam);

  void ReadTraits();
  TFramePicture Picture() const;
  void Repaint();
  void UpdateRegion();
  int ButtonAt(POINT screenPoint) const;
  POINT WindowPoint(POINT screenPoint) const;
  void Press(int index);
  void RunAction(int index);
  void OpenSystemMenu(POINT screenPoint);
  void SetHot(int index);
  void HintTick();
  void ApplyHintStep(TCaptionHintTracker::TStep step);
  void StopHints();
  void FreeSkinnedControls();

  HWND window_;
  TSkinData& skin_;
  std::function<void(TSkinForm*)> onDestroyed_;
  TState state_ = TState::Unskinned;
  bool subclassed_ = false;
  TWindowTraits traits_;
  TFrameSizes sizes_;
  Size nativeNonClient_;
  std::vector<TCaptionButtonSlot> buttons_;
  int hot_ = -1;
  int pressed_ = -1;
  bool pressedUnderCursor_ = false;
  bool trackingLeave_ = false;
  Size regionSize_;
  std::vector<TComponent*> controls_;
  std::unique_ptr<TSkinSystemMenu> systemMenu_;  // while it is open
  TCaptionHintTracker hint_;
  bool hintTimer_ = false;
  UniqueWindow hintWindow_;
};

}  // namespace tessalo::skin
