/*
 * Defines the bit values of the reporter's flag fields and the numbers of its choice fields. Both
 * are written to the options stream as they are, so renumbering any of them changes what stored
 * streams mean. Each group's bits fit the width of the field holding them: uint8_t for report
 * parts and stack flags, uint16_t for send, dialog and handling flags.
 */
#pragma once
// Bits of the reporter's flag fields and the values of its choice fields, as they are
// stored in the options stream.

#include <cstdint>

namespace tessalo::report_parts {
// Bits 0 to 5 of the one-byte reportParts field.
inline constexpr uint8_t kNoDuplicates = 1 << 0;
inline constexpr uint8_t kAskSteps = 1 << 1;
inline constexpr uint8_t kDropLogOnNewVersion = 1 << 2;
inline constexpr uint8_t kComputerNameInLogName = 1 << 3;
inline constexpr uint8_t kModulesAndProcesses = 1 << 4;
inline constexpr uint8_t kAssemblerAndCpu = 1 << 5;
}  // namespace tessalo::report_parts

namespace tessalo::send_flags {
// Bits 0 to 9 of the two-byte sendFlags field; bits 10 to 15 have no name here.
inline constexpr uint16_t kShowSendProgress = 1 << 0;
inline constexpr uint16_t kShowSendResult = 1 << 1;
inline constexpr uint16_t kSendWholeLog = 1 << 2;
inline constexpr uint16_t kSendXmlCopy = 1 << 3;
inline constexpr uint16_t kSendScreenshot = 1 << 4;
inline constexpr uint16_t kScreenshotActiveWindow = 1 << 5;
inline constexpr uint16_t kSendLastHtmlPage = 1 << 6;
inline constexpr uint16_t kSendInBackground = 1 << 7;
inline constexpr uint16_t kDateTimeInFileNames = 1 << 8;
inline constexpr uint16_t kComputerNameInFileNames = 1 << 9;
}  // namespace tessalo::send_flags

namespace tessalo::dialog_flags {
inline constexpr uint16_t kSendChecked = 1 << 0;
inline constexpr uint16_t kScreenshotChecked = 1 << 1;
inline constexpr uint16_t kShowCopyOption = 1 << 2;
inline constexpr uint16_t kShowDetailsLink = 1 << 3;
inline constexpr uint16_t kStartDetailed = 1 << 4;
inline constexpr uint16_t kStayOnTop = 1 << 5;
inline constexpr uint16_t kOwnLook = 1 << 6;
inline constexpr uint16_t kOfferSending = 1 << 7;
inline constexpr uint16_t kShowScreenshotOption = 1 << 8;
inline constexpr uint16_t kShowCustomButton = 1 << 9;
}  // namespace tessalo::dialog_flags

namespace tessalo::stack_flags {
inline constexpr uint8_t kShowProcedureOnly = 1 << 0;
inline constexpr uint8_t kShowUnitOnly = 1 << 1;
inline constexpr uint8_t kRtlThreads = 1 << 2;
inline constexpr uint8_t kOtherThreads = 1 << 3;
}  // namespace tessalo::stack_flags

namespace tessalo::handling_flags {
inline constexpr uint16_t kSuspendRtlThreads = 1 << 0;
inline constexpr uint16_t kKeepMainRunning = 1 << 1;
inline constexpr uint16_t kSuspendOtherThreads = 1 << 2;
inline constexpr uint16_t kUseMainModuleOptions = 1 << 3;
inline constexpr uint16_t kCopyReportOnFailure = 1 << 4;
inline constexpr uint16_t kMoveArchiveOnFailure = 1 << 5;
inline constexpr uint16_t kHandleSafecall = 1 << 6;
inline constexpr uint16_t kAlsoDefaultHandler = 1 << 7;
inline constexpr uint16_t kReportHandled = 1 << 8;
}  // namespace tessalo::handling_flags

namespace tessalo {

// ExitChoice, CrashLoopAction and a filter's ActionChoice share these values.
enum TFaultAction : uint8_t { faNone = 0, faTerminate = 1, faRestart = 2 };

// Stored as the byte mailMode, where nothing keeps a read value within 0 to 3; the same holds for
// uploadMode and 0 to 6.
enum TMailMode : uint8_t { mmNone = 0, mmMailClient = 1, mmSmtpServer = 2, mmSmtpDirect = 3 };

enum TUploadMode : uint8_t {
  umNone = 0,
  umHttp = 1,
  umHttps = 2,
  umFtp = 3,
  umBugzilla = 4,
  umFogBugz = 5,
  umMantis = 6
};

// TFilterDialog's values sit one above these because fdDefaultStyle takes 1: fdMessageBox is 2
// where dsMessageBox is 1, so a filter's dialog byte cannot be used as a DialogStyle directly.
enum TDialogStyle : uint8_t { dsNone = 0, dsMessageBox = 1, dsClassic = 2, dsDetailed = 3 };

}  // namespace tessalo
