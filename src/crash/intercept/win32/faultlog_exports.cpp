// What other modules of the process call to deliver events to this module's receivers.

#include <windows.h>

#include "crash/intercept/win32/fault_events.h"

using tessalo::TFaultExceptionRecord;

extern "C" {

// Each export reads the caller's BOOL, where any nonzero value is true, delivers the event only to
// this module's receivers and procedure, and writes the possibly changed flag back. Both pointers
// must be non-null.
__declspec(dllexport) void Faultlog_ExceptionNotifyEvent(const TFaultExceptionRecord* record,
                                                         BOOL* handle) {
  bool value = *handle != FALSE;
  tessalo::DeliverExceptionNotify(*record, false, value);
  *handle = value;
}

// The same delivery as the unhandled notification, with handled passed as true.
__declspec(dllexport) void Faultlog_HandledExceptionNotifyEvent(const TFaultExceptionRecord* record,
                                                                BOOL* handle) {
  bool value = *handle != FALSE;
  tessalo::DeliverExceptionNotify(*record, true, value);
  *handle = value;
}

// action carries a TFaultActionCode value; clearing execute skips that action.
__declspec(dllexport) void Faultlog_ExceptionActionNotifyEvent(const TFaultExceptionRecord* record,
                                                               int action, BOOL* execute) {
  bool value = *execute != FALSE;
  tessalo::DeliverActionNotify(*record, action, value);
  *execute = value;
}

// action names the step that failed; retry comes back as the receivers left it.
__declspec(dllexport) void Faultlog_ExceptionErrorNotifyEvent(const TFaultExceptionRecord* record,
                                                              int action, BOOL* retry) {
  bool value = *retry != FALSE;
  tessalo::DeliverErrorNotify(*record, action, value);
  *retry = value;
}

// close comes back as the receivers left it after the custom button was clicked.
__declspec(dllexport) void Faultlog_CustomButtonClickEvent(const TFaultExceptionRecord* record,
                                                           BOOL* close) {
  bool value = *close != FALSE;
  tessalo::DeliverCustomButtonClick(*record, value);
  *close = value;
}

}  // extern "C"
