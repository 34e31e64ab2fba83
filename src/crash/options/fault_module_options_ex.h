#pragma once
// Options of a module known to the running reporter. For the running module itself the
// options are mirrored into the process's shared block at the end of every update and
// read back from it by Refresh, and the freeze watchdog runs exactly while the reporter
// is on and FreezeWatch is set.

#include <functional>
#include <memory>

#include "crash/options/fault_module_options.h"
#include "crash/options/shared_block.h"

namespace tessalo {

class TFaultModuleOptionsEx : public TFaultModuleOptions {
 public:
  TFaultModuleOptionsEx(std::string moduleFileName, uint64_t moduleHandle, bool runningModule)
      : TFaultModuleOptions(std::move(moduleFileName), moduleHandle),
        runningModule_(runningModule) {}

  bool IsRunningModule() const { return runningModule_; }

  // Only the running module's options use these.
  void SetSharedStore(std::unique_ptr<TSharedOptionsStore> store) { store_ = std::move(store); }
  // Called with true to start the watchdog and false to stop it, only on a change.
  void SetWatchdogControl(std::function<void(bool run)> control);

  void SetReporterOn(bool on) override;
  void SetFreezeWatch(bool on) override;
  void Refresh() override;

 protected:
  void Changed() override;

 private:
  void SyncWatchdog();

  bool runningModule_;
  std::unique_ptr<TSharedOptionsStore> store_;
  std::function<void(bool)> watchdogControl_;
  bool watchdogRunning_ = false;
  bool refreshing_ = false;
};

}  // namespace tessalo
