#pragma once
// The root of the framework's classes: named, owned components with published
// properties.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/properties.h"

namespace tessalo {

class TObject {
 public:
  virtual ~TObject() = default;
  // The class name as the form definition and the window classes spell it.
  virtual const char* ClassName() const = 0;
  // True when this object's class is `className` or derives from it.
  virtual bool InheritsFrom(std::string_view className) const;
};

#define TESSALO_CLASS(Name, Base)                                    \
 public:                                                             \
  static constexpr const char* kClassName = #Name;                   \
  const char* ClassName() const override {                           \
    return kClassName;                                               \
  }                                                                  \
  bool InheritsFrom(std::string_view className) const override {     \
    return className == kClassName || Base::InheritsFrom(className); \
  }

class TComponent : public TObject {
 public:
  static constexpr const char* kClassName = "TComponent";
  const char* ClassName() const override { return kClassName; }
  bool InheritsFrom(std::string_view className) const override { return className == kClassName; }

  // The owner, when given, frees this component with itself.
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  TComponent* Owner() const { return owner_; }
  int64_t Tag() const { return tag_; }
  void SetTag(int64_t tag) { tag_ = tag; }

  const std::vector<TComponent*>& Components() const { return components_; }
  // Case-insensitive search among the owned components.
  TComponent* FindComponent(std::string_view name) const;

  // While loading, property setters store values and fire no events.
  bool IsLoading() const { return loading_; }
  void BeginLoading() { loading_ = true; }
  // Called once the whole definition has been read, owner first.
  virtual void Loaded();
  // Called on the components a form owns when the form is about to be shown, while its
  // window is still hidden.
  virtual void OwnerShowing() {}

  PropertyList& Properties();
  form::Value GetProperty(std::string_view name);
  void SetProperty(std::string_view name, const form::Value& value);
  // Tolerant access for code that probes components of any class (the skinning engine):
  // a missing or unreadable property is absent, writing one does nothing.
  std::optional<form::Value> FindProperty(std::string_view name);
  bool TrySetProperty(std::string_view name, const form::Value& value);
  // An integer property's value; `missing` when there is none or it is not a number.
  int64_t ReadIntegerProperty(std::string_view name, int64_t missing = -1);
  // A text, identifier or number as text; empty when there is none.
  std::string ReadTextProperty(std::string_view name);

 protected:
  virtual void DefineProperties(PropertyList& list);
  // Frees the owned components now, the last created first.
  void DestroyComponents();

 private:
  std::string name_;
  TComponent* owner_;
  int64_t tag_ = 0;
  bool loading_ = false;
  std::vector<TComponent*> components_;
  std::unique_ptr<PropertyList> properties_;
};

}  // namespace tessalo
