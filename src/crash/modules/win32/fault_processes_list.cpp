/*
 * Builds the processes list from one Toolhelp snapshot of processes and threads. Threads are first
 * counted per owning process id. Then each process that opens for query and memory read gets its
 * path, version texts, priority class, working set and thread count. Processes that cannot be
 * opened are skipped, and the list ends sorted by id.
 */
#include "crash/modules/win32/fault_processes_list.h"

#include <windows.h>

#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <map>

#include "crash/modules/win32/file_version.h"
#include "crash/modules/win32/loaded_image.h"
#include "framework/handles.h"

namespace tessalo {
namespace {

std::filesystem::path ProcessFileName(HANDLE process) {
  std::wstring name(MAX_PATH, L'\0');
  while (true) {
    DWORD length =
        GetModuleFileNameExW(process, nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) {
      return {};
    }
    // GetModuleFileNameExW truncates without saying so. A length that fills all but one slot is
    // taken as possibly cut, and the buffer doubles from 260 to 520 and so on.
    if (length < name.size() - 1) {
      name.resize(length);
      return name;
    }
    name.resize(name.size() * 2);
  }
}

}  // namespace

TFaultProcessesList ReadProcesses() {
  TFaultProcessesList processes;
  UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPTHREAD, 0));
  if (!snapshot) {
    return processes;
  }
  std::map<DWORD, uint32_t> threadCounts;
  THREADENTRY32 thread{};
  thread.dwSize = sizeof(thread);
  for (BOOL more = Thread32First(snapshot.Get(), &thread); more;
       more = Thread32Next(snapshot.Get(), &thread)) {
    // operator[] starts an unseen process id at 0.
    ++threadCounts[thread.th32OwnerProcessID];
  }
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more;
       more = Process32NextW(snapshot.Get(), &entry)) {
    UniqueHandle process(
        OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, entry.th32ProcessID));
    if (!process) {
      continue;
    }
    TFaultProcessInfo info;
    info.processId = entry.th32ProcessID;
    std::filesystem::path file = ProcessFileName(process.Get());
    if (file.empty()) {
      // When the full path cannot be read, the snapshot's bare executable name stands in.
      file = entry.szExeFile;
    }
    info.fileName = PathText(file);
    TFileVersionTexts texts = ReadFileVersionTexts(file);
    info.description = std::move(texts.description);
    info.version = std::move(texts.version);
    info.priorityClass = GetPriorityClass(process.Get());
    PROCESS_MEMORY_COUNTERS memory{};
    if (GetProcessMemoryInfo(process.Get(), &memory, sizeof(memory))) {
      info.workingSetSize = memory.WorkingSetSize;
    }
    // A process with no thread in the snapshot gets 0.
    info.threadCount = threadCounts[entry.th32ProcessID];
    processes.push_back(std::move(info));
  }
  std::sort(processes.begin(), processes.end(),
            [](const auto& a, const auto& b) { return a.processId < b.processId; });
  return processes;
}

}  // namespace tessalo
