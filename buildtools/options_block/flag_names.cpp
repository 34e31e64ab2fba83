/*
 * Maps the bit names allowed in the options file to bit values for five flag fields through one
 * constant table. Those fields are ReportParts, SendFlags, DialogFlags, StackFlags and
 * HandlingFlags. HasFlagNames tells whether a field takes names at all, and FlagBit resolves one
 * name. Both scan the table linearly and compare strings exactly, case included.
 */
#include "options_block/flag_names.h"

#include "crash/options/option_flags.h"

namespace tessalo::options_block {
namespace {

// field is the option field's name as written in the options file, name is the bit's name there,
// and bit is its value from the option flag constants.
struct TFlagName {
  std::string_view field;
  std::string_view name;
  uint32_t bit;
};

// Rows are grouped by field. A lookup needs both the field and the name, so the same name could
// appear under two fields without a clash. Making a new bit nameable means adding a row here.
constexpr TFlagName kFlagNames[] = {
    {"ReportParts", "NoDuplicates", report_parts::kNoDuplicates},
    {"ReportParts", "AskSteps", report_parts::kAskSteps},
    {"ReportParts", "DropLogOnNewVersion", report_parts::kDropLogOnNewVersion},
    {"ReportParts", "ComputerNameInLogName", report_parts::kComputerNameInLogName},
    {"ReportParts", "ModulesAndProcesses", report_parts::kModulesAndProcesses},
    {"ReportParts", "AssemblerAndCpu", report_parts::kAssemblerAndCpu},
    {"SendFlags", "ShowSendProgress", send_flags::kShowSendProgress},
    {"SendFlags", "ShowSendResult", send_flags::kShowSendResult},
    {"SendFlags", "SendWholeLog", send_flags::kSendWholeLog},
    {"SendFlags", "SendXmlCopy", send_flags::kSendXmlCopy},
    {"SendFlags", "SendScreenshot", send_flags::kSendScreenshot},
    {"SendFlags", "ScreenshotActiveWindow", send_flags::kScreenshotActiveWindow},
    {"SendFlags", "SendLastHtmlPage", send_flags::kSendLastHtmlPage},
    {"SendFlags", "SendInBackground", send_flags::kSendInBackground},
    {"SendFlags", "DateTimeInFileNames", send_flags::kDateTimeInFileNames},
    {"SendFlags", "ComputerNameInFileNames", send_flags::kComputerNameInFileNames},
    {"DialogFlags", "SendChecked", dialog_flags::kSendChecked},
    {"DialogFlags", "ScreenshotChecked", dialog_flags::kScreenshotChecked},
    {"DialogFlags", "ShowCopyOption", dialog_flags::kShowCopyOption},
    {"DialogFlags", "ShowDetailsLink", dialog_flags::kShowDetailsLink},
    {"DialogFlags", "StartDetailed", dialog_flags::kStartDetailed},
    {"DialogFlags", "StayOnTop", dialog_flags::kStayOnTop},
    {"DialogFlags", "OwnLook", dialog_flags::kOwnLook},
    {"DialogFlags", "OfferSending", dialog_flags::kOfferSending},
    {"DialogFlags", "ShowScreenshotOption", dialog_flags::kShowScreenshotOption},
    {"DialogFlags", "ShowCustomButton", dialog_flags::kShowCustomButton},
    {"StackFlags", "ShowProcedureOnly", stack_flags::kShowProcedureOnly},
    {"StackFlags", "ShowUnitOnly", stack_flags::kShowUnitOnly},
    {"StackFlags", "RtlThreads", stack_flags::kRtlThreads},
    {"StackFlags", "OtherThreads", stack_flags::kOtherThreads},
    {"HandlingFlags", "SuspendRtlThreads", handling_flags::kSuspendRtlThreads},
    {"HandlingFlags", "KeepMainRunning", handling_flags::kKeepMainRunning},
    {"HandlingFlags", "SuspendOtherThreads", handling_flags::kSuspendOtherThreads},
    {"HandlingFlags", "UseMainModuleOptions", handling_flags::kUseMainModuleOptions},
    {"HandlingFlags", "CopyReportOnFailure", handling_flags::kCopyReportOnFailure},
    {"HandlingFlags", "MoveArchiveOnFailure", handling_flags::kMoveArchiveOnFailure},
    {"HandlingFlags", "HandleSafecall", handling_flags::kHandleSafecall},
    {"HandlingFlags", "AlsoDefaultHandler", handling_flags::kAlsoDefaultHandler},
    {"HandlingFlags", "ReportHandled", handling_flags::kReportHandled},
};

}  // namespace

// True when at least one row names the field. The options parser uses this to decide whether
// "|"-joined names are allowed for a field.
bool HasFlagNames(std::string_view field) {
  for (const TFlagName& flag : kFlagNames) {
    if (flag.field == field) {
      return true;
    }
  }
  return false;
}

// The first row matching both strings wins, and its bit is returned as a value for the caller to
// OR in.
std::optional<uint32_t> FlagBit(std::string_view field, std::string_view name) {
  for (const TFlagName& flag : kFlagNames) {
    if (flag.field == field && flag.name == name) {
      return flag.bit;
    }
  }
  return std::nullopt;
}

}  // namespace tessalo::options_block
