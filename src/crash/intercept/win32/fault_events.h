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

using TNameValues = std::vector<std::pair<std::string, std::string>>;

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
};
TFaultlogProcedures& FaultlogProcedures();

// Firing: `otherModule` is the module of the exception when it is not this one.
void FireExceptionNotify(HMODULE otherModule, const TFaultExceptionRecord& record, bool handled,
                         bool& handle);
void FireActionNotify(HMODULE otherModule, const TFaultExceptionRecord& record, int action,
                      bool& execute);
void FireErrorNotify(HMODULE otherModule, const TFaultExceptionRecord& record, int action,
                     bool& retry);
void FireCustomDataRequest(const TFaultExceptionRecord& record, TNameValues& data);
void FireAttachedFilesRequest(const TFaultExceptionRecord& record, std::vector<std::string>& files);
void FireCustomButtonClick(HMODULE otherModule, const TFaultExceptionRecord& record, bool& close);

// Only this module's receivers and procedure: what the exports deliver.
void DeliverExceptionNotify(const TFaultExceptionRecord& record, bool handled, bool& handle);
void DeliverActionNotify(const TFaultExceptionRecord& record, int action, bool& execute);
void DeliverErrorNotify(const TFaultExceptionRecord& record, int action, bool& retry);
void DeliverCustomButtonClick(const TFaultExceptionRecord& record, bool& close);

}  // namespace tessalo
