#pragma once
// TSkinManager: the one object of the process that decides which windows are skinned.
// A thread hook sees windows activated; each one that qualifies gets a TSkinForm.
// Commands of the skin components (skin all, unskin all, re-skin) run from a timer,
// never inside a message of a window they change.

#include <windows.h>

#include <memory>
#include <vector>

#include "skin/data/win32/skin_manager_link.h"
#include "skin/frame/win32/skin_form.h"
#include "skin/menus/win32/popup_menu_window.h"

namespace tessalo::skin {

class TSkinManager : public ISkinManager {
 public:
  TSkinManager() = default;
  ~TSkinManager() override;

  void RegisterSkin(TSkinData& skin) override;
  void UnregisterSkin(TSkinData& skin) override;
  void InstallHook() override;
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  void MarkStarted() override { started_ = true; }
  bool Started() const override { return started_; }
  void UseSkin(TSkinData& skin) override { commandSkin_ = &skin; }
  void Command(int code, int intervalMs) override;
  void SkinWindow(HWND window) override { SkinWindow(window, false); }
  void SkinWindowNow(HWND window) override { SkinWindow(window, true); }
  void RefreshSkin(TSkinData& skin) override;

  TSkinForm* FindForm(HWND window) const;
  TSkinPopupMenu* FindPopupMenu(HWND window) const;
  bool Enabled() const { return enabled_; }
  // Takes the skin off window and puts it on again (command 7) after intervalMs.
  void ReskinWindow(HWND window, int intervalMs);

  // Commands beyond those a component gives.
  static constexpr int kFreeDestroyed = 6;
  static constexpr int kReskinWindow = 7;

 private:
  static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam);
  // Gives window its frame object; the skin is put on now or from a posted message.
  void SkinWindow(HWND window, bool now);
  static void CALLBACK TimerProc(HWND, UINT, UINT_PTR, DWORD);
  // Sees a menu's selection change after the platform drew it, while menus are skinned.
  static LRESULT CALLBACK MenuSelectHookProc(int code, WPARAM wParam, LPARAM lParam);
  // A popup menu window being created: skinned when its kind's switch is on.
  void SkinPopupMenu(HWND window);
  void ForgetPopupMenu(TSkinPopupMenu* menu);
  void RunCommand();
  // A component that skins only its own form.
  void RunOwnFormCommand(int code, TSkinData& skin);
  TSkinData* ChooseSkin(HWND window, const std::string& className) const;
  TSkinData* MainSkin() const;
  void Forget(TSkinForm* form);
  // Frees the objects whose windows are gone.
  void DropStale();
  void UnskinAll();
  void SkinVisibleWindows();
  TSkinForm* FirstFormUsing(const TSkinData& skin) const;

  std::vector<TSkinData*> skins_;
  std::vector<std::unique_ptr<TSkinForm>> forms_;
  std::vector<std::unique_ptr<TSkinPopupMenu>> popupMenus_;
  // What the next popup menu window belongs to, as its window told before opening it.
  TPopupKind popupKind_ = TPopupKind::Other;
  HHOOK hook_ = nullptr;
  HHOOK menuSelectHook_ = nullptr;
  UINT_PTR timer_ = 0;
  bool enabled_ = false;
  bool started_ = false;
  int pendingCommand_ = 0;
  TSkinData* commandSkin_ = nullptr;
  HWND reskinWindow_ = nullptr;
};

// Makes TSkinManager the manager that skin components create.
void InstallSkinManager();

}  // namespace tessalo::skin
