#pragma once
// Runs an action inside a tool's run at the moment the status bar first shows
// a text: the point between two steps of the run, as a user would see it.

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>

#include "framework/controls/status_bar.h"

namespace tessalo::testing {

inline void AtFirstStatus(TStatusBar* statusBar, const std::string& prefix,
                          std::function<void()> action) {
  auto original = statusBar->WindowProc;
  statusBar->WindowProc = [original, prefix, action, done = false](UINT message, WPARAM wParam,
                                                                   LPARAM lParam) mutable {
    if (message == SB_SETTEXTA && !done &&
        std::string(reinterpret_cast<const char*>(lParam)).starts_with(prefix)) {
      done = true;
      action();
    }
    return original(message, wParam, lParam);
  };
}

}  // namespace tessalo::testing
