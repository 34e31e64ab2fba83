/*
 * Holds every stored option of a module as one value type, with its defaults in member
 * initialisers. A default-constructed TFaultOptionsData is what ResetDefaults and
 * ReadOptionsStream start from. Flag defaults are ORs of named bits, so their stored numbers
 * follow from option_flags.h. Choice fields are plain uint8_t, so any byte read from a stream is
 * kept.
 */
#pragma once
// Every stored option of one module, in the order of the options stream, with its
// default. Flag bits and choice values are in option_flags.h.

#include <array>
#include <cstdint>
#include <string>

#include "crash/options/customized_texts.h"
#include "crash/options/exception_filter.h"
#include "crash/options/option_flags.h"

namespace tessalo {

// 48 bits, one per report field that is shown; byte 0 holds bits 0 to 7.
using TShownFields = std::array<uint8_t, 6>;

// The initial smtpSenderAddress.
inline constexpr char kDefaultSenderAddress[] = "crash.reports@example.com";

// A page for programs that answer web requests; the report replaces the tag.
inline constexpr char kDefaultHtmlTemplate[] =
    "<html>\r\n<head><title>Error</title></head>\r\n"
    "<body><pre style=\"font-family: 'Courier New', monospace\"><%HTML_TAG%></pre></body>\r\n"
    "</html>";

struct TFaultOptionsData {
  uint8_t projectFlag = 0;  // kept, not used
  bool useFilters = true;
  // 16 | 32, stored as 48.
  uint8_t reportParts = report_parts::kModulesAndProcesses | report_parts::kAssemblerAndCpu;
  bool reportInMailBody = false;
  bool writeLog = true;
  uint8_t firstTab = 0;  // 0 general ... 5 CPU
  bool freezeWatch = false;
  int32_t freezeSeconds = 60;
  std::string smtpSenderAddress = kDefaultSenderAddress;
  std::string smtpServer;
  uint16_t smtpServerPort = 25;
  std::string smtpLogin;
  std::string smtpLoginPassword;
  // Holds a TFaultAction value; faRestart is 2.
  uint8_t exitChoice = faRestart;
  int32_t keepReports = 32;
  int32_t exitChoiceAfter = 3;
  std::string mailRecipients;
  std::string mailSubject;
  uint8_t mailMode = mmNone;
  // Six bytes of 0xFF set all 48 bits, so every report field starts shown.
  TShownFields shownFields = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  std::string logFolder;
  uint8_t uploadMode = umNone;
  std::string uploadUrl;
  std::string uploadLogin;
  std::string uploadLoginPassword;
  int32_t uploadPort = 0;
  std::string extraFiles;
  // 1 | 16 | 64, stored as 81.
  uint16_t sendFlags =
      send_flags::kShowSendProgress | send_flags::kSendScreenshot | send_flags::kSendLastHtmlPage;
  // 1 | 2 | 4 | 8 | 128 | 256, stored as 399.
  uint16_t dialogFlags = dialog_flags::kSendChecked | dialog_flags::kScreenshotChecked |
                         dialog_flags::kShowCopyOption | dialog_flags::kShowDetailsLink |
                         dialog_flags::kOfferSending | dialog_flags::kShowScreenshotOption;
  int32_t dialogTimeout = 0;
  std::string supportLink;
  std::string htmlTemplate = kDefaultHtmlTemplate;
  // Bits 0 to 3, stored as 15.
  uint8_t stackFlags = stack_flags::kShowProcedureOnly | stack_flags::kShowUnitOnly |
                       stack_flags::kRtlThreads | stack_flags::kOtherThreads;
  // 8 | 16 | 64, stored as 88.
  uint16_t handlingFlags = handling_flags::kUseMainModuleOptions |
                           handling_flags::kCopyReportOnFailure | handling_flags::kHandleSafecall;
  uint8_t leakFlags = 30;
  uint8_t crashLoopAction = faRestart;
  int32_t crashLoopCount = 10;
  int32_t crashLoopMinutes = 1;
  uint8_t buildFlags = 1;  // kept, not used
  // Holds a TDialogStyle value; dsClassic is 2.
  uint8_t dialogStyle = dsClassic;
  std::string proxyAddress;
  std::string proxyLogin;
  std::string proxyLoginPassword;
  uint16_t proxyServerPort = 8080;
  std::string trackerLogin;
  std::string trackerLoginPassword;
  std::string trackerAssignee;
  std::string trackerProjectName;
  std::string trackerCategoryName;
  std::string trackerSiteId;
  std::string archivePassword;
  TFaultExceptionsFilters filters;
  std::string mailBody;
  // Each object starts with its own copy of the default table, so SetText changes never reach the
  // shared defaults.
  TCustomizedTexts texts = DefaultCustomizedTexts();
  std::string textsLanguage = "English";

  // Compares every member in declaration order, filters and all texts included.
  bool operator==(const TFaultOptionsData&) const = default;
};

}  // namespace tessalo
