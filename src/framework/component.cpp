/*
 * Implements ownership and published properties for components. A component joins its owner's list
 * when it is constructed and leaves that list when it is destroyed. Destroying an owner deletes
 * everything it owns, newest first. Properties are defined lazily by the virtual DefineProperties
 * the first time they are asked for. The strict accessors throw EPropertyError, while the tolerant
 * ones return absence or false.
 */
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
  DestroyComponents();
  if (owner_ != nullptr) {
    auto& siblings = owner_->components_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    // The child is popped and its owner cleared before it is deleted, so its destructor does not
    // search this list again and the loop never meets it twice.
    TComponent* last = components_.back();
    components_.pop_back();
    last->owner_ = nullptr;
    delete last;
  }
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  for (TComponent* component : components_) {
    const std::string& own = component->Name();
    // The lengths are compared first, since strncasecmp bounded by name's length alone would also
    // match a longer name that starts with it.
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
  // The list is built on first use rather than in the constructor, because DefineProperties is
  // virtual and a derived class's entries exist only once the object is complete.
  if (!properties_) {
    properties_ = std::make_unique<PropertyList>();
    DefineProperties(*properties_);
  }
  return *properties_;
}

form::Value TComponent::GetProperty(std::string_view name) {
  const PropertyInfo* info = Properties().Find(name);
  // A write-only property is as unreadable as a missing one.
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

std::optional<form::Value> TComponent::FindProperty(std::string_view name) {
  const PropertyInfo* info = Properties().Find(name);
  if (info == nullptr || !info->get) {
    return std::nullopt;
  }
  try {
    return info->get();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool TComponent::TrySetProperty(std::string_view name, const form::Value& value) {
  const PropertyInfo* info = Properties().Find(name);
  if (info == nullptr || !info->set) {
    return false;
  }
  try {
    AssignProperty(*info, value);
    return true;
  } catch (const EPropertyError&) {
    return false;
  }
}

int64_t TComponent::ReadIntegerProperty(std::string_view name, int64_t missing) {
  std::optional<form::Value> value = FindProperty(name);
  // A property of another kind, such as a string holding digits, also yields missing.
  if (!value || value->kind != form::Value::Kind::Integer) {
    return missing;
  }
  return value->integer;
}

std::string TComponent::ReadTextProperty(std::string_view name) {
  std::optional<form::Value> value = FindProperty(name);
  if (!value) {
    return {};
  }
  switch (value->kind) {
    case form::Value::Kind::String:
    case form::Value::Kind::Ident:
      return value->text;
    case form::Value::Kind::Integer:
      return std::to_string(value->integer);
    default:
      return {};
  }
}

void TComponent::DefineProperties(PropertyList& list) {
  list.AddString(
      "Name", [this] { return name_; }, [this](const std::string& v) { name_ = v; });
  list.AddInteger(
      "Tag", [this] { return tag_; }, [this](int64_t v) { tag_ = v; });
}

}  // namespace tessalo
