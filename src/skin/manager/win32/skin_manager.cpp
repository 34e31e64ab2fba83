/*
 * Decides which top-level windows and popup menus of the thread get the skin, and owns the objects
 * that draw them. A CBT hook skins each window as it is activated and wraps each new non-child
 * "#32768" popup menu window. A second hook exists only while skinned popups exist and repaints
 * them after each WM_MENUSELECT. Component commands are stored and run later from a one-shot
 * thread timer. Each TSkinForm and TSkinPopupMenu removes itself through the callback given when
 * it was created. ChooseSkin prefers an own-form component, then a dialog skin for dialog classes,
 * then the main-form skin, then the first registered.
 */
#include "skin/manager/win32/skin_manager.h"

#include <algorithm>

#include "framework/form.h"
#include "skin/controls/win32/control_discovery.h"
#include "skin/frame/win32/skin_messages.h"
#include "skin/manager/win32/message_dialog.h"

namespace tessalo::skin {
namespace {

// A form with this tag is never skinned, whatever the component's disable tag says.
constexpr int64_t kNeverSkinnedTag = 99;

std::string ClassNameOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// Lowercases byte by byte through unsigned char, because tolower's behaviour is undefined for
// negative char values.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(tolower(c)); });
  return text;
}

// The static hook and timer callbacks and the lambdas below reach the manager only through this
// lookup, and each checks the result for null.
TSkinManager* Manager() {
  return static_cast<TSkinManager*>(FindSkinManager());
}

}  // namespace

// The timer and both hooks are removed first, then the popup menu objects, then the form objects.
TSkinManager::~TSkinManager() {
  if (timer_ != 0) {
    KillTimer(nullptr, timer_);
  }
  if (hook_ != nullptr) {
    UnhookWindowsHookEx(hook_);
  }
  if (menuSelectHook_ != nullptr) {
    UnhookWindowsHookEx(menuSelectHook_);
  }
  popupMenus_.clear();
  forms_.clear();  // each gives its window back
}

// Registering a component twice keeps a single entry, and registration order decides ChooseSkin's
// last fallback.
void TSkinManager::RegisterSkin(TSkinData& skin) {
  if (std::find(skins_.begin(), skins_.end(), &skin) == skins_.end()) {
    skins_.push_back(&skin);
  }
}

void TSkinManager::UnregisterSkin(TSkinData& skin) {
  // Windows skinned with this component give up the skin before it goes.
  std::erase_if(forms_,
                [&skin](const std::unique_ptr<TSkinForm>& form) { return &form->Skin() == &skin; });
  std::erase_if(popupMenus_, [&skin](const std::unique_ptr<TSkinPopupMenu>& menu) {
    return &menu->Skin() == &skin;
  });
  std::erase(skins_, &skin);
  // A pending command meant for this component loses both its skin and its code, so it never runs.
  if (commandSkin_ == &skin) {
    commandSkin_ = nullptr;
    pendingCommand_ = 0;
  }
}

void TSkinManager::InstallHook() {
  if (hook_ == nullptr) {
    // The hook watches only windows of the calling thread.
    hook_ = SetWindowsHookExW(WH_CBT, HookProc, nullptr, GetCurrentThreadId());
  }
}

LRESULT CALLBACK TSkinManager::HookProc(int code, WPARAM wParam, LPARAM lParam) {
  TSkinManager* manager = Manager();
  // The first activation sets started_, and from then on Command goes through the timer. Popup
  // menu windows are recognised at creation as non-child windows of class "#32768".
  if (manager != nullptr && code == HCBT_ACTIVATE) {
    manager->started_ = true;
    manager->SkinWindow(reinterpret_cast<HWND>(wParam));
  }
  if (manager != nullptr && code == HCBT_CREATEWND) {
    auto window = reinterpret_cast<HWND>(wParam);
    const CREATESTRUCTW& create = *reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
    if (!(create.style & WS_CHILD) && ClassNameOf(window) == "#32768") {
      manager->SkinPopupMenu(window);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// WH_CALLWNDPROCRET runs after the window procedure has returned, so each skinned popup repaints
// over what the platform drew for the new selection.
LRESULT CALLBACK TSkinManager::MenuSelectHookProc(int code, WPARAM wParam, LPARAM lParam) {
  TSkinManager* manager = Manager();
  if (manager != nullptr && code == HC_ACTION &&
      reinterpret_cast<CWPRETSTRUCT*>(lParam)->message == WM_MENUSELECT) {
    for (const auto& menu : manager->popupMenus_) {
      menu->Repaint();
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void TSkinManager::SkinPopupMenu(HWND window) {
  // The menu's window tells its kind before the popup window is made on some platforms,
  // after it on others (Wine): what is known now, and a later word wins.
  TPopupKind kindAtCreation = std::exchange(popupKind_, TPopupKind::Other);
  // popupKind_ has already been reset even when this window is skipped, so a stale kind never
  // reaches a later popup.
  if (!enabled_ || FindPopupMenu(window) != nullptr) {
    return;
  }
  // A popup belongs to the window that is active while it opens.
  TSkinData* skin = ChooseSkin(GetActiveWindow(), "#32768");
  if (skin == nullptr || skin->NoSkin()) {
    return;
  }
  const TSkinModel& model = skin->Skin();
  bool anyPicture = (model.menuBackground && !model.menuBackground->bitmap.IsEmpty()) ||
                    (model.menuItem && !model.menuItem->bitmap.IsEmpty());
  if (!anyPicture) {
    return;  // the platform's menu stays: the skin has nothing to draw it with
  }
  // The removal callback drops the menu from popupMenus_ when it goes. Enabled and Decide are
  // called later and find the manager again through Manager().
  auto menu = std::make_unique<TSkinPopupMenu>(window, *skin, [](TSkinPopupMenu* gone) {
    if (TSkinManager* manager = Manager()) {
      manager->ForgetPopupMenu(gone);
    }
  });
  menu->Enabled = [] {
    TSkinManager* manager = Manager();
    return manager != nullptr && manager->enabled_;
  };
  // A kind reported after creation wins over the captured one and is consumed. Example: Other at
  // creation plus a form reporting later means the later kind is used and popupKind_ returns to
  // Other.
  menu->Decide = [skin, kindAtCreation] {
    TSkinManager* manager = Manager();
    TPopupKind kind = kindAtCreation;
    if (manager != nullptr && manager->popupKind_ != TPopupKind::Other) {
      kind = std::exchange(manager->popupKind_, TPopupKind::Other);
    }
    return PopupMenuSkinned(kind, skin->SkinControls());
  };
  popupMenus_.push_back(std::move(menu));
  // The select hook comes with the first skinned popup, and ForgetPopupMenu removes it when the
  // last popup goes.
  if (menuSelectHook_ == nullptr) {
    menuSelectHook_ =
        SetWindowsHookExW(WH_CALLWNDPROCRET, MenuSelectHookProc, nullptr, GetCurrentThreadId());
  }
}

void TSkinManager::ForgetPopupMenu(TSkinPopupMenu* menu) {
  std::erase_if(popupMenus_, [menu](const std::unique_ptr<TSkinPopupMenu>& owned) {
    return owned.get() == menu;
  });
  if (popupMenus_.empty() && menuSelectHook_ != nullptr) {
    UnhookWindowsHookEx(menuSelectHook_);
    menuSelectHook_ = nullptr;
  }
}

TSkinPopupMenu* TSkinManager::FindPopupMenu(HWND window) const {
  for (const auto& menu : popupMenus_) {
    if (menu->Window() == window) {
      return menu.get();
    }
  }
  return nullptr;
}

void TSkinManager::Command(int code, int intervalMs) {
  if (!started_) {
    // Before the first activation only the switch moves; windows are skinned as they
    // are activated.
    if (code == kSkinAll) {
      enabled_ = true;
    } else if (code == kUnskinAll) {
      enabled_ = false;
    }
    return;
  }
  // A newer call replaces the pending code, and passing the existing timer ID restarts that timer,
  // so quick commands collapse into one run of the last. The interval is at least 1 ms.
  pendingCommand_ = code;
  timer_ = SetTimer(nullptr, timer_, static_cast<UINT>(std::max(intervalMs, 1)), TimerProc);
}

// The timer is one-shot: it is killed on its first tick, and timer_ is cleared before the command
// runs.
void CALLBACK TSkinManager::TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (TSkinManager* manager = Manager()) {
    manager->timer_ = 0;
    manager->RunCommand();
  }
}

void TSkinManager::ReskinWindow(HWND window, int intervalMs) {
  reskinWindow_ = window;
  pendingCommand_ = kReskinWindow;
  timer_ = SetTimer(nullptr, timer_, static_cast<UINT>(std::max(intervalMs, 1)), TimerProc);
}

void TSkinManager::RunCommand() {
  // Both the code and commandSkin_ are consumed, so each command runs once, with the skin set by
  // the last UseSkin.
  int code = std::exchange(pendingCommand_, 0);
  TSkinData* skin = std::exchange(commandSkin_, nullptr);
  if (code == kReskinWindow) {
    // A fresh start for one window; nobody is told, the skin itself did not change.
    HWND window = std::exchange(reskinWindow_, nullptr);
    if (TSkinForm* form = FindForm(window)) {
      Forget(form);
    }
    DropStale();
    SkinWindow(window);
    return;
  }
  // An own-form component acts on its own form only; any other case applies the code to all forms.
  if (skin != nullptr && skin->SkinFormtype() == sfOnlyThisForm) {
    RunOwnFormCommand(code, *skin);
  } else {
    switch (code) {
      case kSkinAll:
        enabled_ = true;
        DropStale();
        SkinVisibleWindows();
        break;
      case kUnskinAll:
        enabled_ = false;
        DropStale();
        UnskinAll();
        break;
      case kReskin:
        DropStale();
        for (const auto& form : forms_) {
          // Without a component, every form is refreshed; with one, only the forms using it.
          if (skin == nullptr || &form->Skin() == skin) {
            form->Refresh();
          }
        }
        break;
      case kFreeDestroyed:
        DropStale();
        break;
      default:
        // Unknown codes return without calling SkinChanged.
        return;
    }
  }
  if (skin != nullptr) {
    skin->SkinChanged();
  }
}

void TSkinManager::RunOwnFormCommand(int code, TSkinData& skin) {
  switch (code) {
    case kSkinAll: {
      enabled_ = true;
      // Skins the owner only when its window exists, is visible and is top-level.
      auto* owner = dynamic_cast<TWinControl*>(skin.Owner());
      if (owner != nullptr && owner->HandleAllocated()) {
        LONG_PTR style = GetWindowLongPtrW(owner->Handle(), GWL_STYLE);
        if ((style & WS_VISIBLE) && !(style & WS_CHILD)) {
          SkinWindow(owner->Handle());
        }
      }
      break;
    }
    case kUnskinAll:
      enabled_ = false;
      DropStale();
      // Only the first form found using this component is unskinned or refreshed.
      if (TSkinForm* form = FirstFormUsing(skin)) {
        Forget(form);
      }
      break;
    case kReskin:
      DropStale();
      if (TSkinForm* form = FirstFormUsing(skin)) {
        form->Refresh();
      }
      break;
    case kFreeDestroyed:
      DropStale();
      break;
    default:
      break;
  }
}

void TSkinManager::DropStale() {
  std::erase_if(forms_, [](const std::unique_ptr<TSkinForm>& form) {
    // A form is stale once it reports Destroyed or its handle no longer names a window.
    return form->State() == TSkinForm::TState::Destroyed || !IsWindow(form->Window());
  });
}

TSkinForm* TSkinManager::FirstFormUsing(const TSkinData& skin) const {
  for (const auto& form : forms_) {
    if (&form->Skin() == &skin) {
      return form.get();
    }
  }
  return nullptr;
}

void TSkinManager::UnskinAll() {
  // forms_ is moved out before the objects are destroyed, so any call back into Forget during
  // their destruction finds forms_ already empty.
  std::vector<std::unique_ptr<TSkinForm>> forms = std::move(forms_);
  forms_.clear();
  forms.clear();
}

void TSkinManager::SkinVisibleWindows() {
  // The lambda captures nothing, so it reaches the manager through Manager(); only visible
  // non-child windows of this thread are skinned.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM) -> BOOL {
        LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
        if ((style & WS_VISIBLE) && !(style & WS_CHILD)) {
          if (TSkinManager* manager = Manager()) {
            manager->SkinWindow(window);
          }
        }
        return TRUE;
      },
      0);
}

TSkinForm* TSkinManager::FindForm(HWND window) const {
  for (const auto& form : forms_) {
    if (form->Window() == window) {
      return form.get();
    }
  }
  return nullptr;
}

TSkinData* TSkinManager::MainSkin() const {
  for (TSkinData* skin : skins_) {
    if (skin->SkinFormtype() == sfMainform) {
      return skin;
    }
  }
  return nullptr;
}

// Example: a "#32770" dialog with no own-form component takes the first sfDialog component, else
// the main-form one, else the first registered.
TSkinData* TSkinManager::ChooseSkin(HWND window, const std::string& className) const {
  for (TSkinData* skin : skins_) {
    auto* owner = dynamic_cast<TWinControl*>(skin->Owner());
    if (skin->SkinFormtype() == sfOnlyThisForm && owner != nullptr && owner->HandleAllocated() &&
        owner->Handle() == window) {
      return skin;
    }
  }
  std::string lower = Lower(className);
  if (lower == "tmessageform" || lower == "#32770") {
    for (TSkinData* skin : skins_) {
      if (skin->SkinFormtype() == sfDialog) {
        return skin;
      }
    }
  }
  if (TSkinData* main = MainSkin()) {
    return main;
  }
  return skins_.empty() ? nullptr : skins_.front();
}

void TSkinManager::SkinWindow(HWND window, bool now) {
  // Skipped while disabled, for a null or dead handle, and when the window already has a form
  // object.
  if (!enabled_ || window == nullptr || !IsWindow(window) || FindForm(window) != nullptr) {
    return;
  }
  // A window that answers kMsgIsSkinned with 1 already carries a skin.
  if (SendMessageW(window, kMsgIsSkinned, 0, 0) == 1) {
    return;
  }
  auto* form = dynamic_cast<TForm*>(TWinControl::FromHandle(window));
  std::string className = ClassNameOf(window);
  bool ours = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE)) ==
              GetModuleHandleW(nullptr);
  // Only framework forms, windows of this module and standard dialogs qualify.
  if (form == nullptr && !ours && className != "#32770") {
    return;
  }
  RECT r{};
  GetWindowRect(window, &r);
  if (IsRectEmpty(&r) || (form != nullptr && form->Tag() == kNeverSkinnedTag) ||
      className == "TApplication" || className.find("TTERenderWindow") != std::string::npos) {
    return;
  }
  LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  if (style & WS_CHILD) {
    return;
  }
  // The main skin's filters apply only when a main-form component exists: preview classes need
  // xoPreview, DS_SETFOREGROUND dialogs are skipped, and FormSkinAllowed has the last word.
  if (TSkinData* main = MainSkin()) {
    std::string lower = Lower(className);
    if (lower.find("preview") != std::string::npos && !Has(main->Options(), xoPreview)) {
      return;
    }
    if (className == "#32770" && (style & DS_SETFOREGROUND)) {
      return;
    }
    if (!main->FormSkinAllowed(className)) {
      return;
    }
  }
  TSkinData* skin = ChooseSkin(window, className);
  if (skin == nullptr || skin->NoSkin()) {
    return;
  }
  if (const TSkinFormEvent& before = skin->OnBeforeSkinForm()) {
    before(form, window, className);
  }
  // The object goes into forms_ before the apply message, so its removal callback can find it
  // through Manager(). OnMenuOpening stores the kind that a popup's Decide later consumes.
  forms_.push_back(std::make_unique<TSkinForm>(window, *skin, [](TSkinForm* gone) {
    if (TSkinManager* manager = Manager()) {
      manager->Forget(gone);
    }
  }));
  forms_.back()->OnMenuOpening = [](TPopupKind kind) {
    if (TSkinManager* manager = Manager()) {
      manager->popupKind_ = kind;
    }
  };
  // Framework forms get their controls skinned, and standard dialogs get SkinMessageDialog; other
  // windows have no control step.
  if (form != nullptr) {
    forms_.back()->OnSkinControls = [form](TSkinForm& skinForm) {
      SkinFormControls(skinForm, *form);
    };
  } else if (className == "#32770") {
    forms_.back()->OnSkinControls = SkinMessageDialog;
  }
  // With now, the skin is applied before this returns; otherwise the message waits in the window's
  // queue. kApplyFromManager marks the manager as the sender.
  if (now) {
    SendMessageW(window, kMsgApplySkin, 0, kApplyFromManager);
  } else {
    PostMessageW(window, kMsgApplySkin, 0, kApplyFromManager);
  }
}

void TSkinManager::Forget(TSkinForm* form) {
  std::erase_if(forms_,
                [form](const std::unique_ptr<TSkinForm>& owned) { return owned.get() == form; });
}

// Refreshes every form using the component at once, without the timer that kReskin goes through.
void TSkinManager::RefreshSkin(TSkinData& skin) {
  for (const auto& form : forms_) {
    if (&form->Skin() == &skin) {
      form->Refresh();
    }
  }
}

void InstallSkinManager() {
  SetSkinManagerFactory([] { return std::make_unique<TSkinManager>(); });
}

}  // namespace tessalo::skin
