/*
 * Reads the computer part of the report and the active-window group. ReadComputerFacts fills each
 * field from its own system source: computer name, physical memory, free space on the program's
 * drive, tick count, processor registry key, screen device caps, primary display adapter and
 * default printer. A field whose call fails keeps its default. ReadActiveControls reads the class
 * and text of the foreground window and of the focused control, with control chars collapsed.
 */
#include <string>

#include "crash/report/win32/system_facts.h"
#include "framework/handles.h"

namespace tessalo {
namespace {

// Only spaces and tabs are trimmed, from both ends. All-blank text gives an empty string.
std::string Trimmed(std::string text) {
  const size_t first = text.find_first_not_of(" \t");
  const size_t last = text.find_last_not_of(" \t");
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Only the key of the first processor is read. The fallback order is ProcessorNameString, then
// "vendor - identifier", then a fixed text.
std::string Processor() {
  constexpr char kKey[] = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
  std::string name = Trimmed(MachineRegistryText(kKey, "ProcessorNameString"));
  if (!name.empty()) {
    return name;
  }
  const std::string vendor = MachineRegistryText(kKey, "VendorIdentifier");
  const std::string identifier = MachineRegistryText(kKey, "Identifier");
  if (!vendor.empty() || !identifier.empty()) {
    // If only one of the two values is known, the " - " is still written with the other side
    // empty.
    return vendor + " - " + identifier;
  }
  return "Unknown processor";
}

// The drive that holds the program, as "C:\".
std::string ProgramRoot() {
  // The root runs up to the first colon plus a backslash: "C:\Apps\a.exe" gives "C:\". A path
  // without any colon gives empty text.
  char path[MAX_PATH * 2] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string root(path);
  const size_t colon = root.find(':');
  return colon == std::string::npos ? std::string() : root.substr(0, colon + 1) + "\\";
}

// The primary display adapter with its driver version and memory, from the adapter's
// registry key.
std::string VideoCard() {
  DISPLAY_DEVICEA device{sizeof device};
  // The loop breaks as soon as the adapter flagged primary is found, with device holding that
  // adapter.
  for (DWORD i = 0; EnumDisplayDevicesA(nullptr, i, &device, 0); ++i) {
    if ((device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) != 0) {
      break;
    }
  }
  const std::string name = device.DeviceString;
  if (name.empty()) {
    return {};
  }
  std::string key = device.DeviceKey;
  constexpr char kMachine[] = "\\Registry\\Machine\\";
  // DeviceKey is given as a kernel registry path. Removing its machine prefix, matched without
  // regard to case, leaves a key that can be opened under HKEY_LOCAL_MACHINE.
  if (_strnicmp(key.c_str(), kMachine, sizeof kMachine - 1) == 0) {
    key.erase(0, sizeof kMachine - 1);
  }
  const std::string driver = MachineRegistryText(key.c_str(), "DriverVersion");
  DWORD memory = 0;
  DWORD size = sizeof memory;
  // The size may be stored either as a DWORD or as binary data, so both types are accepted. A zero
  // size counts as unknown.
  const bool memoryKnown =
      RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), "HardwareInformation.MemorySize",
                   RRF_RT_REG_DWORD | RRF_RT_REG_BINARY, nullptr, &memory,
                   &size) == ERROR_SUCCESS &&
      memory != 0;
  // A missing driver version still gives "(driver )". The memory size is whole megabytes by
  // integer division.
  std::string text = name + " (driver " + driver;
  if (memoryKnown) {
    text += " - RAM " + std::to_string(memory / 1048576) + " MB";
  }
  return text + ")";
}

std::string ProductVersionOf(const char* file) {
  DWORD ignored = 0;
  // A zero size means there is no version resource; the buffer is then empty and the function
  // returns before reading.
  const DWORD size = GetFileVersionInfoSizeA(file, &ignored);
  std::string buffer(size, '\0');
  if (size == 0 || !GetFileVersionInfoA(file, 0, size, buffer.data())) {
    return {};
  }
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(buffer.data(), "\\", reinterpret_cast<void**>(&fixed), &length) ||
      fixed == nullptr) {
    return {};
  }
  // Prints the four 16-bit halves of the fixed product version as "a.b.c.d".
  return std::to_string(HIWORD(fixed->dwProductVersionMS)) + "." +
         std::to_string(LOWORD(fixed->dwProductVersionMS)) + "." +
         std::to_string(HIWORD(fixed->dwProductVersionLS)) + "." +
         std::to_string(LOWORD(fixed->dwProductVersionLS));
}

// Lets UniqueResource close a printer handle with ClosePrinter when it leaves scope; a null handle
// counts as none.
struct PrinterTraits {
  using Type = HANDLE;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { ClosePrinter(h); }
};

std::string Printer() {
  char name[512] = {};
  DWORD length = sizeof name;
  if (!GetDefaultPrinterA(name, &length)) {
    return {};
  }
  HANDLE rawPrinter = nullptr;
  std::string version;
  if (OpenPrinterA(name, &rawPrinter, nullptr)) {
    const UniqueResource<PrinterTraits> printer(rawPrinter);
    DWORD size = 0;
    // The first call, without a buffer, only reports the size that the level-2 driver info needs.
    GetPrinterDriverA(printer.Get(), nullptr, 2, nullptr, 0, &size);
    std::string buffer(size, '\0');
    if (size != 0 && GetPrinterDriverA(printer.Get(), nullptr, 2,
                                       reinterpret_cast<BYTE*>(buffer.data()), size, &size)) {
      const auto* driver = reinterpret_cast<const DRIVER_INFO_2A*>(buffer.data());
      if (driver->pDriverPath != nullptr) {
        version = ProductVersionOf(driver->pDriverPath);
      }
    }
  }
  // Spaces are removed from the version. A printer whose driver cannot be read still shows as
  // "name (driver )".
  std::erase(version, ' ');
  return std::string(name) + " (driver " + version + ")";
}

}  // namespace

TComputerFacts ReadComputerFacts() {
  TComputerFacts facts;
  char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD length = sizeof name;
  if (GetComputerNameA(name, &length)) {
    facts.name = name;
  }
  MEMORYSTATUSEX memory{sizeof memory};
  if (GlobalMemoryStatusEx(&memory)) {
    facts.totalMemory = memory.ullTotalPhys;
    facts.freeMemory = memory.ullAvailPhys;
  }
  ULARGE_INTEGER freeForCaller{}, total{}, totalFree{};
  // Free disk is the space free to the calling user, which can be less than the drive's total free
  // space.
  if (GetDiskFreeSpaceExA(ProgramRoot().c_str(), &freeForCaller, &total, &totalFree)) {
    facts.totalDisk = total.QuadPart;
    facts.freeDisk = freeForCaller.QuadPart;
  }
  // Milliseconds since the system started, cut to whole seconds.
  facts.upSeconds = GetTickCount64() / 1000;
  facts.processor = Processor();
  if (HDC screen = GetDC(nullptr); screen != nullptr) {
    facts.screenWidth = GetDeviceCaps(screen, HORZRES);
    facts.screenHeight = GetDeviceCaps(screen, VERTRES);
    facts.bitsPerPixel = GetDeviceCaps(screen, BITSPIXEL);
    facts.dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  facts.videoCard = VideoCard();
  facts.printer = Printer();
  return facts;
}

// Each run of chars below 32 becomes one space, so "a\r\n\tb" gives "a b". A leading run also
// gives a space.
std::string CollapsedControlText(const std::string& text) {
  std::string collapsed;
  bool inRun = false;
  for (const char c : text) {
    // The cast makes code-page bytes of 128 and above count as printable rather than as negative
    // values.
    if (static_cast<unsigned char>(c) < 32) {
      if (!inRun) {
        collapsed += ' ';
      }
      inRun = true;
    } else {
      collapsed += c;
      inRun = false;
    }
  }
  return collapsed;
}

constexpr UINT kTextWaitMilliseconds = 1000;

TActiveControlFacts ReadActiveControls(HWND focusedControl) {
  TActiveControlFacts facts;
  const auto classAndText = [](HWND window, std::string& className, std::string& text) {
    // A null window leaves both texts empty.
    if (window == nullptr) {
      return;
    }
    char buffer[512] = {};
    if (GetClassNameA(window, buffer, sizeof buffer) > 0) {
      className = buffer;
    }
    // Clears the class name out of the buffer, so that a text request which fails or times out
    // gives empty text.
    buffer[0] = '\0';
    // Asked with a time-out: the window's thread may be the one that stopped answering.
    DWORD_PTR copied = 0;
    // SMTO_ABORTIFHUNG makes the call return at once when the window's thread is already seen as
    // hung.
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer),
                        SMTO_ABORTIFHUNG | SMTO_BLOCK, kTextWaitMilliseconds, &copied);
    text = CollapsedControlText(buffer);
  };
  classAndText(GetForegroundWindow(), facts.formClass, facts.formText);
  classAndText(focusedControl, facts.controlClass, facts.controlText);
  return facts;
}

}  // namespace tessalo
