/*
 * Carries the reporter's events to listeners in this module and in other modules of the process. A
 * Fire call first passes the event to the other module's export of that name, if the module has
 * one. It then passes the event to the registered receivers, newest first, and last to the
 * matching procedure in FaultlogProcedures. Each listener sees the flag, list or text as the
 * previous one left it. Lists cross the module boundary as lent line text in a TFaultlogTextList.
 * The extern C exports do the reverse for other modules, delivering only to this module's
 * receivers and procedures and never to another module's export.
 */
#include "crash/intercept/win32/fault_events.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace tessalo {
namespace {

// Across modules the flag travels as a BOOL.
using TFlagExport = void(__cdecl*)(const TFaultExceptionRecord*, BOOL*);
using TActionExport = void(__cdecl*)(const TFaultExceptionRecord*, int, BOOL*);
using TListExport = void(__cdecl*)(const TFaultExceptionRecord*, TFaultlogTextList*);

// Built on first use; Register, Unregister and the newest-first copy all reach the receivers only
// while holding this lock.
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
  // The lock is held only for the copy, and the calls run without it. A receiver may therefore
  // register or unregister during its call without deadlocking on this non-recursive mutex.
  return {Receivers().rbegin(), Receivers().rend()};
}

// Does nothing without a module or when the module lacks the export. Otherwise the flag crosses as
// a BOOL, and any nonzero value comes back as true.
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

// Works as CallFlagExport does, with the action number passed through unchanged.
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

// The owner side of a list lent to another module: the text handed out stays valid
// until the next change.
struct TLentList {
  TFaultlogTextList list;
  std::string text;
};

// The other module reads and writes the text only through these two routines, which reach the
// owning TLentList through the list's owner pointer.
const char* __cdecl LentText(TFaultlogTextList* list) {
  return static_cast<TLentList*>(list->owner)->text.c_str();
}

void __cdecl SetLentText(TFaultlogTextList* list, const char* text) {
  // A null text from the other module is stored as empty.
  static_cast<TLentList*>(list->owner)->text = text != nullptr ? text : "";
}

// Lends the list, as text, to the module's export of that name, when it has one.
void CallListExport(HMODULE module, const char* name, const TFaultExceptionRecord& record,
                    std::string& text) {
  if (module == nullptr) {
    return;
  }
  auto routine =
      reinterpret_cast<TListExport>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  if (routine == nullptr) {
    return;
  }
  // Holds a copy of text; owner points at this lent object, which lives only for this call, and
  // its final text replaces the caller's.
  TLentList lent{{nullptr, LentText, SetLentText}, text};
  lent.list.owner = &lent;
  routine(&record, &lent.list);
  text = std::move(lent.text);
}

void CallNameValuesExport(HMODULE module, const char* name, const TFaultExceptionRecord& record,
                          TNameValues& values) {
  // The export is looked up before any conversion, so the values stay exactly as they were when
  // the module lacks it.
  if (module == nullptr || GetProcAddress(module, name) == nullptr) {
    return;
  }
  std::string text = NameValueLines(values);
  CallListExport(module, name, record, text);
  // The pairs go out as lines and come back from whatever lines the export left, so its edits to
  // the lines become the new values.
  values = NameValuesOfLines(text);
}

// What an export receives: the lines of a list that the other module lent.
std::string BorrowedText(TFaultlogTextList* list) {
  const char* text = list->text(list);
  // A null text from the lender counts as an empty list.
  return text != nullptr ? text : "";
}

}  // namespace

void RegisterFaultlogReceiver(TFaultlogReceiver* receiver) {
  std::lock_guard guard(ReceiversLock());
  // A receiver registered twice is called twice, and a single Unregister removes every copy.
  Receivers().push_back(receiver);
}

void UnregisterFaultlogReceiver(TFaultlogReceiver* receiver) {
  std::lock_guard guard(ReceiversLock());
  auto& receivers = Receivers();
  receivers.erase(std::remove(receivers.begin(), receivers.end(), receiver), receivers.end());
}

// One process-wide set of procedures; each runs after all receivers, and an empty one is skipped.
TFaultlogProcedures& FaultlogProcedures() {
  static TFaultlogProcedures procedures;
  return procedures;
}

// The handled flag selects HandledExceptionNotify or ExceptionNotify and the matching procedure.
// Because handle is shared, a later receiver sees an earlier one's choice and may overturn it.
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

// retry starts as the caller passed it; each listener may change it, and the procedure, when set,
// sees it last.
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

// Every listener gets the same map, so each may add to or overwrite what the earlier ones put in.
void DeliverCustomDataRequest(const TFaultExceptionRecord& record, TNameValues& data) {
  for (TFaultlogReceiver* receiver : ReceiversNewestFirst()) {
    receiver->CustomDataRequest(record, data);
  }
  if (FaultlogProcedures().customDataRequest) {
    FaultlogProcedures().customDataRequest(record, data);
  }
}

void DeliverAttachedFilesRequest(const TFaultExceptionRecord& record,
                                 std::vector<std::string>& files) {
  for (TFaultlogReceiver* receiver : ReceiversNewestFirst()) {
    receiver->AttachedFilesRequest(record, files);
  }
  if (FaultlogProcedures().attachedFilesRequest) {
    FaultlogProcedures().attachedFilesRequest(record, files);
  }
}

void DeliverCustomWebFieldsRequest(const TFaultExceptionRecord& record, TNameValues& fields) {
  for (TFaultlogReceiver* receiver : ReceiversNewestFirst()) {
    receiver->CustomWebFieldsRequest(record, fields);
  }
  if (FaultlogProcedures().customWebFieldsRequest) {
    FaultlogProcedures().customWebFieldsRequest(record, fields);
  }
}

// The record is null when the request comes from outside a report, as from
// ReceiversPasswordRequest or the plain export.
void DeliverPasswordRequest(const TFaultExceptionRecord* record, std::string& password) {
  for (TFaultlogReceiver* receiver : ReceiversNewestFirst()) {
    receiver->PasswordRequest(record, password);
  }
  if (FaultlogProcedures().passwordRequest) {
    FaultlogProcedures().passwordRequest(record, password);
  }
  // Cut to kPasswordBufferSize - 1 characters so the password and its terminator fit the exports'
  // fixed buffer. A password of exactly kPasswordBufferSize characters loses its last one.
  if (password.size() >= kPasswordBufferSize) {
    password.resize(kPasswordBufferSize - 1);
  }
}

// Wraps the receivers as a password callback. The tried password is the starting value that each
// receiver may replace, and no record is passed.
std::function<std::string(const std::string&)> ReceiversPasswordRequest() {
  return [](const std::string& tried) {
    std::string password = tried;
    DeliverPasswordRequest(nullptr, password);
    return password;
  };
}

void FireExceptionNotify(HMODULE otherModule, const TFaultExceptionRecord& record, bool handled,
                         bool& handle) {
  // The other module's export runs first, so this module's receivers see the flag as that export
  // left it.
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

void FireCustomDataRequest(HMODULE otherModule, const TFaultExceptionRecord& record,
                           TNameValues& data) {
  CallNameValuesExport(otherModule, "Faultlog_CustomDataRequestEventEx", record, data);
  DeliverCustomDataRequest(record, data);
}

void FireAttachedFilesRequest(HMODULE otherModule, const TFaultExceptionRecord& record,
                              std::vector<std::string>& files) {
  // The export is looked up first, so the files are joined and split only when they will be lent;
  // otherwise they reach the receivers unchanged.
  if (otherModule != nullptr &&
      GetProcAddress(otherModule, "Faultlog_AttachedFilesRequestEvent") != nullptr) {
    std::string text = JoinLines(files);
    CallListExport(otherModule, "Faultlog_AttachedFilesRequestEvent", record, text);
    files = SplitLines(text);
  }
  DeliverAttachedFilesRequest(record, files);
}

void FireCustomWebFieldsRequest(HMODULE otherModule, const TFaultExceptionRecord& record,
                                TNameValues& fields) {
  CallNameValuesExport(otherModule, "Faultlog_CustomWebFieldsRequestEvent", record, fields);
  DeliverCustomWebFieldsRequest(record, fields);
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
  // Each flag export turns the BOOL into a bool for the receivers and back again. Any nonzero
  // input counts as true, and the value written back is 1 or 0.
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

__declspec(dllexport) void Faultlog_CustomDataRequestEventEx(const TFaultExceptionRecord* record,
                                                             tessalo::TFaultlogTextList* data) {
  // The lender's lines are read as name-value pairs, handed to the receivers, and written back
  // through setText, so the list afterwards holds the receivers' result.
  tessalo::TNameValues values = tessalo::NameValuesOfLines(tessalo::BorrowedText(data));
  tessalo::DeliverCustomDataRequest(*record, values);
  data->setText(data, tessalo::NameValueLines(values).c_str());
}

__declspec(dllexport) void Faultlog_AttachedFilesRequestEvent(const TFaultExceptionRecord* record,
                                                              tessalo::TFaultlogTextList* files) {
  // One file name per line, both in and out.
  std::vector<std::string> names = tessalo::SplitLines(tessalo::BorrowedText(files));
  tessalo::DeliverAttachedFilesRequest(*record, names);
  files->setText(files, tessalo::JoinLines(names).c_str());
}

__declspec(dllexport) void Faultlog_CustomWebFieldsRequestEvent(
    const TFaultExceptionRecord* record, tessalo::TFaultlogTextList* fields) {
  tessalo::TNameValues values = tessalo::NameValuesOfLines(tessalo::BorrowedText(fields));
  tessalo::DeliverCustomWebFieldsRequest(*record, values);
  fields->setText(fields, tessalo::NameValueLines(values).c_str());
}

// The password buffer holds kPasswordBufferSize characters, the given password in it.
__declspec(dllexport) void Faultlog_PasswordRequestEvent(char* password) {
  // Reads at most kPasswordBufferSize - 1 characters, even when the buffer holds no terminator.
  std::string value(password, strnlen(password, tessalo::kPasswordBufferSize - 1));
  tessalo::DeliverPasswordRequest(nullptr, value);
  // DeliverPasswordRequest has already capped the size, so size + 1 bytes, terminator included,
  // fit the buffer.
  std::memcpy(password, value.c_str(), value.size() + 1);
}

__declspec(dllexport) void Faultlog_PasswordRequestEventEx(const TFaultExceptionRecord* record,
                                                           char* password) {
  std::string value(password, strnlen(password, tessalo::kPasswordBufferSize - 1));
  tessalo::DeliverPasswordRequest(record, value);
  std::memcpy(password, value.c_str(), value.size() + 1);
}

}  // extern "C"
