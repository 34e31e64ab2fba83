#pragma once
// Sending a report on its way: what the handling asks of the senders, and the small
// platform services around it (temporary files, the clipboard).

#include <string>

#include "crash/intercept/win32/fault_reporter.h"
#include "crash/options/options_data.h"

namespace tessalo {

// A receiver that keeps asking for another attempt gets at most this many.
inline constexpr int kMostRetries = 3;

struct TDeliveryRequest {
  const TFaultOptionsData& options;
  const std::string& report;
  const std::string& className;
};

struct TDeliveryResult {
  bool sent = false;
  TFaultlogErrorCode code = eeNone;
  std::string error;
};

// By the options' MailMode and UploadMode. Until the senders exist both answer "not
// sent" with the warning of their mode.
TDeliveryResult SendByMail(const TDeliveryRequest& request);
TDeliveryResult SendToWeb(const TDeliveryRequest& request);

// The name in the temporary folder.
std::string TemporaryFileName(const std::string& name);

bool CopyToClipboard(const std::string& text);

}  // namespace tessalo
