#pragma once
// A form class for tests: built from a definition text given by the test.

#include <string>
#include <string_view>
#include <vector>

#include "framework/form.h"

namespace tessalo::testing {

class TTestForm : public TForm {
  TESSALO_CLASS(TTestForm, TForm)

 public:
  TTestForm() : TForm(nullptr) {
    Publish("Clicked", [this](TObject* sender) { clicks.push_back(sender); });
    Publish("Changed", [this](TObject* sender) { changes.push_back(sender); });
  }
  std::vector<TObject*> clicks;
  std::vector<TObject*> changes;
};

}  // namespace tessalo::testing
