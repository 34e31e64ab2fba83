/*
 * Handles a failure inside the reporter itself without going through the reporter. A one-line
 * trace goes to the debugger output. A diagnostic text is written beside the program's file,
 * holding the system version, the code bytes at the failing address, the module there and the
 * current call stack. Under a debugger, a message box also asks whether to send it. Each text is
 * built with the system's own formatting calls in fixed stack buffers.
 */
#include "crash/intercept/win32/internal_errors.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>

#include "crash/hooking/win32/code_memory.h"
#include "crash/intercept/internal_error_text.h"
#include "crash/report/report_formats.h"
#include "crash/report/win32/system_facts.h"

namespace tessalo {
namespace {

constexpr char kAuthorQuestion[] =
    "\r\n\r\nThis is an internal Faultlog bug.\r\nDo you want to send the bug information to "
    "the Faultlog author?";

// Gives "$address - [module base] path". When the address lies in no loaded module, the module
// stays null and the name stays empty, so the line shows a zero base and no path. The
// unchanged-refcount flag means no module handle has to be freed here.
std::string ModuleNameAt(const void* address) {
  HMODULE module = nullptr;
  char name[MAX_PATH] = {};
  if (GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCSTR>(address), &module)) {
    GetModuleFileNameA(module, name, sizeof name);
  }
  char text[MAX_PATH + 64];
  wsprintfA(text, "$%016I64X - [%016I64X] %s", reinterpret_cast<uint64_t>(address),
            reinterpret_cast<uint64_t>(module), name);
  return text;
}

std::vector<std::string> CurrentCallStack() {
  void* frames[32] = {};
  // Skipping one frame leaves this function out of the list. At most 32 frames are taken, and the
  // count returned bounds the loop.
  const USHORT count = RtlCaptureStackBackTrace(1, 32, frames, nullptr);
  std::vector<std::string> lines;
  for (USHORT i = 0; i < count; ++i) {
    char index[8];
    // Two hex digits number each frame, e.g. the eleventh frame (i = 10) is prefixed "0A ".
    wsprintfA(index, "%02X ", i);
    lines.push_back(index + ModuleNameAt(frames[i]));
  }
  return lines;
}

std::string OsText() {
  OSVERSIONINFOA version{sizeof version};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  GetVersionExA(&version);
#pragma GCC diagnostic pop
  char text[64];
  wsprintfA(text, "Windows NT %lu.%lu (Build %lu)", version.dwMajorVersion, version.dwMinorVersion,
            version.dwBuildNumber);
  return text;
}

void WriteDiagnosticFile(const TInternalError& error) {
  TDiagnostic diagnostic;
  diagnostic.date = LongDateText(ReportTimeNow());
  diagnostic.os = OsText();
  diagnostic.builtWith = "GCC " __VERSION__;
  const auto* code = reinterpret_cast<const uint8_t*>(error.address);
  // Only the bytes the helper reports as readable are copied, at most 32, so a bad address yields
  // fewer bytes or none instead of a new fault. A null address copies nothing.
  const size_t readable = code != nullptr ? hooking::ReadableBytesAt(code, 32) : 0;
  diagnostic.codeBytes.assign(code, code + readable);
  diagnostic.section = error.section;
  diagnostic.lastExceptionClass = error.reportingClass;
  diagnostic.location = ModuleNameAt(code);
  diagnostic.errorClass = error.errorClass;
  diagnostic.message = error.message;
  diagnostic.callStack = CurrentCallStack();
  const std::string text = DiagnosticText(diagnostic);
  // CREATE_ALWAYS replaces an earlier diagnostic file, so only the last internal error is kept. If
  // the file cannot be opened, only the debugger line remains.
  HANDLE file = CreateFileA(DiagnosticFileName().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
  }
}

}  // namespace

std::string DiagnosticFileName() {
  char path[MAX_PATH] = {};
  // A null module asks for the executable's own path, so "C:\App\tool.exe" gives
  // "C:\App\tool.log".
  GetModuleFileNameA(nullptr, path, sizeof path);
  return std::filesystem::path(path).replace_extension(".log").string();
}

void ReportInternalError(const TInternalError& error) {
  // An empty message falls back to the general text, so every output has something to show.
  const std::string message = error.message.empty() ? kGeneralInternalError : error.message;
  OutputDebugStringA(InternalErrorLine(error.section, error.address, message).c_str());
  // Written in every run: a failure of the reporter itself must leave a trace.
  WriteDiagnosticFile(error);
  // The question is asked only while a debugger is attached, and the answer is not used here.
  if (IsDebuggerPresent()) {
    const std::string question = "Error: '" + message + "'" + kAuthorQuestion;
    MessageBoxA(nullptr, question.c_str(), "Probably internal bug",
                MB_YESNO | MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST | MB_SERVICE_NOTIFICATION);
  }
}

}  // namespace tessalo
