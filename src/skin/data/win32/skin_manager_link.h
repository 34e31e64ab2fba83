#pragma once
// The seam between the skin component and the process-wide skin manager, which hooks
// and skins the windows. The manager registers a factory; until one exists, components
// load and build their skin but no window is skinned.

#include <windows.h>

#include <functional>
#include <memory>

namespace tessalo::skin {

class TSkinData;

// Command codes a component gives the manager.
enum TSkinCommand : int { kSkinAll = 1, kUnskinAll = 2, kReskin = 3 };

class ISkinManager {
 public:
  virtual ~ISkinManager() = default;
  virtual void RegisterSkin(TSkinData& skin) = 0;
  virtual void UnregisterSkin(TSkinData& skin) = 0;
  // The window-creation hook of the calling thread.
  virtual void InstallHook() = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void MarkStarted() = 0;
  virtual bool Started() const = 0;
  // Makes skin the component the next command is for.
  virtual void UseSkin(TSkinData& skin) = 0;
  // Runs command code from a timer after intervalMs.
  virtual void Command(int code, int intervalMs) = 0;
  virtual void SkinWindow(HWND window) = 0;
  // Skins window at once, before it is first shown, so that it appears skinned.
  virtual void SkinWindowNow(HWND window) = 0;
  // Every window skinned with skin re-creates what it took from the old skin data.
  virtual void RefreshSkin(TSkinData& skin) = 0;
};

using TSkinManagerFactory = std::function<std::unique_ptr<ISkinManager>()>;

// The skin manager installs its factory once; a null factory removes it.
void SetSkinManagerFactory(TSkinManagerFactory factory);
// The manager, when one has been created.
ISkinManager* FindSkinManager();
// The manager, created through the factory when there is none yet; null without factory.
ISkinManager* EnsureSkinManager();
// Ends the manager (at the end of the run, and between tests).
void DestroySkinManager();

}  // namespace tessalo::skin
