/*
 * Hands a report to the user's mail program in one of two ways. SendByMapi loads the default mail
 * client's MAPI library, logs on, builds recipient and attachment records and calls MAPISendMail.
 * SendByMailtoLink runs the registered mailto command with the report text in the body, raises the
 * client's window and waits for the program to end. Both expand environment references in the
 * subject and body first. Registry reads check the current user before the machine.
 */
#include "crash/delivery/win32/mail_client_sender.h"

#include <mapi.h>

#include <memory>

#include "crash/delivery/mail_message.h"
#include "crash/delivery/mailto_link.h"
#include "crash/delivery/recipient_list.h"
#include "crash/options/win32/win32_environment.h"

namespace tessalo {
namespace {

// At most 32 existing attachment files are passed. Any beyond that are skipped without an error.
constexpr size_t kMaxAttachments = 32;
constexpr size_t kMapiTextSize = 257;

struct LibraryFree {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using TLibrary = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryFree>;

struct HandleClose {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using THandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleClose>;

std::string RegistryDefault(HKEY root, const std::string& path, const char* name) {
  char value[MAX_PATH * 2] = {};
  DWORD size = sizeof value - 1;
  // A null name reads the key's default value. RRF_NOEXPAND leaves "%VAR%" references unexpanded,
  // so callers expand them through ExpandEnvironmentReferences. Keeping one byte back leaves room
  // for the terminating zero.
  if (RegGetValueA(root, path.c_str(), name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                   nullptr, value, &size) != ERROR_SUCCESS) {
    return {};
  }
  return value;
}

std::string UserThenMachine(const std::string& path, const char* name) {
  std::string value = RegistryDefault(HKEY_CURRENT_USER, path, name);
  // An empty per-user value counts as missing and falls back to the machine-wide one.
  return value.empty() ? RegistryDefault(HKEY_LOCAL_MACHINE, path, name) : value;
}

TLibrary LoadMailClientLibrary(const TEnvironmentSource& environment) {
  const std::string clients = "SOFTWARE\\Clients\\Mail";
  // The default value under Clients\Mail names the client, and that client's subkey gives its
  // DLLPath. If any step fails, mapi32.dll is loaded instead, and the returned library can still
  // be null.
  std::string client = UserThenMachine(clients, nullptr);
  if (!client.empty()) {
    std::string dll = ExpandEnvironmentReferences(
        UserThenMachine(clients + "\\" + client, "DLLPath"), environment);
    if (!dll.empty()) {
      if (HMODULE module = LoadLibraryA(dll.c_str())) {
        return TLibrary(module);
      }
    }
  }
  return TLibrary(LoadLibraryA("mapi32.dll"));
}

bool FileExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// MAPI clients expect fixed text buffers of 257 characters for names and addresses.
std::vector<char> MapiText(const std::string& text) {
  std::vector<char> buffer(kMapiTextSize, '\0');
  // Longer text is cut to 256 characters. The zero-filled buffer keeps the last byte as the
  // terminator.
  text.copy(buffer.data(), kMapiTextSize - 1);
  return buffer;
}

struct MainWindowSearch {
  DWORD processId;
  HWND window;
};

BOOL CALLBACK FindProcessWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<MainWindowSearch*>(data);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  // Picks the first visible top-level window with no owner that belongs to the process. Returning
  // FALSE stops EnumWindows at that window.
  if (processId == search->processId && IsWindowVisible(window) &&
      GetWindow(window, GW_OWNER) == nullptr) {
    search->window = window;
    return FALSE;
  }
  return TRUE;
}

std::string SystemErrorText(DWORD code) {
  char* text = nullptr;
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string result = length > 0 ? std::string(text, length) : "error " + std::to_string(code);
  LocalFree(text);
  while (!result.empty() && (result.back() == '\r' || result.back() == '\n')) {
    result.pop_back();
  }
  return result;
}

}  // namespace

TMailClientResult SendByMapi(const TMailClientRequest& request) {
  const TEnvironmentSource environment = Win32Environment();
  TLibrary library = LoadMailClientLibrary(environment);
  if (!library) {
    return {false, "Cannot open the MAPI dll."};
  }
  auto logon = reinterpret_cast<LPMAPILOGON>(
      reinterpret_cast<void*>(GetProcAddress(library.get(), "MAPILogon")));
  auto logoff = reinterpret_cast<LPMAPILOGOFF>(
      reinterpret_cast<void*>(GetProcAddress(library.get(), "MAPILogoff")));
  auto sendMail = reinterpret_cast<LPMAPISENDMAIL>(
      reinterpret_cast<void*>(GetProcAddress(library.get(), "MAPISendMail")));
  if (logon == nullptr || logoff == nullptr || sendMail == nullptr) {
    return {false, "Cannot found the MAPI functions."};
  }
  const auto parent = reinterpret_cast<ULONG_PTR>(request.parent);
  LHANDLE session = 0;
  // MAPI_LOGON_UI lets the mail client ask the user to log on if it needs to.
  if (logon(parent, nullptr, nullptr, MAPI_LOGON_UI, 0, &session) != SUCCESS_SUCCESS) {
    return {false, "Cannot LogOn into the MAPI service."};
  }

  // Every name and address pointer in the records points into these buffers, which stay alive
  // until after sendMail and logoff return.
  std::vector<std::vector<char>> texts;  // owns every text the records point at
  auto keep = [&texts](const std::string& text) {
    texts.push_back(MapiText(text));
    return texts.back().data();
  };
  std::vector<std::string> addresses = SplitRecipients(request.recipients);
  texts.reserve(addresses.size() * 2 + kMaxAttachments * 2 + 2);
  std::vector<MapiRecipDesc> recipients;
  for (const std::string& address : addresses) {
    MapiRecipDesc recipient{};
    recipient.ulRecipClass = MAPI_TO;
    recipient.lpszName = keep(address);
    // The address field carries the "SMTP:" prefix, while the display name is the bare address.
    recipient.lpszAddress = keep("SMTP:" + address);
    recipients.push_back(recipient);
  }
  std::vector<std::string> paths;
  std::vector<std::string> names;
  for (const TReportFile& file : request.files) {
    // Attachments with an empty path, or whose file is missing or is a directory, are skipped
    // rather than failing the whole message.
    if (!file.path.empty() && FileExists(file.path) && paths.size() < kMaxAttachments) {
      paths.push_back(file.path);
      names.push_back(file.displayName);
    }
  }
  std::vector<MapiFileDesc> files;
  for (size_t i = 0; i < paths.size(); ++i) {
    MapiFileDesc file{};
    // A position of -1 tells the client not to place the attachment at any point in the note text.
    file.nPosition = static_cast<ULONG>(-1);
    // These point into `paths` and `names`, which are not modified after this point, so the
    // pointers stay valid through the call.
    file.lpszPathName = paths[i].data();
    file.lpszFileName = names[i].data();
    files.push_back(file);
  }
  std::string subject = HeaderValue(ExpandEnvironmentReferences(request.subject, environment));
  std::string body = ExpandEnvironmentReferences(request.body, environment);
  MapiMessage message{};
  message.lpszSubject = subject.data();
  message.lpszNoteText = body.data();
  message.nRecipCount = static_cast<ULONG>(recipients.size());
  message.lpRecips = recipients.empty() ? nullptr : recipients.data();
  message.nFileCount = static_cast<ULONG>(files.size());
  message.lpFiles = files.empty() ? nullptr : files.data();

  FLAGS flags = MAPI_LOGON_UI | (request.showDialog ? MAPI_DIALOG : 0);
  ULONG result = sendMail(session, parent, &message, flags, 0);
  // Logoff runs before the result is checked, so the session is closed on both success and
  // failure.
  logoff(session, parent, 0, 0);
  // If the user cancels the compose dialog, the result is still reported as success.
  if (result == SUCCESS_SUCCESS || result == MAPI_USER_ABORT) {
    return {true, {}};
  }
  return {false, "Cannot send the MAPI message."};
}

TMailClientResult SendByMailtoLink(const TMailClientRequest& request,
                                   const std::string& reportText) {
  const TEnvironmentSource environment = Win32Environment();
  const std::string subject = ExpandEnvironmentReferences(request.subject, environment);
  const std::string body =
      ExpandEnvironmentReferences(request.body, environment) + "\r\n\r\n\r\n" + reportText;
  const std::string registered = ExpandEnvironmentReferences(
      RegistryDefault(HKEY_CLASSES_ROOT, "mailto\\shell\\open\\command", nullptr), environment);
  std::string commandLine =
      MailtoCommandLine(registered, MailtoLink(request.recipients, subject, body));

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWMAXIMIZED;
  PROCESS_INFORMATION started{};
  if (registered.empty() || !CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                                            NORMAL_PRIORITY_CLASS | CREATE_DEFAULT_ERROR_MODE,
                                            nullptr, nullptr, &startup, &started)) {
    // If no mailto handler is registered, the "file not found" system text is returned.
    DWORD code = registered.empty() ? ERROR_FILE_NOT_FOUND : GetLastError();
    return {false, SystemErrorText(code)};
  }
  THandle process(started.hProcess);
  THandle thread(started.hThread);
  // Waits up to 10 s for the program to become ready for input, then gives it 2 s more before
  // looking for its window.
  WaitForInputIdle(process.get(), 10000);
  // A little time for the window to appear; a program that already ended needs none.
  if (WaitForSingleObject(process.get(), 2000) == WAIT_TIMEOUT) {
    MainWindowSearch search{started.dwProcessId, nullptr};
    EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&search));
    if (search.window != nullptr) {
      SetWindowPos(search.window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
  }
  DWORD exitCode = 0;
  // Waits without limit for the mail program to exit. Only whether the wait and the exit-code read
  // succeeded matters; the exit code itself is not checked.
  bool ended = WaitForSingleObject(process.get(), INFINITE) == WAIT_OBJECT_0 &&
               GetExitCodeProcess(process.get(), &exitCode);
  return {ended, ended ? std::string() : SystemErrorText(GetLastError())};
}

}  // namespace tessalo
