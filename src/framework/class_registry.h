#pragma once
// Creates components by class name, for the form reader.

#include <functional>
#include <map>
#include <string>

#include "framework/component.h"

namespace tessalo {

using ComponentFactory = std::function<TComponent*(TComponent* owner)>;

class TClassRegistry {
 public:
  void Register(const std::string& className, ComponentFactory factory);
  template <typename T>
  void Register() {
    Register(T::kClassName, [](TComponent* owner) { return new T(owner); });
  }
  // nullptr for an unknown class.
  TComponent* Create(const std::string& className, TComponent* owner) const;
  bool Contains(const std::string& className) const;

 private:
  std::map<std::string, ComponentFactory> factories_;
};

// The framework's standard controls, registered once.
TClassRegistry& ClassRegistry();

}  // namespace tessalo
