/*
 * Reads who runs the process: the logon name, the registered owner and organisation from the
 * machine registry, and each privilege of the process token with whether it is enabled. Each
 * reader returns an empty value when its system call fails.
 */
#include <memory>
#include <vector>

#include "crash/report/win32/system_facts.h"
#include "framework/handles.h"

namespace tessalo {
namespace {

std::string LogonName() {
  char name[256] = {};
  DWORD length = sizeof name;
  // A failed call, including a name longer than the buffer, gives an empty name.
  return GetUserNameA(name, &length) ? std::string(name) : std::string();
}

bool IsVista() {
  OSVERSIONINFOA version{sizeof version};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  const bool known = GetVersionExA(&version) != 0;
#pragma GCC diagnostic pop
  // Only major version 6, minor 0 counts; when the version cannot be read the answer is false.
  return known && version.dwMajorVersion == 6 && version.dwMinorVersion == 0;
}

// The registered owner or organisation, from the first key that has it.
std::string Registered(const char* value, const char* setupValue) {
  std::string text = MachineRegistryText("SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION", value);
  if (text.empty()) {
    text = MachineRegistryText("SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION", value);
  }
  if (text.empty()) {
    text = MachineRegistryText("SOFTWARE\\MICROSOFT\\MS SETUP (ACME)\\USER INFO", setupValue);
  }
  // A value of exactly "Microsoft" on version 6.0 is dropped, leaving the fact empty.
  if (text == "Microsoft" && IsVista()) {
    text.clear();
  }
  return text;
}

std::vector<TPrivilege> Privileges() {
  HANDLE rawToken = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &rawToken)) {
    return {};
  }
  const UniqueHandle token(rawToken);
  DWORD size = 0;
  // This first call only reports the size the list needs, so its failure is expected and not
  // checked.
  GetTokenInformation(token.Get(), TokenPrivileges, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  // A size of zero means the query itself failed; the second call fills the buffer.
  if (size == 0 || !GetTokenInformation(token.Get(), TokenPrivileges, buffer.data(), size, &size)) {
    return {};
  }
  const auto* list = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
  std::vector<TPrivilege> privileges;
  for (DWORD i = 0; i < list->PrivilegeCount; ++i) {
    LUID luid = list->Privileges[i].Luid;
    char name[128] = {};
    DWORD length = sizeof name;
    // A privilege whose name cannot be looked up into 128 characters is left out of the list.
    if (LookupPrivilegeNameA(nullptr, &luid, name, &length)) {
      privileges.push_back({name, (list->Privileges[i].Attributes & SE_PRIVILEGE_ENABLED) != 0});
    }
  }
  return privileges;
}

}  // namespace

std::string MachineRegistryText(const char* key, const char* value) {
  char text[1024] = {};
  DWORD size = sizeof text;
  // Only REG_SZ values are taken; a missing key or value, another type, or a text longer than 1024
  // bytes gives an empty string.
  if (RegGetValueA(HKEY_LOCAL_MACHINE, key, value, RRF_RT_REG_SZ, nullptr, text, &size) !=
      ERROR_SUCCESS) {
    return {};
  }
  return text;
}

TUserFacts ReadUserFacts() {
  TUserFacts facts;
  facts.logonName = LogonName();
  facts.owner = Registered("RegisteredOwner", "DefName");
  facts.company = Registered("RegisteredOrganization", "DefCompany");
  facts.privileges = Privileges();
  return facts;
}

}  // namespace tessalo
