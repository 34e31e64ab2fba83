/*
 * A test double for ISkinManager that appends one text per call to a vector the test owns. Tests
 * compare that vector with an expected call order. The only state it keeps is whether MarkStarted
 * has been called, which Started reports without being recorded itself.
 */
#pragma once
// A skin manager that only writes down what the skin component asks of it.

#include <string>
#include <vector>

#include "skin/data/win32/skin_manager_link.h"

namespace tessalo::skin::testing {

class TRecordingManager : public ISkinManager {
 public:
  // Only a reference to the vector is kept, so the vector must outlive the manager.
  explicit TRecordingManager(std::vector<std::string>& calls) : calls_(calls) {}

  void RegisterSkin(TSkinData&) override { calls_.push_back("RegisterSkin"); }
  void UnregisterSkin(TSkinData&) override { calls_.push_back("UnregisterSkin"); }
  void InstallHook() override { calls_.push_back("InstallHook"); }
  void SetEnabled(bool enabled) override {
    calls_.push_back(enabled ? "SetEnabled 1" : "SetEnabled 0");
  }
  void MarkStarted() override {
    started_ = true;
    calls_.push_back("MarkStarted");
  }
  bool Started() const override { return started_; }
  void UseSkin(TSkinData&) override { calls_.push_back("UseSkin"); }
  // A call is recorded as the code then the interval, for example "Command 1 250".
  void Command(int code, int intervalMs) override {
    calls_.push_back("Command " + std::to_string(code) + " " + std::to_string(intervalMs));
  }
  void SkinWindow(HWND) override { calls_.push_back("SkinWindow"); }
  void SkinWindowNow(HWND) override { calls_.push_back("SkinWindowNow"); }
  void RefreshSkin(TSkinData&) override { calls_.push_back("RefreshSkin"); }

 private:
  std::vector<std::string>& calls_;
  bool started_ = false;
};

}  // namespace tessalo::skin::testing
