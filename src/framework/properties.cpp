/*
 * Builds a by-name table of a component's properties. Each Add method wraps a typed getter and
 * setter in a PropertyInfo. Its get turns the current value into a form::Value. Its set checks the
 * incoming value's kind, converts it and then calls the setter. Find looks an entry up without
 * regard to case, and AssignProperty applies a form value through the entry, refusing event
 * entries, which fill only setEvent. On a value of the wrong kind, or on an unknown enum or set
 * name, a setter throws EPropertyError naming the property before the caller's setter runs.
 */
#include "framework/properties.h"

#include <strings.h>

#include "framework/graphics.h"

namespace tessalo {

namespace {

using Kind = form::Value::Kind;

form::Value IntegerValue(int64_t v) {
  form::Value value;
  value.kind = Kind::Integer;
  value.integer = v;
  return value;
}

form::Value IdentValue(std::string text) {
  form::Value value;
  value.kind = Kind::Ident;
  value.text = std::move(text);
  return value;
}

// Linear search without case, so "ALLEFT" finds "alLeft"; gives -1 when absent, and the first
// index when a name appears twice.
int IndexOfName(const EnumNames& names, const std::string& name) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (strcasecmp(names[i].c_str(), name.c_str()) == 0) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

[[noreturn]] void Mismatch(const PropertyInfo& info, const char* expected) {
  throw EPropertyError("property '" + info.name + "' expects " + expected);
}

}  // namespace

void PropertyList::AddInteger(std::string name, std::function<int64_t()> get,
                              std::function<void(int64_t)> set) {
  PropertyInfo info{std::move(name), PropertyKind::Integer};
  info.get = [get] { return IntegerValue(get()); };
  // The name is copied into the lambda because info is moved into items_ below, while the setter
  // runs much later.
  info.set = [set, n = info.name](const form::Value& v) {
    if (v.kind != Kind::Integer) {
      throw EPropertyError("property '" + n + "' expects an integer");
    }
    set(v.integer);
  };
  items_.push_back(std::move(info));
}

void PropertyList::AddString(std::string name, std::function<std::string()> get,
                             std::function<void(const std::string&)> set) {
  PropertyInfo info{std::move(name), PropertyKind::String};
  info.get = [get] {
    form::Value value;
    value.kind = Kind::String;
    value.text = get();
    return value;
  };
  info.set = [set, n = info.name](const form::Value& v) {
    if (v.kind != Kind::String) {
      throw EPropertyError("property '" + n + "' expects a string");
    }
    set(v.text);
  };
  items_.push_back(std::move(info));
}

void PropertyList::AddBool(std::string name, std::function<bool()> get,
                           std::function<void(bool)> set) {
  PropertyInfo info{std::move(name), PropertyKind::Boolean};
  // Booleans are written as the identifiers True and False, not as integers; reading accepts
  // either in any case.
  info.get = [get] { return IdentValue(get() ? "True" : "False"); };
  info.set = [set, n = info.name](const form::Value& v) {
    if (v.kind == Kind::Ident && strcasecmp(v.text.c_str(), "True") == 0) {
      set(true);
    } else if (v.kind == Kind::Ident && strcasecmp(v.text.c_str(), "False") == 0) {
      set(false);
    } else {
      throw EPropertyError("property '" + n + "' expects True or False");
    }
  };
  items_.push_back(std::move(info));
}

void PropertyList::AddEnum(std::string name, const EnumNames& names, std::function<int()> get,
                           std::function<void(int)> set) {
  PropertyInfo info{std::move(name), PropertyKind::Enum, &names};
  info.get = [get, &names] {
    int index = get();
    // An ordinal outside the names reads as an empty identifier rather than failing.
    return IdentValue(index >= 0 && index < static_cast<int>(names.size()) ? names[index] : "");
  };
  info.set = [set, &names, n = info.name](const form::Value& v) {
    // A value of another kind takes index -1 and so reaches the same error as an unknown name.
    int index = v.kind == Kind::Ident ? IndexOfName(names, v.text) : -1;
    if (index < 0) {
      throw EPropertyError("property '" + n + "' has no value '" + v.text + "'");
    }
    set(index);
  };
  items_.push_back(std::move(info));
}

void PropertyList::AddSet(std::string name, const EnumNames& names, std::function<uint32_t()> get,
                          std::function<void(uint32_t)> set) {
  PropertyInfo info{std::move(name), PropertyKind::Set, &names};
  info.get = [get, &names] {
    form::Value value;
    value.kind = Kind::Set;
    uint32_t bits = get();
    for (size_t i = 0; i < names.size(); ++i) {
      // Member i maps to bit i, so names {"a","b","c"} with bits 5 (binary 101) read back as the
      // set [a, c].
      if (bits & (1u << i)) {
        value.items.push_back(names[i]);
      }
    }
    return value;
  };
  info.set = [set, &names, n = info.name](const form::Value& v) {
    if (v.kind != Kind::Set) {
      throw EPropertyError("property '" + n + "' expects a set");
    }
    uint32_t bits = 0;
    // The first unknown member throws before the setter runs, so a set with one bad member changes
    // nothing; a repeated member just sets the same bit again.
    for (const std::string& member : v.items) {
      int index = IndexOfName(names, member);
      if (index < 0) {
        throw EPropertyError("property '" + n + "' has no member '" + member + "'");
      }
      bits |= 1u << index;
    }
    set(bits);
  };
  items_.push_back(std::move(info));
}

void PropertyList::AddStrings(std::string name, std::function<std::vector<std::string>()> get,
                              std::function<void(const std::vector<std::string>&)> set) {
  PropertyInfo info{std::move(name), PropertyKind::StringList};
  info.get = [get] {
    form::Value value;
    value.kind = Kind::List;
    value.items = get();
    return value;
  };
  info.set = [set, n = info.name](const form::Value& v) {
    if (v.kind != Kind::List) {
      throw EPropertyError("property '" + n + "' expects a list of strings");
    }
    set(v.items);
  };
  items_.push_back(std::move(info));
}

void PropertyList::AddBinary(std::string name, std::function<std::vector<uint8_t>()> get,
                             std::function<void(const std::vector<uint8_t>&)> set) {
  PropertyInfo info{std::move(name), PropertyKind::Binary};
  info.get = [get] {
    form::Value value;
    value.kind = Kind::Binary;
    value.bytes = get();
    return value;
  };
  info.set = [set, n = info.name](const form::Value& v) {
    if (v.kind != Kind::Binary) {
      throw EPropertyError("property '" + n + "' expects binary data");
    }
    set(v.bytes);
  };
  items_.push_back(std::move(info));
}

void PropertyList::AddColor(std::string name, std::function<int32_t()> get,
                            std::function<void(int32_t)> set) {
  PropertyInfo info{std::move(name), PropertyKind::Color};
  info.get = [get] {
    TColor color = get();
    std::string ident = ColorToIdent(color);
    // Colours that have an identifier are written by name, others as their integer value; the
    // setter accepts either form.
    return ident.empty() ? IntegerValue(color) : IdentValue(ident);
  };
  info.set = [set, n = info.name](const form::Value& v) {
    TColor color = 0;
    // Integers are taken as the colour directly; an identifier that ColorFromIdent does not
    // recognise, or any other kind, reaches the error.
    if (v.kind == Kind::Integer) {
      color = static_cast<TColor>(v.integer);
    } else if (v.kind != Kind::Ident || !ColorFromIdent(v.text, color)) {
      throw EPropertyError("property '" + n + "' expects a colour");
    }
    set(color);
  };
  items_.push_back(std::move(info));
}

void PropertyList::AddReference(std::string name, std::function<std::string()> get,
                                std::function<void(const std::string&)> set) {
  PropertyInfo info{std::move(name), PropertyKind::Reference};
  // A reference is read and written as a bare identifier, the other component's name; the setter
  // receives that name as text.
  info.get = [get] { return IdentValue(get()); };
  info.set = [set, n = info.name](const form::Value& v) {
    if (v.kind != Kind::Ident) {
      throw EPropertyError("property '" + n + "' expects a component name");
    }
    set(v.text);
  };
  items_.push_back(std::move(info));
}

void PropertyList::AddEvent(std::string name, std::function<void(TNotifyEvent)> set) {
  PropertyInfo info{std::move(name), PropertyKind::Event};
  info.setEvent = std::move(set);
  items_.push_back(std::move(info));
}

void PropertyList::AddIgnored(std::string name) {
  // Registered with kind Integer; get yields a default form::Value and set accepts any value
  // without looking at it.
  PropertyInfo info{std::move(name), PropertyKind::Integer};
  info.get = [] { return form::Value{}; };
  info.set = [](const form::Value&) {};
  items_.push_back(std::move(info));
}

const PropertyInfo* PropertyList::Find(std::string_view name) const {
  for (const PropertyInfo& info : items_) {
    // The size check comes first because name is a string_view with no terminator guaranteed;
    // strncasecmp then compares exactly name.size() characters. The first match in registration
    // order is returned.
    if (info.name.size() == name.size() &&
        strncasecmp(info.name.c_str(), name.data(), name.size()) == 0) {
      return &info;
    }
  }
  return nullptr;
}

void AssignProperty(const PropertyInfo& info, const form::Value& value) {
  // Event entries have an empty set function, which would throw std::bad_function_call if called,
  // so they are rejected here with a property error instead.
  if (info.kind == PropertyKind::Event) {
    Mismatch(info, "a handler name");
  }
  info.set(value);
}

}  // namespace tessalo
