/*
 * Implements the settings store on the Win32 registry API. Each call builds a TRegistryAccessor on
 * the stack, opens one key, reads or writes one value, and has the key closed when the accessor
 * goes out of scope. WriteValue and ReadValue hold that sequence, so each public function only
 * supplies a lambda. The section functions fix the root to HKEY_CURRENT_USER, write lazily and
 * create the key when needed, but read without creating it, so a first start with no key simply
 * gets the defaults.
 */
#include "app/win32/registry_store.h"

#include "framework/handles.h"

namespace tessalo {

namespace {

// One key of one root for one operation; closing flushes unless writes are lazy.
class TRegistryAccessor {
 public:
  TRegistryAccessor(HKEY root, bool lazyWrite) : root_(root), lazyWrite_(lazyWrite) {}
  // The destructor closes the key so that it is released even when a read or write throws partway
  // through.
  ~TRegistryAccessor() { CloseKey(); }
  TRegistryAccessor(const TRegistryAccessor&) = delete;
  TRegistryAccessor& operator=(const TRegistryAccessor&) = delete;

  // Full access rights are asked for, reading included.
  bool OpenKey(const std::string& path, bool canCreate) {
    HKEY key = nullptr;
    // With canCreate set, RegCreateKeyExA opens an existing key or creates the missing path.
    // Without it, a missing key fails, and callers then return false or the default.
    LONG result = canCreate ? RegCreateKeyExA(root_, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                              nullptr, &key, nullptr)
                            : RegOpenKeyExA(root_, path.c_str(), 0, KEY_ALL_ACCESS, &key);
    if (result != ERROR_SUCCESS) {
      return false;
    }
    key_.Reset(key);
    return true;
  }

  void CloseKey() {
    // RegFlushKey forces the key to disk only for eager writes. The section functions pass
    // lazyWrite as true, so they never flush.
    if (key_ && !lazyWrite_) {
      RegFlushKey(key_.Get());
    }
    key_.Reset();
  }

  // The value's type, or REG_NONE when it does not exist.
  DWORD ValueType(const std::string& name) const {
    DWORD type = REG_NONE;
    if (RegQueryValueExA(key_.Get(), name.c_str(), nullptr, &type, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      return REG_NONE;
    }
    return type;
  }
  // This query asks for neither type nor data, so a value of any type counts. ReadValue uses it to
  // pick the default before a typed read can throw.
  bool ValueExists(const std::string& name) const {
    return RegQueryValueExA(key_.Get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS;
  }

  // The value is read in two queries: the first finds the size in bytes, and the second reads into
  // a buffer of that size. For example, "Bin" stored as REG_SZ reports 4 bytes, and the trailing
  // zero is then trimmed, leaving 3 characters.
  std::string ReadString(const std::string& name) const {
    DWORD type = ValueType(name);
    if (type != REG_SZ && type != REG_EXPAND_SZ) {
      throw ERegistryException("Invalid data type for '" + name + "'");
    }
    DWORD size = 0;
    RegQueryValueExA(key_.Get(), name.c_str(), nullptr, nullptr, nullptr, &size);
    std::string value(size, '\0');
    if (size > 0 && RegQueryValueExA(key_.Get(), name.c_str(), nullptr, nullptr,
                                     reinterpret_cast<BYTE*>(value.data()), &size) != ERROR_SUCCESS) {
      throw ERegistryException("Invalid data type for '" + name + "'");
    }
    // The second query may report fewer bytes than the first, so the buffer is cut to what was
    // actually returned.
    value.resize(size);
    // The stored size normally counts the terminator and may count more than one zero. All
    // trailing zeros are stripped.
    while (!value.empty() && value.back() == '\0') {
      value.pop_back();
    }
    return value;
  }

  // Only a 4-byte REG_DWORD passes. A string or a larger value under the same name throws instead
  // of being truncated. The bits are taken as signed, so 0xFFFFFFFF reads back as -1, which
  // matches WriteInteger.
  int32_t ReadInteger(const std::string& name) const {
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = REG_NONE;
    if (RegQueryValueExA(key_.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value),
                         &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value) {
      throw ERegistryException("Invalid data type for '" + name + "'");
    }
    return static_cast<int32_t>(value);
  }

  void WriteString(const std::string& name, const std::string& value) {
    // The extra byte stores the terminating zero that REG_SZ data carries, and ReadString strips
    // it again.
    Write(name, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
  }
  void WriteInteger(const std::string& name, int32_t value) {
    // A negative value is stored bitwise, so -1 becomes 0xFFFFFFFF.
    DWORD data = static_cast<DWORD>(value);
    Write(name, REG_DWORD, &data, sizeof data);
  }

 private:
  // A refused write throws, while a key that cannot be opened makes WriteValue return false, so
  // callers face two kinds of failure.
  void Write(const std::string& name, DWORD type, const void* data, DWORD size) {
    if (RegSetValueExA(key_.Get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size) !=
        ERROR_SUCCESS) {
      throw ERegistryException("Failed to set data for '" + name + "'");
    }
  }

  HKEY root_;
  bool lazyWrite_;
  UniqueKey key_;
};

// The function returns false only when the key cannot be opened. CloseKey runs explicitly after
// the write so that any flush happens before returning; the destructor covers the path where the
// write throws.
template <typename WriteFn>
bool WriteValue(HKEY root, const std::string& keyPath, bool lazyWrite, bool canCreate,
                WriteFn write) {
  TRegistryAccessor registry(root, lazyWrite);
  if (!registry.OpenKey(keyPath, canCreate)) {
    return false;
  }
  write(registry);
  registry.CloseKey();
  return true;
}

// Reads always open the key with lazyWrite set, because nothing is written and no flush is needed.
// A missing key or value returns the default, while a present value of the wrong type reaches read
// and throws.
template <typename T, typename ReadFn>
T ReadValue(HKEY root, const std::string& keyPath, const std::string& name, T defaultValue,
            bool canCreate, ReadFn read) {
  TRegistryAccessor registry(root, true);
  if (!registry.OpenKey(keyPath, canCreate) || !registry.ValueExists(name)) {
    return defaultValue;
  }
  return read(registry);
}

}  // namespace

bool WriteRegistryString(HKEY root, const std::string& keyPath, const std::string& name,
                         const std::string& value, bool lazyWrite, bool canCreate) {
  return WriteValue(root, keyPath, lazyWrite, canCreate,
                    [&](TRegistryAccessor& r) { r.WriteString(name, value); });
}

bool WriteRegistryInteger(HKEY root, const std::string& keyPath, const std::string& name,
                          int32_t value, bool lazyWrite, bool canCreate) {
  return WriteValue(root, keyPath, lazyWrite, canCreate,
                    [&](TRegistryAccessor& r) { r.WriteInteger(name, value); });
}

bool WriteRegistryBool(HKEY root, const std::string& keyPath, const std::string& name, bool value,
                       bool lazyWrite, bool canCreate) {
  // A bool is stored as the DWORD 1 or 0, and ReadRegistryBool treats any nonzero value as true.
  return WriteRegistryInteger(root, keyPath, name, value ? 1 : 0, lazyWrite, canCreate);
}

std::string ReadRegistryString(HKEY root, const std::string& keyPath, const std::string& name,
                               const std::string& defaultValue, bool canCreate) {
  return ReadValue(root, keyPath, name, defaultValue, canCreate,
                   [&](TRegistryAccessor& r) { return r.ReadString(name); });
}

int32_t ReadRegistryInteger(HKEY root, const std::string& keyPath, const std::string& name,
                            int32_t defaultValue, bool canCreate) {
  return ReadValue(root, keyPath, name, defaultValue, canCreate,
                   [&](TRegistryAccessor& r) { return r.ReadInteger(name); });
}

bool ReadRegistryBool(HKEY root, const std::string& keyPath, const std::string& name,
                      bool defaultValue, bool canCreate) {
  return ReadValue(root, keyPath, name, defaultValue, canCreate,
                   [&](TRegistryAccessor& r) { return r.ReadInteger(name) != 0; });
}

// For example, the section "Plovik" gives Software\Orq\Plovik.
std::string SectionKeyPath(const std::string& section) { return "Software\\Orq\\" + section; }

void RegWriteStr(const std::string& section, const std::string& name, const std::string& value) {
  // The first save creates the section key. The result is discarded, so a key that cannot be
  // opened is skipped silently, while a refused value write still throws.
  WriteRegistryString(HKEY_CURRENT_USER, SectionKeyPath(section), name, value, true, true);
}

void RegWriteInt(const std::string& section, const std::string& name, int32_t value) {
  WriteRegistryInteger(HKEY_CURRENT_USER, SectionKeyPath(section), name, value, true, true);
}

void RegWriteBool(const std::string& section, const std::string& name, bool value) {
  WriteRegistryBool(HKEY_CURRENT_USER, SectionKeyPath(section), name, value, true, true);
}

std::string RegReadStr(const std::string& section, const std::string& name,
                       const std::string& defaultValue) {
  // Loading passes canCreate as false, so it never creates the key.
  return ReadRegistryString(HKEY_CURRENT_USER, SectionKeyPath(section), name, defaultValue, false);
}

int32_t RegReadInt(const std::string& section, const std::string& name, int32_t defaultValue) {
  return ReadRegistryInteger(HKEY_CURRENT_USER, SectionKeyPath(section), name, defaultValue, false);
}

bool RegReadBool(const std::string& section, const std::string& name, bool defaultValue) {
  return ReadRegistryBool(HKEY_CURRENT_USER, SectionKeyPath(section), name, defaultValue, false);
}

// The key is opened with query rights only, unlike the accessor's full access, and any failure to
// open counts as the value being absent.
bool RegValueExists(const std::string& section, const std::string& name) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, SectionKeyPath(section).c_str(), 0, KEY_QUERY_VALUE,
                    &opened) != ERROR_SUCCESS) {
    return false;
  }
  UniqueKey key(opened);
  return RegQueryValueExA(key.Get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) ==
         ERROR_SUCCESS;
}

}  // namespace tessalo
