/*
 * Maps class names to factories that make a component with a given owner. ClassRegistry fills one
 * registry with the standard controls on first use and returns that same instance afterwards.
 */
#include "framework/class_registry.h"

#include "framework/controls/buttons.h"
#include "framework/controls/edits.h"
#include "framework/controls/image.h"
#include "framework/controls/label.h"
#include "framework/controls/page_control.h"
#include "framework/controls/panels.h"
#include "framework/controls/progress_bar.h"
#include "framework/controls/scroll_box.h"
#include "framework/controls/spin_edit.h"
#include "framework/controls/status_bar.h"

namespace tessalo {

void TClassRegistry::Register(const std::string& className, ComponentFactory factory) {
  // Registering a name again replaces its factory.
  factories_[className] = std::move(factory);
}

// When an owner is given, the new component joins that owner's list through TComponent's
// constructor.
TComponent* TClassRegistry::Create(const std::string& className, TComponent* owner) const {
  auto found = factories_.find(className);
  return found != factories_.end() ? found->second(owner) : nullptr;
}

bool TClassRegistry::Contains(const std::string& className) const {
  return factories_.count(className) != 0;
}

TClassRegistry& ClassRegistry() {
  // The lambda runs once, under the language's rule for static locals; each control registers
  // under its kClassName.
  static TClassRegistry registry = [] {
    TClassRegistry standard;
    standard.Register<TButton>();
    standard.Register<TCheckBox>();
    standard.Register<TRadioButton>();
    standard.Register<TLabel>();
    standard.Register<TEdit>();
    standard.Register<TLabeledEdit>();
    standard.Register<TMemo>();
    standard.Register<TSpinEdit>();
    standard.Register<TPanel>();
    standard.Register<TGroupBox>();
    standard.Register<TPageControl>();
    standard.Register<TTabSheet>();
    standard.Register<TStatusBar>();
    standard.Register<TImage>();
    standard.Register<TProgressBar>();
    standard.Register<TScrollBox>();
    return standard;
  }();
  return registry;
}

}  // namespace tessalo
