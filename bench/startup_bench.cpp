// From process start to the main window painted: Tessalo (skinned) against a bare Win32
// program with one window of the same size. Rounds alternate between them so that a
// busy moment of the machine favours neither; medians are compared.
// A third program shows the platform's own share: the windows of Tessalo's main window,
// copied from a running Tessalo, made and painted with none of Tessalo's code.
//   startup_bench.exe [rounds]

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "window_list.h"

namespace {

// The skin engine's "is this window skinned" query.
constexpr UINT kMsgIsSkinned = 0x3523;

double Now() {
  LARGE_INTEGER frequency;
  LARGE_INTEGER counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return 1000.0 * double(counter.QuadPart) / double(frequency.QuadPart);
}

struct TSearch {
  DWORD processId;
  HWND found;
};

HWND VisibleWindowOf(DWORD processId) {
  TSearch search{processId, nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<TSearch*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        RECT r{};
        GetWindowRect(window, &r);
        // The main window, not the hidden application window or a tooltip.
        if (owner == s->processId && IsWindowVisible(window) && r.right - r.left > 100) {
          s->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Writes the main window and the windows Tessalo made in it, parents first, for
// platform_windows.exe. The windows the platform's own controls make inside
// themselves are left out: the copies make them again.
bool WriteWindowList(HWND mainWindow, const std::string& path) {
  struct TList {
    std::vector<HWND> windows;
  } list;
  list.windows.push_back(mainWindow);
  EnumChildWindows(
      mainWindow,
      [](HWND window, LPARAM data) -> BOOL {
        reinterpret_cast<TList*>(data)->windows.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&list));
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    return false;
  }
  std::vector<HWND> written;
  for (HWND window : list.windows) {
    HWND parent = window == mainWindow ? nullptr : GetParent(window);
    auto parentLine = std::find(written.begin(), written.end(), parent);
    if (parent != nullptr && parentLine == written.end()) {
      continue;  // inside a window left out
    }
    char className[256] = "";
    GetClassNameA(window, className, sizeof className);
    char parentClass[256] = "";
    GetClassNameA(parent, parentClass, sizeof parentClass);
    if (std::string(parentClass) == "ComboBoxEx32" || std::string(parentClass) == "ComboBox") {
      continue;
    }
    window_list::TWindowLine line;
    line.parent = parent == nullptr ? -1 : int(parentLine - written.begin());
    line.style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    line.exStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
    BYTE alpha = 255;
    if ((line.exStyle & WS_EX_LAYERED) != 0) {
      GetLayeredWindowAttributes(window, nullptr, &alpha, nullptr);
    }
    line.alpha = alpha;
    RECT r{};
    GetWindowRect(window, &r);
    if (parent != nullptr) {
      MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    }
    line.x = r.left;
    line.y = r.top;
    line.width = r.right - r.left;
    line.height = r.bottom - r.top;
    line.className = className;
    char text[4096] = "";
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                        SMTO_BLOCK, 1000, &answer);
    line.text = text;
    window_list::Write(file, line);
    written.push_back(window);
  }
  std::fclose(file);
  return true;
}

// Milliseconds from CreateProcess until the window is up (and, when skinned is asked,
// answers as skinned) and its thread has handled what was pending; -1 on failure.
// With listPath, the windows are written there before the program ends.
double StartOnce(const std::string& exe, bool skinned, double* shown = nullptr,
                 const std::string& argument = {}, const std::string& listPath = {}) {
  STARTUPINFOA startup{sizeof startup};
  PROCESS_INFORMATION process{};
  std::string commandLine = "\"" + exe + "\"" + (argument.empty() ? "" : " " + argument);
  double start = Now();
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (!CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::fprintf(stderr, "cannot start %s: error %lu\n", exe.c_str(), GetLastError());
    return -1;
  }
  double elapsed = -1;
  for (int i = 0; i < 20000; ++i) {
    HWND window = VisibleWindowOf(process.dwProcessId);
    if (window != nullptr && shown != nullptr && *shown < 0) {
      *shown = Now() - start;
    }
    DWORD_PTR answer = 0;
    if (window != nullptr &&
        (!skinned || (SendMessageTimeoutW(window, kMsgIsSkinned, 0, 0, SMTO_BLOCK, 1000, &answer) &&
                      answer == 1))) {
      // The frame is the skin's; the paint it posted is done once the thread is idle again.
      SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, 1000, &answer);
      RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, 1000, &answer);
      elapsed = Now() - start;
      if (!listPath.empty() && !WriteWindowList(window, listPath)) {
        std::fprintf(stderr, "cannot write %s\n", listPath.c_str());
        elapsed = -1;
      }
      break;
    }
    Sleep(1);
  }
  if (elapsed < 0) {
    std::fprintf(stderr, "no window of %s appeared\n", exe.c_str());
  }
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 5000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return elapsed;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 15;
  std::vector<double> bare;
  std::vector<double> tessalo;
  std::vector<double> tessaloShown;
  std::vector<double> platform;
  char temp[MAX_PATH] = "";
  GetTempPathA(sizeof temp, temp);
  std::string listPath = std::string(temp) + "tessalo_windows.txt";
  // One start of each first: the server and the page cache warm up, and Tessalo's windows
  // are written down for the platform's copy of them.
  StartOnce(BARE_WINDOW_EXE, false);
  if (StartOnce(TESSALO_EXE_PATH, true, nullptr, {}, listPath) < 0 ||
      StartOnce(PLATFORM_WINDOWS_EXE, false, nullptr, listPath) < 0) {
    return 1;
  }
  for (int round = 0; round < rounds; ++round) {
    double b = StartOnce(BARE_WINDOW_EXE, false);
    double p = StartOnce(PLATFORM_WINDOWS_EXE, false, nullptr, listPath);
    double shown = -1;
    double t = StartOnce(TESSALO_EXE_PATH, true, &shown);
    if (b < 0 || p < 0 || t < 0) {
      return 1;
    }
    bare.push_back(b);
    platform.push_back(p);
    tessalo.push_back(t);
    tessaloShown.push_back(shown);
  }
  double b = Median(bare);
  double t = Median(tessalo);
  std::printf("start to painted window, median of %d rounds\n", rounds);
  std::printf("  bare Win32 window   %8.1f ms\n", b);
  std::printf("  Tessalo, skinned    %8.1f ms   (%.2fx the bare program; goal at most 1.30x)\n", t,
              t / b);
  std::printf("  of which until Tessalo's window is first visible   %8.1f ms\n",
              Median(tessaloShown));
  double p = Median(platform);
  std::printf("  the same windows made by the platform alone   %8.1f ms   (%.2fx the bare program;"
              " Tessalo %.2fx this)\n",
              p, p / b, t / p);
  DeleteFileA(listPath.c_str());
  return 0;
}
