#pragma once
// The facts of the report's general part, read from the running system. Each reader
// leaves a value empty when its source is missing.

#include <windows.h>

#include <string>
#include <vector>

#include "crash/report/report_facts.h"

namespace tessalo {

// Local time with the whole-hour offset of the zone in force.
TReportTime ReportTimeOf(const SYSTEMTIME& localTime);
TReportTime ReportTimeNow();
int LocalUtcOffsetHours();

TApplicationFacts ReadApplicationFacts(const TReportTime& startTime, uint64_t upSeconds);
TUserFacts ReadUserFacts();
// The foreground window, and the control that had the focus when the exception came.
TActiveControlFacts ReadActiveControls(HWND focusedControl);
TComputerFacts ReadComputerFacts();
TSystemFacts ReadSystemFacts();
std::vector<TNetworkAdapter> ReadNetworkAdapters();

// "Microsoft Windows 10 (64 bit)" from the version numbers.
std::string WindowsTypeText(DWORD major, DWORD minor, DWORD build);
// The text of a window with runs of control characters made one space.
std::string CollapsedControlText(const std::string& text);
// A string value of the machine hive; empty when absent.
std::string MachineRegistryText(const char* key, const char* value);

}  // namespace tessalo
