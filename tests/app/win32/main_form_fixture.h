/*
 * Gives each test a newly built, shown main form set as the application's main form, after
 * once-per-suite common-control and class registration; Click sends a button click, then pumps
 * messages so its handlers have run.
 */
#pragma once
// Creates the real main window, as the program does at start-up.

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <memory>

#include "app/win32/main_form.h"
#include "app/win32/program_classes.h"
#include "dialog_watcher.h"
#include "framework/application.h"

namespace tessalo::testing {

class MainFormTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_USEREX_CLASSES};
    InitCommonControlsEx(&controls);
    RegisterProgramClasses();
    Application().SetTitle("Plovik [by Vorm]");
  }
  void SetUp() override {
    form_ = std::make_unique<TMainForm>(nullptr);
    Application().SetMainForm(form_.get());
    form_->Show();
    PumpMessages();
  }
  void TearDown() override {
    // Unregistered first, so the application holds no pointer to the form while it is destroyed.
    Application().SetMainForm(nullptr);
    form_.reset();
  }
  void Click(TWinControl* control) {
    SendMessageA(control->Handle(), BM_CLICK, 0, 0);
    PumpMessages();
  }
  std::unique_ptr<TMainForm> form_;
};

}  // namespace tessalo::testing
