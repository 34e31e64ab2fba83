#pragma once
// Options, a report context and a Faultlog.ini of the test's own for the dialogs.

#include <gtest/gtest.h>

#include "crash/dialogs/win32/faultlog_dialogs.h"
#include "dialog_driver.h"

namespace tessalo::testing {

class ReportDialogsTest : public ::testing::Test {
 protected:
  ReportDialogsTest() : ini_(folder_.Path("Faultlog\\Faultlog.ini")), dialogs_(ini_) {
    context_.options = &options_;
    context_.message = "Access violation at address 0000000000401000.";
    context_.report =
        "Faultlog 6.0.20\r\n\r\nApplication:\r\n------------\r\n  1.1 Start Date: Sun\r\n\r\n"
        "User:\r\n-----\r\n  3.1 ID: joe\r\n  3.3 Email: \r\n\r\n"
        "Call Stack Information:\r\n---\r\n\r\n";
    context_.exceptionCount = 1;
  }

  // Shows `style` in a dialog thread; the choices are read after Finish().
  std::unique_ptr<DialogThread> Open(uint8_t style) {
    return std::make_unique<DialogThread>(
        [this, style] { choices_ = dialogs_.Show(style, context_); });
  }

  std::string IniValue(const char* section, const char* key) {
    char value[256] = {};
    GetPrivateProfileStringA(section, key, "", value, sizeof value, ini_.FileName().c_str());
    return value;
  }

  TempFolder folder_;
  TFaultlogIni ini_;
  TFaultlogDialogs dialogs_;
  TFaultOptionsData options_;
  TDialogContext context_;
  TDialogChoices choices_;
};

}  // namespace tessalo::testing
