#include "crash/intercept/win32/fault_events.h"

#include <algorithm>
#include <mutex>

namespace tessalo {
namespace {

// Across modules the flag travels as a BOOL.
using TFlagExport = void(__cdecl*)(const TFaultExceptionRecord*, BOOL*);
using TActionExport = void(__cdecl*)(const TFaultExceptionRecord*, int, BOOL*);

std::mutex& ReceiversLock() {
  static std::mutex lock;
  return lock;
}

std::vector<TFaultlogReceiver*>& Receivers() {
  static std::vector<TFaultlogReceiver*> receivers;
  return receivers;
}

// A copy, newest first: a receiver may unregister itself while it is called.
std::vector<TFaultlogReceiver*> ReceiversNewestFirst() {
  std::lock_guard guard(ReceiversLock());
  return {Receivers().rbegin(), Receivers().rend()};
}

void CallFlagExport(HMODULE module, const char* name, const TFaultExceptionRecord& record,
                    bool& flag) {
  if (module == nullptr) {
    return;
  }
  if (auto routine =
          reinterpret_cast<TFlagExport>(reinterpret_cast<void*>(GetProcAddress(module, name)))) {
    BOOL value = flag;
    routine(&record, &value);
    flag = value != FALSE;
  }
}

void CallActionExport(HMODULE module, const char* name, const TFaultExceptionRecord& record,
                      int action, bool& flag) {
  if (module == nullptr) {
    return;
  }
  if (auto routine =
          reinterpret_cast<TActionExport>(reinterpret_cast<void*>(GetProcAddress(module, name)))) {
    BOOL value = flag;
    routine(&record, action, &value);
    flag = value != FALSE;
  }
}

}  // namespace

void RegisterFaultlogReceiver(TFaultlogReceiver* receiver) {
  std::lock_guard guard(ReceiversLock());
  Receivers().push_back(receiver);
}

void UnregisterFaultlogReceiver(TFaultlogReceiver* receiver) {
  std::lock_guard guard(ReceiversLock());
  auto& receivers = Receivers();
  receivers.erase(std::remove(receivers.begin(), receivers.end(), receiver), receivers.end());
}

TFaultlogProcedures& FaultlogProcedures() {
  static TFaultlogProcedures procedures;
  return procedures;
}

void DeliverExceptionNotify(const TFaultExceptionRecord& record, bool handled, bool& handle) {
  for (TFaultlogReceiver* receiver : ReceiversNewestFirst()) {
    if (handled) {
      receiver->HandledExceptionNotify(record, handle);
    } else {
      receiver->ExceptionNotify(record, handle);
    }
  }
  const auto& procedure =
      handled ? FaultlogProcedures().handledExceptionNotify : FaultlogProcedures().exceptionNotify;
  if (procedure) {
    procedure(record, handle);
  }
}

void DeliverActionNotify(const TFaultExceptionRecord& record, int action, bool& execute) {
  for (TFaultlogReceiver* receiver : ReceiversNewestFirst()) {
    receiver->ExceptionActionNotify(record, action, execute);
  }
  if (FaultlogProcedures().exceptionActionNotify) {
    FaultlogProcedures().exceptionActionNotify(record, action, execute);
  }
}

void DeliverErrorNotify(const TFaultExceptionRecord& record, int action, bool& retry) {
  for (TFaultlogReceiver* receiver : ReceiversNewestFirst()) {
    receiver->ExceptionErrorNotify(record, action, retry);
  }
  if (FaultlogProcedures().exceptionErrorNotify) {
    FaultlogProcedures().exceptionErrorNotify(record, action, retry);
  }
}

void DeliverCustomButtonClick(const TFaultExceptionRecord& record, bool& close) {
  for (TFaultlogReceiver* receiver : ReceiversNewestFirst()) {
    receiver->CustomButtonClick(record, close);
  }
  if (FaultlogProcedures().customButtonClick) {
    FaultlogProcedures().customButtonClick(record, close);
  }
}

void FireExceptionNotify(HMODULE otherModule, const TFaultExceptionRecord& record, bool handled,
                         bool& handle) {
  CallFlagExport(otherModule,
                 handled ? "Faultlog_HandledExceptionNotifyEvent" : "Faultlog_ExceptionNotifyEvent",
                 record, handle);
  DeliverExceptionNotify(record, handled, handle);
}

void FireActionNotify(HMODULE otherModule, const TFaultExceptionRecord& record, int action,
                      bool& execute) {
  CallActionExport(otherModule, "Faultlog_ExceptionActionNotifyEvent", record, action, execute);
  DeliverActionNotify(record, action, execute);
}

void FireErrorNotify(HMODULE otherModule, const TFaultExceptionRecord& record, int action,
                     bool& retry) {
  CallActionExport(otherModule, "Faultlog_ExceptionErrorNotifyEvent", record, action, retry);
  DeliverErrorNotify(record, action, retry);
}

void FireCustomDataRequest(const TFaultExceptionRecord& record, TNameValues& data) {
  for (TFaultlogReceiver* receiver : ReceiversNewestFirst()) {
    receiver->CustomDataRequest(record, data);
  }
  if (FaultlogProcedures().customDataRequest) {
    FaultlogProcedures().customDataRequest(record, data);
  }
}

void FireAttachedFilesRequest(const TFaultExceptionRecord& record,
                              std::vector<std::string>& files) {
  for (TFaultlogReceiver* receiver : ReceiversNewestFirst()) {
    receiver->AttachedFilesRequest(record, files);
  }
  if (FaultlogProcedures().attachedFilesRequest) {
    FaultlogProcedures().attachedFilesRequest(record, files);
  }
}

void FireCustomButtonClick(HMODULE otherModule, const TFaultExceptionRecord& record, bool& close) {
  CallFlagExport(otherModule, "Faultlog_CustomButtonClickEvent", record, close);
  DeliverCustomButtonClick(record, close);
}

}  // namespace tessalo

// What other modules of the process call to deliver events to this module's receivers.
using tessalo::TFaultExceptionRecord;

extern "C" {

__declspec(dllexport) void Faultlog_ExceptionNotifyEvent(const TFaultExceptionRecord* record,
                                                         BOOL* handle) {
  bool value = *handle != FALSE;
  tessalo::DeliverExceptionNotify(*record, false, value);
  *handle = value;
}

__declspec(dllexport) void Faultlog_HandledExceptionNotifyEvent(const TFaultExceptionRecord* record,
                                                                BOOL* handle) {
  bool value = *handle != FALSE;
  tessalo::DeliverExceptionNotify(*record, true, value);
  *handle = value;
}

__declspec(dllexport) void Faultlog_ExceptionActionNotifyEvent(const TFaultExceptionRecord* record,
                                                               int action, BOOL* execute) {
  bool value = *execute != FALSE;
  tessalo::DeliverActionNotify(*record, action, value);
  *execute = value;
}

__declspec(dllexport) void Faultlog_ExceptionErrorNotifyEvent(const TFaultExceptionRecord* record,
                                                              int action, BOOL* retry) {
  bool value = *retry != FALSE;
  tessalo::DeliverErrorNotify(*record, action, value);
  *retry = value;
}

__declspec(dllexport) void Faultlog_CustomButtonClickEvent(const TFaultExceptionRecord* record,
                                                           BOOL* close) {
  bool value = *close != FALSE;
  tessalo::DeliverCustomButtonClick(*record, value);
  *close = value;
}

}  // extern "C"
