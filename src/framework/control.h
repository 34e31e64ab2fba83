#pragma once
// Visual controls. Every control of this framework is a real window: the
// platform, accessibility tools and test drivers see it with its class and caption.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/component.h"
#include "framework/graphics.h"
#include "framework/layout/geometry.h"

namespace tessalo {

class TWinControl;

enum TCursor { crDefault, crArrow, crHandPoint, crHourGlass, crIBeam };

struct CreateParams {
  std::string windowClass;  // a system class, or empty for our own class named after the type
  std::string caption;
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  DWORD exStyle = 0;
};

class TControl : public TComponent {
  TESSALO_CLASS(TControl, TComponent)

 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);

  const Rect& BoundsRect() const { return bounds_; }
  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.width; }
  int Height() const { return bounds_.height; }
  void SetBounds(int left, int top, int width, int height);
  void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
  void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
  void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
  void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
  // Client size seen by children; a form's differs from its bounds.
  virtual Size ClientSize() const { return {bounds_.width, bounds_.height}; }

  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);
  TAnchors Anchors() const { return anchors_; }
  void SetAnchors(TAnchors anchors);
  // Takes the current place as the reference for the anchors.
  void UpdateAnchorOrigin();
  // Bounds placed by the parent's layout; the anchor origin stays.
  void SetLayoutBounds(const Rect& bounds);
  Rect AnchoredBounds(Size parentClient) const;

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);

  const std::string& Caption() const { return caption_; }
  virtual void SetCaption(const std::string& caption);
  // The current text: the window's own when it has one (edits change it).
  virtual std::string Text() const;
  virtual void SetText(const std::string& text) { SetCaption(text); }

  const std::string& Hint() const { return hint_; }
  virtual void SetHint(const std::string& hint);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool show) { showHint_ = show; }

  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor) { cursor_ = cursor; }

  const TFont& Font() const;
  void SetFont(const TFont& font);
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool value);
  TColor Color() const;
  void SetColor(TColor color);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool value);

  Size MinSize() const { return minSize_; }
  void Loaded() override;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  virtual void Click();

 protected:
  void DefineProperties(PropertyList& list) override;
  // Hooks for the windowed side.
  virtual void BoundsChanged() {}
  virtual void VisibilityChanged() {}
  virtual void EnabledChanged() {}
  virtual void CaptionChanged() {}
  virtual void FontChanged() {}
  virtual void ColorChanged() {}
  virtual void HintChanged() {}

  TWinControl* parent_ = nullptr;
  Rect bounds_;
  TAlign align_ = TAlign::alNone;
  TAnchors anchors_ = kDefaultAnchors;
  Rect anchorOrigin_;
  Size anchorParentOrigin_;
  bool visible_ = true;
  bool enabled_ = true;
  std::string caption_;
  std::string hint_;
  bool showHint_ = true;
  TCursor cursor_ = crDefault;
  TFont font_;
  bool parentFont_ = true;
  TColor color_ = clBtnFace;
  bool parentColor_ = true;
  Size minSize_;
};

// A control that owns a window handle and may hold child controls.
class TWinControl : public TControl {
  TESSALO_CLASS(TWinControl, TControl)

 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  HWND Handle() const { return handle_; }
  bool HandleAllocated() const { return handle_ != nullptr; }
  // Creates this window and the windows of all children.
  void CreateHandle();
  void DestroyHandle();

  const std::vector<TControl*>& Controls() const { return controls_; }
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);

  // Places aligned and anchored children in the client area.
  virtual void Realign();

  bool DoubleBuffered() const { return doubleBuffered_; }
  void SetDoubleBuffered(bool value) { doubleBuffered_ = value; }
  int TabOrder() const { return tabOrder_; }
  void SetTabOrder(int order) { tabOrder_ = order; }
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool value) { tabStop_ = value; }
  void SetFocus();
  bool Focused() const;

  // Replaceable message handler; the default is WndProc.
  std::function<LRESULT(UINT, WPARAM, LPARAM)> WindowProc;
  // Hands a message to the window class's own procedure.
  LRESULT DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam);

  std::string Text() const override;

  static TWinControl* FromHandle(HWND window);

 protected:
  virtual void FillCreateParams(CreateParams& params);
  // After the window exists: push stored state into it.
  virtual void InitializeWindow() {}
  virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Notifications reflected from the parent.
  virtual void CommandNotify(WORD /*code*/) {}
  virtual LRESULT NotifyMessage(NMHDR* /*header*/) { return 0; }
  virtual HBRUSH CtlColor(HDC dc);
  // Paints the background and content of windows of our own classes.
  virtual void Paint(HDC dc, const RECT& client);

  void DefineProperties(PropertyList& list) override;
  void BoundsChanged() override;
  void VisibilityChanged() override;
  void EnabledChanged() override;
  void CaptionChanged() override;
  void FontChanged() override;
  void ColorChanged() override;
  void HintChanged() override;

  // Runs fn while notifications of the window's own changes are dropped.
  template <typename Fn>
  void WithoutNotifications(Fn fn) {
    bool saved = muteNotifications_;
    muteNotifications_ = true;
    fn();
    muteNotifications_ = saved;
  }
  bool NotificationsMuted() const { return muteNotifications_; }

  HWND ParentHandle() const;
  // Windows created here that are not this control's own (an up-down, a label).
  virtual void CreateCompanionWindows() {}
  virtual void DestroyCompanionWindows() {}

 private:
  friend LRESULT CALLBACK FrameworkWindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void RegisterOwnClass(const char* className);

  HWND handle_ = nullptr;
  WNDPROC originalProc_ = nullptr;
  std::vector<TControl*> controls_;
  bool doubleBuffered_ = false;
  int tabOrder_ = -1;
  bool tabStop_ = false;
  bool muteNotifications_ = false;
};

LRESULT CALLBACK FrameworkWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace tessalo
