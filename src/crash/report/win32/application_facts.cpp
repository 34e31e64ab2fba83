/*
 * Reads the application part of the report for the running program. The file name comes from the
 * module path, description and version from that file's version resource, parameters from the
 * command line, and the compile time from the link stamp in the loaded image's headers, turned
 * into local calendar time. The start time and the up-time are passed in by the caller.
 */
#include <string>

#include "crash/modules/win32/file_version.h"
#include "crash/report/report_formats.h"
#include "crash/report/win32/system_facts.h"

namespace tessalo {
namespace {

std::string ProgramPath() {
  char path[MAX_PATH * 2] = {};
  // The returned length is the number of chars copied, so the string ends there; a failed call
  // returns 0 and gives an empty path.
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  return std::string(path, length);
}

// The command line after the program's path, which may stand in quotes.
std::string Parameters() {
  std::string line = GetCommandLineA();
  size_t end = 0;
  // A quoted program path ends at its closing quote, or at the end of the line if that quote is
  // missing; an unquoted path ends at the first space or tab. For "\"C:\My App\a.exe\"  -x " the
  // result is "-x".
  if (!line.empty() && line[0] == '"') {
    const size_t quote = line.find('"', 1);
    end = quote == std::string::npos ? line.size() : quote + 1;
  } else {
    end = line.find_first_of(" \t");
    end = end == std::string::npos ? line.size() : end;
  }
  line.erase(0, end);
  const size_t first = line.find_first_not_of(" \t");
  const size_t last = line.find_last_not_of(" \t");
  return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
}

// The link time in the program's file header, in seconds since 1970.
DWORD LinkTime() {
  const auto* base = reinterpret_cast<const BYTE*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  // e_lfanew is the offset of the NT headers from the module base.
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  return nt->FileHeader.TimeDateStamp;
}

}  // namespace

TApplicationFacts ReadApplicationFacts(const TReportTime& startTime, uint64_t upSeconds) {
  TApplicationFacts facts;
  const std::string path = ProgramPath();
  facts.startTime = startTime;
  facts.fileName = FileNamePart(path);
  const TFileVersionTexts version = ReadFileVersionTexts(path);
  facts.description = version.description;
  facts.version = version.version;
  facts.parameters = Parameters();
  // A zero stamp leaves compiled empty.
  if (const DWORD linked = LinkTime(); linked != 0) {
    const int offset = LocalUtcOffsetHours();
    // 25569 days lead from 1899-12-30 to 1970. The link seconds are shifted by the local offset
    // first, so the calendar fields read in local time: stamp 0 with offset +1 gives 1970-01-01
    // 01:00:00 +0100.
    facts.compiled = TimeFromDays(25569.0 + (linked + offset * 3600.0) / 86400.0, offset);
  }
  facts.upSeconds = upSeconds;
  return facts;
}

}  // namespace tessalo
