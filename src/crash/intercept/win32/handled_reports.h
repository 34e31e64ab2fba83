#pragma once
// Reports of exceptions the program catches itself (ReportHandled): the C++ run-time's
// end of a catch block is redirected, and the exception in hand is dispatched as handled
// there, with the stack captured when it was thrown.

namespace tessalo {

// Idempotent; Remove puts the run-time's routine back.
void InstallHandledReports();
void RemoveHandledReports();

}  // namespace tessalo
