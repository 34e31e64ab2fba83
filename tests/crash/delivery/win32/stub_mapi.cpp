// A Simple MAPI mail client for the tests, registered as the default one. It writes what
// it was given, one item a line, to the file named by TESSALO_STUB_MAPI_LOG, and answers
// MAPISendMail with the number in TESSALO_STUB_MAPI_RESULT (0 when unset).
#include <windows.h>

#include <mapi.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Returns null when TESSALO_STUB_MAPI_LOG is unset, because GetEnvironmentVariableA then returns
// 0, so logging is skipped and every caller must check for null.
FILE* OpenLog(const char* mode) {
  char path[MAX_PATH] = {};
  if (GetEnvironmentVariableA("TESSALO_STUB_MAPI_LOG", path, sizeof path) == 0) {
    return nullptr;
  }
  return std::fopen(path, mode);
}

// Null strings print as the marker (null), so a message without a subject or name still writes its
// line and printf never receives a null for %s.
const char* Text(const char* text) {
  return text != nullptr ? text : "(null)";
}

}  // namespace

extern "C" __declspec(dllexport) ULONG WINAPI
    MAPILogon(ULONG_PTR, LPSTR, LPSTR, FLAGS flags, ULONG, LPLHANDLE session) {
  // Logon opens with "wb", which truncates the log, so each logon starts a fresh record; logoff
  // and send use "ab" and append after it.
  if (FILE* log = OpenLog("wb")) {
    std::fprintf(log, "logon flags=%lu\n", static_cast<unsigned long>(flags));
    std::fclose(log);
  }
  *session = 0x5E55;
  return SUCCESS_SUCCESS;
}

extern "C" __declspec(dllexport) ULONG WINAPI MAPILogoff(LHANDLE session, ULONG_PTR, FLAGS, ULONG) {
  if (FILE* log = OpenLog("ab")) {
    // The handle is printed in hex, so a test can match it against the one logon handed out.
    std::fprintf(log, "logoff session=%llx\n", static_cast<unsigned long long>(session));
    std::fclose(log);
  }
  return SUCCESS_SUCCESS;
}

extern "C" __declspec(dllexport) ULONG WINAPI
    MAPISendMail(LHANDLE, ULONG_PTR, lpMapiMessage message, FLAGS flags, ULONG) {
  if (FILE* log = OpenLog("ab")) {
    std::fprintf(log, "send flags=%lu\n", static_cast<unsigned long>(flags));
    std::fprintf(log, "subject=%s\n", Text(message->lpszSubject));
    std::fprintf(log, "note=%s\n", Text(message->lpszNoteText));
    for (ULONG i = 0; i < message->nRecipCount; ++i) {
      const MapiRecipDesc& recipient = message->lpRecips[i];
      // Each recipient gives one line of the form class|name|address.
      std::fprintf(log, "recipient=%lu|%s|%s\n", static_cast<unsigned long>(recipient.ulRecipClass),
                   Text(recipient.lpszName), Text(recipient.lpszAddress));
    }
    for (ULONG i = 0; i < message->nFileCount; ++i) {
      const MapiFileDesc& file = message->lpFiles[i];
      // The cast to long makes an all-ones position print as -1.
      std::fprintf(log, "file=%ld|%s|%s\n", static_cast<long>(file.nPosition),
                   Text(file.lpszPathName), Text(file.lpszFileName));
    }
    std::fclose(log);
  }
  // The value is parsed in base 10, and unset or non-numeric text gives 0, which is
  // SUCCESS_SUCCESS.
  char result[16] = {};
  GetEnvironmentVariableA("TESSALO_STUB_MAPI_RESULT", result, sizeof result);
  return static_cast<ULONG>(std::strtoul(result, nullptr, 10));
}
