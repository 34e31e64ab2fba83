#pragma once
// Sending a report on its way: what the handling asks of the senders, and the small
// platform services around it (temporary files, the clipboard).

#include <string>
#include <vector>

#include "crash/delivery/upload_texts.h"
#include "crash/delivery/win32/smtp_sender.h"
#include "crash/intercept/win32/fault_reporter.h"
#include "crash/options/options_data.h"

namespace tessalo {

// A receiver that keeps asking for another attempt gets at most this many.
inline constexpr int kMostRetries = 3;

struct TDeliveryRequest {
  const TFaultOptionsData& options;
  const std::string& report;
  const std::string& className;
  std::vector<TReportFile> files;  // usually the one archive
  std::string message;             // the exception message
  std::string reportId;            // the exception ID
  std::string version;             // the application's
  std::string steps;               // typed by the user
  std::string osType;
  std::string osBuild;
  std::vector<TFormField> customFields;  // for a web bug tracker's forms
  TSendProgress* progress = nullptr;     // null when no progress dialog is open
};

struct TDeliveryResult {
  bool sent = false;
  TFaultlogErrorCode code = eeNone;
  std::string error;
};

// By the options' MailMode and UploadMode; a failure carries the warning code of the way
// that failed and its error text.
TDeliveryResult SendByMail(const TDeliveryRequest& request);
TDeliveryResult SendToWeb(const TDeliveryRequest& request);

// The name in the temporary folder.
std::string TemporaryFileName(const std::string& name);

bool CopyToClipboard(const std::string& text);

}  // namespace tessalo
