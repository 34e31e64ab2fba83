#pragma once
// The events the reporter fires while it handles an exception. Each event reaches, in
// this order: the same-named export of the module where the exception happened (when
// that is another module), every registered receiver (last registered first), and the
// process-wide procedure of that event.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "crash/intercept/event_lines.h"

namespace tessalo {

// The record handed to every receiver, also across modules: fields in this order.
struct TFaultExceptionRecord {
  uintptr_t raisedObject;
  uintptr_t raisedAt;
  uintptr_t raisingThreadId;
  uintptr_t osExceptionRecord;
  uintptr_t cpuContextPtr;
  const char* reportText;
  uintptr_t modulesRef;
  uintptr_t stackEntries;
  uintptr_t moduleOptions;
};

// Action codes of the action and error events.
enum TFaultActionCode : int {
  acBeforeDialog = 0,
  acAfterDialog = 1,
  acBeforeLog = 2,
  acAfterLog = 3,
  acBeforeMail = 4,
  acAfterMail = 5,
  acBeforeWeb = 6,
  acAfterWeb = 7,
  acBeforeExit = 8,
};

// A list as it crosses to another module's export: the receiver reads and replaces the
// lines through the owner's routines, so no memory changes hands between the modules'
// heaps. Lines are joined by CR LF; name=value lines for custom data and web fields.
struct TFaultlogTextList {
  void* owner;
  // The current lines; valid until the list is changed.
  const char*(__cdecl* text)(TFaultlogTextList* list);
  void(__cdecl* setText)(TFaultlogTextList* list, const char* text);
};

// A password travels across modules in a buffer of this size, zero-terminated.
inline constexpr size_t kPasswordBufferSize = 256;

// A reporter component: override what it wants to hear.
class TFaultlogReceiver {
 public:
  virtual ~TFaultlogReceiver() = default;
  virtual void ExceptionNotify(const TFaultExceptionRecord&, bool& /*handle*/) {}
  virtual void HandledExceptionNotify(const TFaultExceptionRecord&, bool& /*handle*/) {}
  virtual void ExceptionActionNotify(const TFaultExceptionRecord&, int /*action*/,
                                     bool& /*execute*/) {}
  virtual void ExceptionErrorNotify(const TFaultExceptionRecord&, int /*action*/, bool& /*retry*/) {
  }
  virtual void CustomDataRequest(const TFaultExceptionRecord&, TNameValues& /*data*/) {}
  virtual void AttachedFilesRequest(const TFaultExceptionRecord&,
                                    std::vector<std::string>& /*files*/) {}
  virtual void CustomWebFieldsRequest(const TFaultExceptionRecord&, TNameValues& /*fields*/) {}
  virtual void CustomButtonClick(const TFaultExceptionRecord&, bool& /*close*/) {}
  // `record` is null when no exception is being handled.
  virtual void PasswordRequest(const TFaultExceptionRecord* /*record*/, std::string& /*password*/) {
  }
};

void RegisterFaultlogReceiver(TFaultlogReceiver* receiver);
void UnregisterFaultlogReceiver(TFaultlogReceiver* receiver);

// The process-wide procedures, one per event; empty ones are skipped.
struct TFaultlogProcedures {
  std::function<void(const TFaultExceptionRecord&, bool&)> exceptionNotify;
  std::function<void(const TFaultExceptionRecord&, bool&)> handledExceptionNotify;
  std::function<void(const TFaultExceptionRecord&, int, bool&)> exceptionActionNotify;
  std::function<void(const TFaultExceptionRecord&, int, bool&)> exceptionErrorNotify;
  std::function<void(const TFaultExceptionRecord&, TNameValues&)> customDataRequest;
  std::function<void(const TFaultExceptionRecord&, std::vector<std::string>&)> attachedFilesRequest;
  std::function<void(const TFaultExceptionRecord&, TNameValues&)> customWebFieldsRequest;
  std::function<void(const TFaultExceptionRecord&, bool&)> customButtonClick;
  std::function<void(const TFaultExceptionRecord*, std::string&)> passwordRequest;
};
TFaultlogProcedures& FaultlogProcedures();

// Firing: `otherModule` is the module of the exception when it is not this one.
void FireExceptionNotify(HMODULE otherModule, const TFaultExceptionRecord& record, bool handled,
                         bool& handle);
void FireActionNotify(HMODULE otherModule, const TFaultExceptionRecord& record, int action,
                      bool& execute);
void FireErrorNotify(HMODULE otherModule, const TFaultExceptionRecord& record, int action,
                     bool& retry);
void FireCustomDataRequest(HMODULE otherModule, const TFaultExceptionRecord& record,
                           TNameValues& data);
void FireAttachedFilesRequest(HMODULE otherModule, const TFaultExceptionRecord& record,
                              std::vector<std::string>& files);
void FireCustomWebFieldsRequest(HMODULE otherModule, const TFaultExceptionRecord& record,
                                TNameValues& fields);
void FireCustomButtonClick(HMODULE otherModule, const TFaultExceptionRecord& record, bool& close);

// Only this module's receivers and procedure: what the exports deliver.
void DeliverExceptionNotify(const TFaultExceptionRecord& record, bool handled, bool& handle);
void DeliverActionNotify(const TFaultExceptionRecord& record, int action, bool& execute);
void DeliverErrorNotify(const TFaultExceptionRecord& record, int action, bool& retry);
void DeliverCustomButtonClick(const TFaultExceptionRecord& record, bool& close);
void DeliverCustomDataRequest(const TFaultExceptionRecord& record, TNameValues& data);
void DeliverAttachedFilesRequest(const TFaultExceptionRecord& record,
                                 std::vector<std::string>& files);
void DeliverCustomWebFieldsRequest(const TFaultExceptionRecord& record, TNameValues& fields);
// At most 255 characters come back.
void DeliverPasswordRequest(const TFaultExceptionRecord* record, std::string& password);
// The handler the reporter registers with the modules registry: asks this module's
// receivers for the password of another module's debug names, given the one tried.
std::function<std::string(const std::string&)> ReceiversPasswordRequest();

}  // namespace tessalo
