#include "framework/component.h"

#include <algorithm>

#include <strings.h>

namespace tessalo {

bool TObject::InheritsFrom(std::string_view) const {
  return false;
}

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_ != nullptr) {
    owner_->components_.push_back(this);
  }
}

TComponent::~TComponent() {
  // Children go first, the last created first.
  while (!components_.empty()) {
    TComponent* last = components_.back();
    components_.pop_back();
    last->owner_ = nullptr;
    delete last;
  }
  if (owner_ != nullptr) {
    auto& siblings = owner_->components_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  for (TComponent* component : components_) {
    const std::string& own = component->Name();
    if (own.size() == name.size() && strncasecmp(own.c_str(), name.data(), name.size()) == 0) {
      return component;
    }
  }
  return nullptr;
}

void TComponent::Loaded() {
  loading_ = false;
}

PropertyList& TComponent::Properties() {
  if (!properties_) {
    properties_ = std::make_unique<PropertyList>();
    DefineProperties(*properties_);
  }
  return *properties_;
}

form::Value TComponent::GetProperty(std::string_view name) {
  const PropertyInfo* info = Properties().Find(name);
  if (info == nullptr || !info->get) {
    throw EPropertyError(std::string(ClassName()) + " has no readable property '" +
                         std::string(name) + "'");
  }
  return info->get();
}

void TComponent::SetProperty(std::string_view name, const form::Value& value) {
  const PropertyInfo* info = Properties().Find(name);
  if (info == nullptr) {
    throw EPropertyError(std::string(ClassName()) + " has no property '" + std::string(name) + "'");
  }
  AssignProperty(*info, value);
}

void TComponent::DefineProperties(PropertyList& list) {
  list.AddString(
      "Name", [this] { return name_; }, [this](const std::string& v) { name_ = v; });
  list.AddInteger(
      "Tag", [this] { return tag_; }, [this](int64_t v) { tag_ = v; });
}

}  // namespace tessalo
