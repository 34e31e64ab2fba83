/*
 * Implements controls and windowed controls. TControl keeps bounds, alignment, anchors, font and
 * colour in fields and calls virtual hooks when they change. TWinControl mirrors those hooks onto
 * a real window: it creates the window with its children in tab order and lays the children out on
 * each resize. Messages run from FrameworkWindowProc through HandleMessage and the replaceable
 * WindowProc to WndProc, and finally to the original or default procedure. A window is tied to its
 * control by a window property, which FromHandle reads and WM_NCDESTROY removes.
 */
#include "framework/control.h"

#include <algorithm>
#include <climits>

#include <windowsx.h>

#include "framework/application.h"
#include "framework/layout/layout.h"

namespace tessalo {

namespace {

const EnumNames kAlignNames = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};
const EnumNames kAnchorNames = {"akLeft", "akTop", "akRight", "akBottom"};
const EnumNames kCursorNames = {"crDefault", "crArrow", "crHandPoint", "crHourGlass", "crIBeam"};
const EnumNames kFontStyleNames = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

// The window property that holds the control pointer read by FromHandle.
constexpr char kControlProperty[] = "TessaloControl";

}  // namespace

// ---- TControl ----

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
  // A control destroyed before its parent takes itself out of the parent's list, so the parent
  // never touches it later.
  if (parent_ != nullptr) {
    parent_->RemoveControl(this);
  }
}

void TControl::SetParent(TWinControl* parent) {
  if (parent_ == parent) {
    return;
  }
  if (parent_ != nullptr) {
    parent_->RemoveControl(this);
  }
  parent_ = parent;
  if (parent_ != nullptr) {
    parent_->InsertControl(this);
    // The anchor origin records the new parent's client size, so anchored moves measure from the
    // parent as it was when the control was parented.
    UpdateAnchorOrigin();
  }
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // Minimum constraints raise the size before the comparison; for example, SetBounds(0, 0, 10, 10)
  // with MinWidth 50 stores a width of 50.
  Rect bounds{left, top, std::max(width, minSize_.width), std::max(height, minSize_.height)};
  if (bounds == bounds_) {
    return;
  }
  bounds_ = bounds;
  // An explicit move resets the anchor origin. SetLayoutBounds does not, so children placed by
  // Realign keep measuring from where they were set.
  UpdateAnchorOrigin();
  BoundsChanged();
}

// Layout's own placement applies no minimum-size clamp and records no new anchor origin.
void TControl::SetLayoutBounds(const Rect& bounds) {
  if (bounds == bounds_) {
    return;
  }
  bounds_ = bounds;
  BoundsChanged();
}

void TControl::SetAlign(TAlign align) {
  align_ = align;
  // While loading, the parent is not realigned for each Align value that is read.
  if (parent_ != nullptr && !IsLoading()) {
    parent_->Realign();
  }
}

void TControl::SetAnchors(TAnchors anchors) {
  anchors_ = anchors;
  UpdateAnchorOrigin();
}

void TControl::UpdateAnchorOrigin() {
  anchorOrigin_ = bounds_;
  // Without a parent, the origin size is zero.
  anchorParentOrigin_ = parent_ != nullptr ? parent_->ClientSize() : Size{};
}

Rect TControl::AnchoredBounds(Size parentClient) const {
  return AnchorBounds(anchorOrigin_, anchorParentOrigin_, parentClient, anchors_);
}

void TControl::SetVisible(bool visible) {
  if (visible_ == visible) {
    return;
  }
  visible_ = visible;
  VisibilityChanged();
}

void TControl::SetEnabled(bool enabled) {
  if (enabled_ == enabled) {
    return;
  }
  enabled_ = enabled;
  EnabledChanged();
}

void TControl::SetCaption(const std::string& caption) {
  caption_ = caption;
  CaptionChanged();
}

std::string TControl::Text() const {
  return caption_;
}

void TControl::SetHint(const std::string& hint) {
  hint_ = hint;
  HintChanged();
}

const TFont& TControl::Font() const {
  // With ParentFont set, the parent's font is read through on every call, so a change in the
  // parent shows without copying.
  if (parentFont_ && parent_ != nullptr) {
    return parent_->Font();
  }
  return font_;
}

void TControl::SetFont(const TFont& font) {
  font_ = font;
  // Setting a font explicitly ends inheritance from the parent.
  parentFont_ = false;
  FontChanged();
}

void TControl::SetParentFont(bool value) {
  // Turning inheritance off keeps the font seen so far by copying the parent's font into the
  // control's own field.
  if (!value && parentFont_ && parent_ != nullptr) {
    font_ = parent_->Font();
  }
  parentFont_ = value;
  FontChanged();
}

TColor TControl::Color() const {
  if (parentColor_ && parent_ != nullptr) {
    return parent_->Color();
  }
  return color_;
}

void TControl::SetColor(TColor color) {
  color_ = color;
  parentColor_ = false;
  ColorChanged();
}

void TControl::SetParentColor(bool value) {
  // Unlike SetParentFont, turning this off goes back to the control's own stored colour without
  // copying the parent's.
  parentColor_ = value;
  ColorChanged();
}

void TControl::Loaded() {
  TComponent::Loaded();
  // The origin is taken again after loading, once both the parent and the bounds from the
  // definition are final.
  UpdateAnchorOrigin();
}

void TControl::Click() {
  if (OnClick && !IsLoading()) {
    OnClick(this);
  }
}

void TControl::DefineProperties(PropertyList& list) {
  TComponent::DefineProperties(list);
  list.AddInteger(
      "Left", [this] { return Left(); }, [this](int64_t v) { SetLeft(int(v)); });
  list.AddInteger(
      "Top", [this] { return Top(); }, [this](int64_t v) { SetTop(int(v)); });
  list.AddInteger(
      "Width", [this] { return Width(); }, [this](int64_t v) { SetWidth(int(v)); });
  list.AddInteger(
      "Height", [this] { return Height(); }, [this](int64_t v) { SetHeight(int(v)); });
  list.AddEnum(
      "Align", kAlignNames, [this] { return int(align_); }, [this](int v) { SetAlign(TAlign(v)); });
  list.AddSet(
      "Anchors", kAnchorNames, [this] { return uint32_t(anchors_); },
      [this](uint32_t v) { SetAnchors(TAnchors(v)); });
  list.AddBool(
      "Visible", [this] { return visible_; }, [this](bool v) { SetVisible(v); });
  list.AddBool(
      "Enabled", [this] { return enabled_; }, [this](bool v) { SetEnabled(v); });
  list.AddString(
      "Caption", [this] { return Text(); }, [this](const std::string& v) { SetCaption(v); });
  list.AddString(
      "Hint", [this] { return hint_; }, [this](const std::string& v) { SetHint(v); });
  list.AddBool(
      "ShowHint", [this] { return showHint_; }, [this](bool v) { SetShowHint(v); });
  list.AddIgnored("ParentShowHint");
  list.AddEnum(
      "Cursor", kCursorNames, [this] { return int(cursor_); },
      [this](int v) { SetCursor(TCursor(v)); });
  list.AddString(
      "Font.Name", [this] { return Font().name; },
      [this](const std::string& v) {
        // Each font part copies the effective font, changes one field and sets it back, which also
        // turns ParentFont off.
        TFont f = Font();
        f.name = v;
        SetFont(f);
      });
  list.AddInteger(
      "Font.Height", [this] { return Font().height; },
      [this](int64_t v) {
        TFont f = Font();
        f.height = int(v);
        SetFont(f);
      });
  list.AddSet(
      "Font.Style", kFontStyleNames, [this] { return uint32_t(Font().style); },
      [this](uint32_t v) {
        TFont f = Font();
        f.style = uint8_t(v);
        SetFont(f);
      });
  list.AddColor(
      "Font.Color", [this] { return Font().color; },
      [this](int32_t v) {
        TFont f = Font();
        f.color = v;
        SetFont(f);
      });
  list.AddIgnored("Font.Charset");
  list.AddBool(
      "ParentFont", [this] { return parentFont_; }, [this](bool v) { SetParentFont(v); });
  list.AddColor(
      "Color", [this] { return Color(); }, [this](int32_t v) { SetColor(v); });
  list.AddBool(
      "ParentColor", [this] { return parentColor_; }, [this](bool v) { SetParentColor(v); });
  list.AddInteger(
      "Constraints.MinWidth", [this] { return minSize_.width; },
      [this](int64_t v) { minSize_.width = int(v); });
  list.AddInteger(
      "Constraints.MinHeight", [this] { return minSize_.height; },
      [this](int64_t v) { minSize_.height = int(v); });
  list.AddEvent("OnClick", [this](TNotifyEvent e) { OnClick = std::move(e); });
  list.AddEvent("OnDblClick", [this](TNotifyEvent e) { OnDblClick = std::move(e); });
}

// ---- TWinControl ----

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {
  // The default WindowProc forwards to the virtual WndProc; a replacement sees every message
  // before the class's own handling.
  WindowProc = [this](UINT message, WPARAM wParam, LPARAM lParam) {
    return WndProc(message, wParam, lParam);
  };
}

TWinControl::~TWinControl() {
  // Owned components (a skinning object among them) go while the window still exists,
  // so they can give it back intact.
  DestroyComponents();
  // Children that are not owned by this control lose their parent first.
  while (!controls_.empty()) {
    // SetParent(nullptr) removes the child from controls_, so the list shrinks on each turn.
    controls_.back()->SetParent(nullptr);
  }
  // The window goes last, after every child has let go of this parent.
  DestroyHandle();
}

TWinControl* TWinControl::FromHandle(HWND window) {
  return window != nullptr ? static_cast<TWinControl*>(GetPropA(window, kControlProperty))
                           : nullptr;
}

void TWinControl::InsertControl(TControl* control) {
  controls_.push_back(control);
}

void TWinControl::RemoveControl(TControl* control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
}

HWND TWinControl::ParentHandle() const {
  return parent_ != nullptr ? parent_->Handle() : nullptr;
}

void TWinControl::FillCreateParams(CreateParams& params) {
  // Every windowed control starts as a clipping child; subclasses add styles here or name a system
  // class.
  params.style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  params.caption = caption_;
  if (tabStop_) {
    params.style |= WS_TABSTOP;
  }
}

void TWinControl::RegisterOwnClass(const char* className) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA existing{sizeof existing};
  // A class already registered by an earlier control of the same class is reused.
  if (GetClassInfoExA(instance, className, &existing)) {
    return;
  }
  WNDCLASSEXA windowClass{sizeof windowClass};
  windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = FrameworkWindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.lpszClassName = className;
  windowClass.hIcon = LoadIconA(instance, "MAINICON");
  // The caption's icon slot gets the icon's own 16-pixel picture, not a shrunk large one.
  windowClass.hIconSm =
      static_cast<HICON>(LoadImageA(instance, "MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                    GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR | LR_SHARED));
  if (!RegisterClassExA(&windowClass)) {
    throw std::runtime_error(std::string("Cannot register the window class ") + className);
  }
}

void TWinControl::CreateHandle() {
  if (handle_ != nullptr) {
    return;
  }
  CreateParams params;
  FillCreateParams(params);
  // An empty class name means a framework-drawn window registered under the control's class name;
  // otherwise a system class is created and subclassed below.
  bool ownClass = params.windowClass.empty();
  if (ownClass) {
    params.windowClass = ClassName();
    RegisterOwnClass(ClassName());
  }
  DWORD style = params.style | (visible_ ? WS_VISIBLE : 0) | (enabled_ ? 0 : WS_DISABLED);
  // Child ids come from one counter shared by all controls, starting at 100; top-level windows get
  // none.
  static int nextId = 100;
  HMENU id = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextId++)) : nullptr;
  // Only own-class windows receive this pointer, which FrameworkWindowProc reads at WM_NCCREATE to
  // bind the window before its later messages.
  HWND window =
      CreateWindowExA(params.exStyle, params.windowClass.c_str(), params.caption.c_str(), style,
                      bounds_.left, bounds_.top, bounds_.width, bounds_.height, ParentHandle(), id,
                      GetModuleHandleA(nullptr), ownClass ? this : nullptr);
  if (window == nullptr) {
    throw std::runtime_error("Cannot create the window of " + Name() + " (error " +
                             std::to_string(GetLastError()) + ")");
  }
  // A system-class window is subclassed after creation. The property binds it, and the old
  // procedure is kept for DefaultHandler and restored at WM_NCDESTROY.
  if (!ownClass) {
    handle_ = window;
    SetPropA(window, kControlProperty, this);
    originalProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FrameworkWindowProc)));
  }
  SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Screen().Graphics().Font(Font())),
               FALSE);
  InitializeWindow();
  CreateCompanionWindows();
  if (!hint_.empty()) {
    HintChanged();
  }

  // Children are created in TabOrder, with those lacking one (negative or not windowed) last in
  // insertion order. For example, tab orders 2, -1 and 0 are created as 0, 2, -1.
  std::vector<TControl*> children = controls_;
  std::stable_sort(children.begin(), children.end(), [](TControl* a, TControl* b) {
    auto order = [](TControl* c) {
      auto* w = dynamic_cast<TWinControl*>(c);
      return w != nullptr && w->tabOrder_ >= 0 ? w->tabOrder_ : INT_MAX;
    };
    return order(a) < order(b);
  });
  for (TControl* child : children) {
    if (auto* windowed = dynamic_cast<TWinControl*>(child)) {
      windowed->CreateHandle();
    }
  }
  // Lays the children out against the new window's actual client rectangle.
  Realign();
}

void TWinControl::DestroyHandle() {
  if (handle_ == nullptr) {
    return;
  }
  DestroyCompanionWindows();
  DestroyWindow(handle_);
  handle_ = nullptr;
}

void TWinControl::Realign() {
  Size client = ClientSize();
  // Once the window exists, its client rectangle is used instead of ClientSize().
  if (HandleAllocated()) {
    RECT r;
    GetClientRect(handle_, &r);
    client = {r.right, r.bottom};
  }
  std::vector<AlignItem> items;
  std::vector<TControl*> aligned;
  for (TControl* child : controls_) {
    if (child->Align() != TAlign::alNone && child->Visible()) {
      items.push_back({child->Align(), child->BoundsRect()});
      aligned.push_back(child);
    }
  }
  // Aligned children are taken in controls_ order, and AlignChildren returns one rectangle per
  // item in that same order.
  std::vector<Rect> placed = AlignChildren({0, 0, client.width, client.height}, items);
  for (size_t i = 0; i < aligned.size(); ++i) {
    aligned[i]->SetLayoutBounds(placed[i]);
  }
  // Anchored children are placed after the aligned ones, from their recorded origin; children with
  // the default anchors keep their bounds.
  for (TControl* child : controls_) {
    if (child->Align() == TAlign::alNone && child->Anchors() != kDefaultAnchors) {
      child->SetLayoutBounds(child->AnchoredBounds(client));
    }
  }
}

void TWinControl::SetFocus() {
  if (handle_ != nullptr) {
    ::SetFocus(handle_);
  }
}

bool TWinControl::Focused() const {
  return handle_ != nullptr && GetFocus() == handle_;
}

std::string TWinControl::Text() const {
  if (handle_ == nullptr) {
    return caption_;
  }
  int length = GetWindowTextLengthA(handle_);
  // One extra byte holds the terminator that GetWindowTextA writes, and the string is cut back to
  // what was copied.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  int copied = GetWindowTextA(handle_, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(copied, 0)));
  return text;
}

LRESULT TWinControl::DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam) {
  if (originalProc_ != nullptr) {
    // Subclassed system windows fall back to their class's own procedure, and framework windows to
    // the default one.
    return CallWindowProcA(originalProc_, handle_, message, wParam, lParam);
  }
  return DefWindowProcA(handle_, message, wParam, lParam);
}

HBRUSH TWinControl::CtlColor(HDC dc) {
  // The text colour follows the enabled state, and the background brush comes from the shared
  // cache.
  SetTextColor(dc, ColorToRgb(enabled_ ? Font().color : clGrayText));
  SetBkColor(dc, ColorToRgb(Color()));
  return Screen().Graphics().Brush(Color());
}

void TWinControl::Paint(HDC dc, const RECT& client) {
  FillRect(dc, &client, Screen().Graphics().Brush(Color()));
}

LRESULT TWinControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // ownClass tells framework-drawn windows from subclassed system ones; painting, erasing and
  // clicks are handled only for framework-drawn windows.
  bool ownClass = originalProc_ == nullptr;
  switch (message) {
    case WM_COMMAND:
      // Notifications reach the parent carrying the child's handle. They go to the child unless it
      // has muted them, as CaptionChanged does while it sets text.
      if (TWinControl* child = FromHandle(reinterpret_cast<HWND>(lParam))) {
        if (!child->muteNotifications_) {
          child->CommandNotify(HIWORD(wParam));
        }
        return 0;
      }
      break;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      TWinControl* child = FromHandle(header->hwndFrom);
      // A notification from this control itself goes on to the default handling.
      if (child != nullptr && child != this) {
        return child->NotifyMessage(header);
      }
      break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      if (TWinControl* child = FromHandle(reinterpret_cast<HWND>(lParam))) {
        // A null brush leaves the colour choice to the default handling.
        if (HBRUSH brush = child->CtlColor(reinterpret_cast<HDC>(wParam))) {
          return reinterpret_cast<LRESULT>(brush);
        }
      }
      break;
    case WM_SETCURSOR:
      // A screen-wide cursor, such as the busy cursor, wins over every control's own cursor.
      if (Screen().Cursor() != crDefault) {
        ::SetCursor(Screen().CursorHandle(Screen().Cursor()));
        return TRUE;
      }
      // The control's own cursor applies only over its own client area, not over its borders or
      // its child windows.
      if (cursor_ != crDefault && reinterpret_cast<HWND>(wParam) == handle_ &&
          LOWORD(lParam) == HTCLIENT) {
        ::SetCursor(Screen().CursorHandle(cursor_));
        return TRUE;
      }
      break;
    case WM_SIZE: {
      // Default handling runs first; then the children are laid out for the new size.
      LRESULT result = DefaultHandler(message, wParam, lParam);
      Realign();
      return result;
    }
    case WM_ERASEBKGND:
      if (ownClass) {
        // The base Paint fills the whole client area, so erasing first would only flicker.
        return 1;
      }
      break;
    case WM_PAINT:
      if (ownClass) {
        ScopedPaint paint(handle_);
        RECT client;
        GetClientRect(handle_, &client);
        // Double buffering draws into an off-screen bitmap the size of the client area and copies
        // it in one step; an empty client area is painted directly.
        if (doubleBuffered_ && client.right > 0 && client.bottom > 0) {
          UniqueMemoryDc memory(CreateCompatibleDC(paint.Dc()));
          UniqueBitmap bitmap(CreateCompatibleBitmap(paint.Dc(), client.right, client.bottom));
          ScopedSelectObject select(memory.Get(), bitmap.Get());
          Paint(memory.Get(), client);
          BitBlt(paint.Dc(), 0, 0, client.right, client.bottom, memory.Get(), 0, 0, SRCCOPY);
        } else {
          Paint(paint.Dc(), client);
        }
        return 0;
      }
      break;
    case WM_LBUTTONUP:
      if (ownClass) {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT client;
        GetClientRect(handle_, &client);
        // A click counts only when the button is released inside the client area.
        if (PtInRect(&client, p)) {
          Click();
        }
      }
      break;
    case WM_LBUTTONDBLCLK:
      if (ownClass && OnDblClick) {
        OnDblClick(this);
      }
      break;
    default:
      break;
  }
  return DefaultHandler(message, wParam, lParam);
}

LRESULT TWinControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCDESTROY) {
    // The replaceable handler sees the window die; the chain ends in DefaultHandler.
    LRESULT result =
        WindowProc ? WindowProc(message, wParam, lParam) : DefaultHandler(message, wParam, lParam);
    // With handle_ already cleared, there is nothing left to unbind.
    if (handle_ == nullptr) {
      return result;
    }
    RemovePropA(handle_, kControlProperty);
    // A subclassed window gets its original procedure back, so its class finishes destroying it
    // without calling into this control.
    if (originalProc_ != nullptr) {
      SetWindowLongPtrA(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(originalProc_));
    }
    handle_ = nullptr;
    originalProc_ = nullptr;
    return result;
  }
  return WindowProc ? WindowProc(message, wParam, lParam) : WndProc(message, wParam, lParam);
}

void TWinControl::DefineProperties(PropertyList& list) {
  TControl::DefineProperties(list);
  list.AddInteger(
      "TabOrder", [this] { return tabOrder_; }, [this](int64_t v) { tabOrder_ = int(v); });
  list.AddBool(
      "TabStop", [this] { return tabStop_; }, [this](bool v) { tabStop_ = v; });
  list.AddBool(
      "DoubleBuffered", [this] { return doubleBuffered_; },
      [this](bool v) { doubleBuffered_ = v; });
}

// Each change hook touches the window only when one exists; before that, CreateHandle reads the
// fields when it builds the window.
void TWinControl::BoundsChanged() {
  if (handle_ != nullptr) {
    MoveWindow(handle_, bounds_.left, bounds_.top, bounds_.width, bounds_.height, TRUE);
  }
}

void TWinControl::VisibilityChanged() {
  if (handle_ != nullptr) {
    ShowWindow(handle_, visible_ ? SW_SHOW : SW_HIDE);
  }
  // Showing or hiding an aligned control takes or frees space, so its siblings are realigned;
  // anchored controls keep their place.
  if (parent_ != nullptr && align_ != TAlign::alNone) {
    parent_->Realign();
  }
}

void TWinControl::EnabledChanged() {
  if (handle_ != nullptr) {
    EnableWindow(handle_, enabled_);
  }
}

void TWinControl::CaptionChanged() {
  if (handle_ != nullptr) {
    // The text is set with notifications muted, so a caption set from code does not reach
    // CommandNotify as if the user had typed it.
    WithoutNotifications([&] { SetWindowTextA(handle_, caption_.c_str()); });
  }
}

void TWinControl::FontChanged() {
  if (handle_ != nullptr) {
    SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Screen().Graphics().Font(Font())),
                 TRUE);
  }
  for (TControl* child : controls_) {
    // Children that inherit the font are told again, so their windows get the new font handle and
    // pass it on to their own children.
    if (child->ParentFont()) {
      child->SetParentFont(true);
    }
  }
}

void TWinControl::ColorChanged() {
  if (handle_ != nullptr) {
    InvalidateRect(handle_, nullptr, TRUE);
  }
  for (TControl* child : controls_) {
    // As with fonts, inheriting children repaint and pass the change down.
    if (child->ParentColor()) {
      child->SetParentColor(true);
    }
  }
}

void TWinControl::HintChanged() {
  if (handle_ != nullptr) {
    // With ShowHint off, the registry gets an empty hint.
    Screen().HintRegistry().SetHint(handle_, showHint_ ? hint_ : std::string());
  }
}

LRESULT CALLBACK FrameworkWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TWinControl* control = TWinControl::FromHandle(window);
  // The first message an own-class window binds it, from the pointer CreateHandle passed. Messages
  // that arrive earlier, or for unbound windows, get default handling.
  if (control == nullptr && message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    control = static_cast<TWinControl*>(create->lpCreateParams);
    if (control != nullptr) {
      control->handle_ = window;
      SetPropA(window, kControlProperty, control);
    }
  }
  if (control == nullptr) {
    return DefWindowProcA(window, message, wParam, lParam);
  }
  // No exception may cross a window procedure: the system would swallow it.
  try {
    return control->HandleMessage(message, wParam, lParam);
  } catch (const std::exception& error) {
    Application().HandleException(error);
  } catch (...) {
    Application().HandleException(std::runtime_error("Unknown exception"));
  }
  // After an error, the message counts as handled with a result of 0.
  return 0;
}

}  // namespace tessalo
