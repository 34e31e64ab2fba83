#pragma once
// The settings store: a generic layer over any registry root and key, and a
// section layer under HKEY_CURRENT_USER\Software\Orq\<section>. Every call
// opens, uses and closes its own key.

#include <windows.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace tessalo {

class ERegistryException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Write: true when the key could be opened (or created, when allowed) and the
// value written. A refused write throws "Failed to set data for '<name>'".
bool WriteRegistryString(HKEY root, const std::string& keyPath, const std::string& name,
                         const std::string& value, bool lazyWrite, bool canCreate);
bool WriteRegistryInteger(HKEY root, const std::string& keyPath, const std::string& name,
                          int32_t value, bool lazyWrite, bool canCreate);
bool WriteRegistryBool(HKEY root, const std::string& keyPath, const std::string& name, bool value,
                       bool lazyWrite, bool canCreate);

// Read: the stored value, or the default when the key or value is missing. A
// value of another type throws "Invalid data type for '<name>'".
std::string ReadRegistryString(HKEY root, const std::string& keyPath, const std::string& name,
                               const std::string& defaultValue, bool canCreate);
int32_t ReadRegistryInteger(HKEY root, const std::string& keyPath, const std::string& name,
                            int32_t defaultValue, bool canCreate);
bool ReadRegistryBool(HKEY root, const std::string& keyPath, const std::string& name,
                      bool defaultValue, bool canCreate);

// The maker's key for a section, relative to HKEY_CURRENT_USER.
std::string SectionKeyPath(const std::string& section);

void RegWriteStr(const std::string& section, const std::string& name, const std::string& value);
void RegWriteInt(const std::string& section, const std::string& name, int32_t value);
void RegWriteBool(const std::string& section, const std::string& name, bool value);
std::string RegReadStr(const std::string& section, const std::string& name,
                       const std::string& defaultValue);
int32_t RegReadInt(const std::string& section, const std::string& name, int32_t defaultValue);
bool RegReadBool(const std::string& section, const std::string& name, bool defaultValue);
// True when the section holds a value of that name, of any type.
bool RegValueExists(const std::string& section, const std::string& name);

}  // namespace tessalo
