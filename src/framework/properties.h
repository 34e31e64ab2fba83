#pragma once
// Published properties: read and written by name with the values of the form
// definition. The form reader and the skinning engine both go through here.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/definition/form_definition.h"

namespace tessalo {

class TObject;
using TNotifyEvent = std::function<void(TObject* sender)>;

class EPropertyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class PropertyKind {
  Integer,
  String,
  Boolean,
  Enum,
  Set,
  StringList,
  Binary,
  Color,
  Reference,
  Event
};

// Names of an enumeration's or a set's members, in ordinal order.
using EnumNames = std::vector<std::string>;

struct PropertyInfo {
  std::string name;
  PropertyKind kind = PropertyKind::Integer;
  const EnumNames* names = nullptr;  // Enum and Set
  std::function<form::Value()> get;
  std::function<void(const form::Value&)> set;
  std::function<void(TNotifyEvent)> setEvent;  // Event only
};

class PropertyList {
 public:
  void AddInteger(std::string name, std::function<int64_t()> get, std::function<void(int64_t)> set);
  void AddString(std::string name, std::function<std::string()> get,
                 std::function<void(const std::string&)> set);
  void AddBool(std::string name, std::function<bool()> get, std::function<void(bool)> set);
  void AddEnum(std::string name, const EnumNames& names, std::function<int()> get,
               std::function<void(int)> set);
  // Members are bits: member i is bit 1 << i.
  void AddSet(std::string name, const EnumNames& names, std::function<uint32_t()> get,
              std::function<void(uint32_t)> set);
  void AddStrings(std::string name, std::function<std::vector<std::string>()> get,
                  std::function<void(const std::vector<std::string>&)> set);
  void AddBinary(std::string name, std::function<std::vector<uint8_t>()> get,
                 std::function<void(const std::vector<uint8_t>&)> set);
  void AddColor(std::string name, std::function<int32_t()> get, std::function<void(int32_t)> set);
  // A reference to another component, written as its name.
  void AddReference(std::string name, std::function<std::string()> get,
                    std::function<void(const std::string&)> set);
  void AddEvent(std::string name, std::function<void(TNotifyEvent)> set);
  // Accepted and dropped: design-time values that mean nothing at run time.
  void AddIgnored(std::string name);

  // Case-insensitive; nullptr when there is no such property.
  const PropertyInfo* Find(std::string_view name) const;
  const std::vector<PropertyInfo>& All() const { return items_; }

 private:
  std::vector<PropertyInfo> items_;
};

// Applies a value of the form definition; throws EPropertyError on a kind mismatch.
void AssignProperty(const PropertyInfo& info, const form::Value& value);

}  // namespace tessalo
