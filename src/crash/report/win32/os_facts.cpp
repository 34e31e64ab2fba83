#include "crash/report/win32/system_facts.h"

namespace tessalo {
namespace {

using RtlGetVersionRoutine = LONG(WINAPI*)(OSVERSIONINFOEXW*);

// The real version numbers: GetVersionEx answers for the compatibility the program's
// manifest declares.
OSVERSIONINFOEXW VersionNumbers() {
  OSVERSIONINFOEXW version{};
  version.dwOSVersionInfoSize = sizeof version;
  const auto rtlGetVersion = reinterpret_cast<RtlGetVersionRoutine>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
  if (rtlGetVersion != nullptr) {
    rtlGetVersion(&version);
  }
  return version;
}

std::string Narrow(const wchar_t* text) {
  char buffer[512] = {};
  WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, sizeof buffer - 1, nullptr, nullptr);
  return buffer;
}

}  // namespace

std::string WindowsTypeText(DWORD major, DWORD minor, DWORD build) {
  std::string name;
  if (major == 4) {
    name = "NT 4.0";
  } else if (major == 5) {
    name = minor == 0 ? "2000" : minor == 1 ? "XP" : "2003";
  } else if (major == 6) {
    // Versions after Vista are named as they are sold; the 2003/Vista rule ends there.
    name = minor == 0 ? "Vista" : minor == 1 ? "7" : minor == 2 ? "8" : "8.1";
  } else if (major >= 10) {
    name = build >= 22000 ? "11" : "10";
  }
  // This program is 64-bit: it runs under 64-bit Windows only.
  return "Microsoft Windows " + name + " (64 bit)";
}

TSystemFacts ReadSystemFacts() {
  TSystemFacts facts;
  const OSVERSIONINFOEXW version = VersionNumbers();
  facts.type =
      WindowsTypeText(version.dwMajorVersion, version.dwMinorVersion, version.dwBuildNumber);
  facts.build = version.dwBuildNumber;
  facts.update = Narrow(version.szCSDVersion);
  char language[128] = {};
  if (GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_SENGLANGUAGE, language, sizeof language) > 0) {
    facts.language = language;
  }
  CHARSETINFO charset{};
  if (TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(GetACP())), &charset,
                           TCI_SRCCODEPAGE)) {
    facts.charset = charset.ciCharset;
  }
  return facts;
}

}  // namespace tessalo
