#pragma once
// While one tool runs, the start buttons of the other tools are disabled, so
// that a press is not silently lost in the running tool's message pump. Each
// button gets its previous state back on every way out, errors included.

#include <initializer_list>
#include <utility>
#include <vector>

#include "framework/controls/buttons.h"

namespace tessalo {

class TOtherToolsDisabled {
 public:
  TOtherToolsDisabled(std::initializer_list<TButton*> startButtons, TButton* running) {
    for (TButton* button : startButtons) {
      if (button != running) {
        saved_.emplace_back(button, button->Enabled());
        button->SetEnabled(false);
      }
    }
  }
  ~TOtherToolsDisabled() {
    for (auto& [button, enabled] : saved_) {
      button->SetEnabled(enabled);
    }
  }
  TOtherToolsDisabled(const TOtherToolsDisabled&) = delete;
  TOtherToolsDisabled& operator=(const TOtherToolsDisabled&) = delete;

 private:
  std::vector<std::pair<TButton*, bool>> saved_;
};

}  // namespace tessalo
