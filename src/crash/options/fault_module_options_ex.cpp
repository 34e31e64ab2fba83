/*
 * Adds a shared-store mirror and a watchdog switch to the options of the running module. Each end
 * of an outermost update calls Changed. Changed first syncs the watchdog and then, for the running
 * module with a store, writes the encoded stream unless Refresh is reading it in. SyncWatchdog
 * calls the control only when the wanted state, ReporterOn and freezeWatch together, differs from
 * the last one sent.
 */
#include "crash/options/fault_module_options_ex.h"

namespace tessalo {

void TFaultModuleOptionsEx::SetWatchdogControl(std::function<void(bool run)> control) {
  watchdogControl_ = std::move(control);
  // Forgetting the old state means a new control receives true at once when the watchdog should
  // run.
  watchdogRunning_ = false;
  SyncWatchdog();
}

void TFaultModuleOptionsEx::SetReporterOn(bool on) {
  TFaultModuleOptions::SetReporterOn(on);
  SyncWatchdog();
}

void TFaultModuleOptionsEx::SetFreezeWatch(bool on) {
  TFaultModuleOptions::SetFreezeWatch(on);
  SyncWatchdog();
}

void TFaultModuleOptionsEx::Refresh() {
  if (!runningModule_ || !store_) {
    return;
  }
  std::vector<uint8_t> block = store_->Load();
  std::optional<std::span<const uint8_t>> stream = DecodeSharedOptionsBlock(block);
  if (!stream) {
    return;
  }
  // What was just read need not be written back.
  refreshing_ = true;
  // When no outer update is open, its update ends inside this call, so Changed sees refreshing_
  // set and skips the store.
  ReadFromStream(*stream, kOptionsVersion);
  refreshing_ = false;
}

void TFaultModuleOptionsEx::Changed() {
  // Direct changes of FreezeWatch come through here too.
  SyncWatchdog();
  if (!runningModule_ || !store_ || refreshing_) {
    return;
  }
  store_->Store(EncodeSharedOptionsBlock(WriteToStream()));
}

void TFaultModuleOptionsEx::SyncWatchdog() {
  if (!runningModule_ || !watchdogControl_) {
    return;
  }
  bool shouldRun = ReporterOn() && Data().freezeWatch;
  if (shouldRun != watchdogRunning_) {
    watchdogRunning_ = shouldRun;
    watchdogControl_(shouldRun);
  }
}

}  // namespace tessalo
