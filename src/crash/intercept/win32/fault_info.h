#pragma once
// One exception on its way through the dispatcher: what it is, where it was raised and
// the state captured there.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessalo {

class TFaultStackList;

// How the dispatcher was reached: the classic kinds of the raise walk.
enum class TDispatchKind : uint8_t { kCaught = 0, kSafecall = 1, kThreadWrapper = 2 };

// Where the output of the handling goes.
enum TOutputMode : int { omByProgram = 0, omDialog = 1, omWebPage = 2 };

struct TFaultInfo {
  std::string className;  // empty: the object raised is no exception
  std::vector<std::string> classChain;
  std::string message;
  uint64_t address = 0;
  CONTEXT context{};
  bool contextCaptured = false;
  std::optional<EXCEPTION_RECORD> record;
  std::vector<uint8_t> stackCopy;  // the raising thread's stack from context.Rsp up
  uint32_t threadId = 0;
  bool handled = false;
  bool fromWatchdog = false;
  TDispatchKind kind = TDispatchKind::kCaught;
  int mode = omByProgram;
  HMODULE module = nullptr;
  uint64_t captureSerial = 0;             // the raise record this came from; 0 for none
  TFaultStackList* readyStack = nullptr;  // made by the caller (the leak entries); taken over
};

}  // namespace tessalo
