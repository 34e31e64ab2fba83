#include "skin/data/win32/skin_manager_link.h"

namespace tessalo::skin {
namespace {

// The manager is process-wide: one hook, one list of skinned windows.
struct TManagerSlot {
  TSkinManagerFactory factory;
  std::unique_ptr<ISkinManager> manager;
};

TManagerSlot& Slot() {
  static TManagerSlot slot;
  return slot;
}

}  // namespace

void SetSkinManagerFactory(TSkinManagerFactory factory) {
  Slot().factory = std::move(factory);
}

ISkinManager* FindSkinManager() {
  return Slot().manager.get();
}

ISkinManager* EnsureSkinManager() {
  TManagerSlot& slot = Slot();
  if (!slot.manager && slot.factory) {
    slot.manager = slot.factory();
  }
  return slot.manager.get();
}

void DestroySkinManager() {
  Slot().manager.reset();
}

}  // namespace tessalo::skin
