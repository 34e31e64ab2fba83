/*
 * TForm is a top-level window whose components and properties come from a form definition, read
 * from text or from a program resource. Event properties in that definition bind by name to
 * handlers registered through Publish beforehand. Size properties are kept in client terms and
 * turned into window bounds by adding the non-client size, which is measured from the live window
 * when there is one and otherwise computed from the frame style. FillCreateParams supplies styles
 * and centring, and InitializeWindow applies alpha and the application owner to the new handle.
 * WndProc turns WM_CLOSE into Close, snaps moves, sets a minimum track size and copies the window
 * rectangle back into the layout bounds.
 */
#include "framework/form.h"

#include "framework/application.h"
#include "framework/form_reader.h"
#include "framework/layout/layout.h"

namespace tessalo {

namespace {

// Indexed by TPosition value, so the order must match the enum: index 0 is poDesigned and index 1
// is poScreenCenter.
const EnumNames kPositionNames = {"poDesigned", "poScreenCenter"};
// FillCreateParams and FrameExtra both use these, so the computed frame matches the window that is
// actually created.
constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;

// Gives the frame size for kFormStyle without needing a window. It expands a 100 by 100 client
// rectangle and subtracts the 100 again, so a result such as 16 by 39 is the total of left plus
// right and top plus bottom borders.
Size FrameExtra() {
  RECT r{0, 0, 100, 100};
  AdjustWindowRectEx(&r, kFormStyle, FALSE, kFormExStyle);
  return {r.right - r.left - 100, r.bottom - r.top - 100};
}

}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  color_ = clBtnFace;
  // Hidden until shown: the saved state goes in before anyone sees the window.
  visible_ = false;
}

void TForm::LoadDefinition(std::string_view text) {
  ReadFormDefinition(*this, text);
}

// Reads the raw bytes of an RCDATA resource from the program's own module. The text is not copied,
// and its length comes from SizeofResource rather than from a terminator.
void TForm::LoadDefinitionResource(const char* resourceName) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC resource = FindResourceA(module, resourceName, MAKEINTRESOURCEA(10));  // RT_RCDATA
  HGLOBAL loaded = resource != nullptr ? LoadResource(module, resource) : nullptr;
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  // A missing resource, a failed load and a failed lock all end here with the same message.
  if (data == nullptr) {
    throw std::runtime_error(std::string("Resource ") + resourceName + " not found");
  }
  LoadDefinition(
      std::string_view(static_cast<const char*>(data), SizeofResource(module, resource)));
}

// Publishing a name again replaces the earlier handler. Handlers must be published before
// LoadDefinition, because event properties are looked up while the definition is read.
void TForm::Publish(const std::string& name, TNotifyEvent handler) {
  handlers_[name] = std::move(handler);
}

const TNotifyEvent* TForm::FindHandler(const std::string& name) const {
  auto found = handlers_.find(name);
  return found != handlers_.end() ? &found->second : nullptr;
}

// With a window, the client rectangle is read live; GetClientRect reports left and top as zero, so
// right and bottom are the size. Before that, it returns the last size given to SetClientSize.
Size TForm::ClientSize() const {
  if (HandleAllocated()) {
    RECT r;
    GetClientRect(Handle(), &r);
    return {r.right, r.bottom};
  }
  return clientSize_;
}

Size TForm::NonClientSize() const {
  if (HandleAllocated()) {
    RECT window;
    RECT client;
    GetWindowRect(Handle(), &window);
    GetClientRect(Handle(), &client);
    return {(window.right - window.left) - client.right,
            (window.bottom - window.top) - client.bottom};
  }
  // This is the style-derived frame, used only until a handle exists.
  return FrameExtra();
}

void TForm::SetClientSize(Size size) {
  // The size is stored first so ClientSize reports it before any window exists. Example: a client
  // of 400 by 300 with a non-client size of 16 by 39 gives bounds of 416 by 339 at the current
  // Left and Top.
  clientSize_ = size;
  // A skinned frame answers WM_NCCALCSIZE with its own widths: measure the window itself.
  Size extra = NonClientSize();
  SetBounds(Left(), Top(), size.width + extra.width, size.height + extra.height);
}

void TForm::Show() {
  // CreateHandle comes first because every call below needs Handle().
  CreateHandle();
  if (Application().Handle() != nullptr) {
    ShowWindow(Application().Handle(), SW_SHOWNOACTIVATE);
  }
  // OwnerShowing runs only on a change from hidden to shown, so calling Show on a form that is
  // already visible does not repeat it.
  if (!visible_) {
    for (TComponent* component : Components()) {
      component->OwnerShowing();
    }
  }
  SetVisible(true);
  ShowWindow(Handle(), SW_SHOW);
  SetForegroundWindow(Handle());
  // Paints at once instead of waiting for WM_PAINT to come through the queue.
  UpdateWindow(Handle());
}

void TForm::Close() {
  // The steps run in this order: OnClose sees the form still visible, Terminate is requested for
  // the main form, then the window is hidden. The handle is kept, so a later Show reuses it.
  if (OnClose) {
    OnClose(this);
  }
  if (Application().MainForm() == this) {
    Application().Terminate();
  }
  if (HandleAllocated()) {
    ShowWindow(Handle(), SW_HIDE);
  }
  visible_ = false;
}

void TForm::DoDestroy() {
  // destroyed_ makes OnDestroy run at most once, however often this is called.
  if (!destroyed_) {
    destroyed_ = true;
    if (OnDestroy) {
      OnDestroy(this);
    }
  }
}

void TForm::FillCreateParams(CreateParams& params) {
  params.caption = caption_;
  params.style = kFormStyle;
  // The layered style is added here when AlphaBlend is on, because SetLayeredWindowAttributes in
  // InitializeWindow needs a layered window.
  params.exStyle = kFormExStyle | (alphaBlend_ ? WS_EX_LAYERED : 0);
  // Centres bounds_ in the work area, not the whole screen. Example: a work area with left 0 and
  // width 1920 and a form width of 800 give left = 0 + (1920 - 800) / 2 = 560.
  if (position_ == TPosition::poScreenCenter) {
    RECT area = Screen().WorkArea();
    bounds_.left = area.left + (area.right - area.left - bounds_.width) / 2;
    bounds_.top = area.top + (area.bottom - area.top - bounds_.height) / 2;
  }
}

void TForm::InitializeWindow() {
  if (alphaBlend_) {
    // alphaBlendApplied_ records whether the platform accepted the attributes.
    alphaBlendApplied_ = SetLayeredWindowAttributes(
                             Handle(), 0, static_cast<BYTE>(alphaBlendValue_), LWA_ALPHA) != FALSE;
  }
  if (Application().Handle() != nullptr) {
    // For a top-level window, GWLP_HWNDPARENT sets the owner, not a parent.
    SetWindowLongPtrA(Handle(), GWLP_HWNDPARENT,
                      reinterpret_cast<LONG_PTR>(Application().Handle()));
  }
}

void TForm::BoundsChanged() {
  // The base handler is skipped while WndProc is copying the window rectangle in, and also before
  // any handle exists.
  if (HandleAllocated() && !syncingBounds_) {
    TWinControl::BoundsChanged();
  }
}

LRESULT TForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // Returns before TWinControl::WndProc, so the message goes no further once Close has run.
      Close();
      return 0;
    case WM_WINDOWPOSCHANGING: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      // Only real moves are snapped, and never while the window is maximised. Example: with
      // snapBuffer_ at 10 and the work area starting at 0, an x of 7 becomes 0 and an x of 12
      // stays.
      if (screenSnap_ && !(pos->flags & SWP_NOMOVE) && !IsZoomed(Handle())) {
        RECT area = Screen().WorkArea();
        Rect snapped = SnapToEdges(
            {pos->x, pos->y, pos->cx, pos->cy},
            {area.left, area.top, area.right - area.left, area.bottom - area.top}, snapBuffer_);
        pos->x = snapped.left;
        pos->y = snapped.top;
      }
      break;
    }
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      // A zero or negative dimension leaves the platform's own minimum. Returning 0 below skips
      // the base WndProc.
      if (minSize_.width > 0) {
        info->ptMinTrackSize.x = minSize_.width;
      }
      if (minSize_.height > 0) {
        info->ptMinTrackSize.y = minSize_.height;
      }
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      RECT r;
      // Reads the final rectangle rather than the WINDOWPOS fields. syncingBounds_ brackets the
      // update so BoundsChanged does not pass these bounds on to TWinControl.
      GetWindowRect(Handle(), &r);
      syncingBounds_ = true;
      SetLayoutBounds({r.left, r.top, r.right - r.left, r.bottom - r.top});
      syncingBounds_ = false;
      break;
    }
    default:
      break;
  }
  return TWinControl::WndProc(message, wParam, lParam);
}

void TForm::DefineProperties(PropertyList& list) {
  TWinControl::DefineProperties(list);
  list.AddInteger(
      "ClientWidth", [this] { return ClientSize().width; },
      [this](int64_t v) {
        SetClientSize({int(v), clientSize_.height});
      });
  list.AddInteger(
      "ClientHeight", [this] { return ClientSize().height; },
      [this](int64_t v) {
        SetClientSize({clientSize_.width, int(v)});
      });
  // Position is only stored here; it takes effect in FillCreateParams when the window is created.
  list.AddEnum(
      "Position", kPositionNames, [this] { return int(position_); },
      [this](int v) { position_ = TPosition(v); });
  list.AddBool(
      "AlphaBlend", [this] { return alphaBlend_; }, [this](bool v) { alphaBlend_ = v; });
  list.AddInteger(
      "AlphaBlendValue", [this] { return alphaBlendValue_; },
      [this](int64_t v) { alphaBlendValue_ = int(v); });
  list.AddBool(
      "ScreenSnap", [this] { return screenSnap_; }, [this](bool v) { screenSnap_ = v; });
  list.AddInteger(
      "SnapBuffer", [this] { return snapBuffer_; }, [this](int64_t v) { snapBuffer_ = int(v); });
  // Events can only be set here; ApplyProperties gives each one a copy of the published handler
  // named in the definition.
  list.AddEvent("OnCreate", [this](TNotifyEvent e) { OnCreate = std::move(e); });
  list.AddEvent("OnClose", [this](TNotifyEvent e) { OnClose = std::move(e); });
  list.AddEvent("OnDestroy", [this](TNotifyEvent e) { OnDestroy = std::move(e); });
}

}  // namespace tessalo
