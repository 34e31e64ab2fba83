#pragma once
// Groups 1 to 7 of a report, and the inserted groups numbered 8.

#include <string>

#include "crash/options/options_data.h"
#include "crash/report/report_facts.h"

namespace tessalo {

bool IsFieldShown(const TShownFields& shown, int bit);

// The value of field 1.2: "app.exe - (Description)".
std::string NameField(const TApplicationFacts& application);
// The value of field 2.3.
std::string ModuleField(const TExceptionFacts& exception);
// The value of field 2.5.
std::string TypeField(const TExceptionFacts& exception);

// Rendered groups 1-7, without a final line break.
std::string GeneralPart(const TReportFacts& facts, const TShownFields& shown,
                        const TCustomizedTexts& texts);
// "Custom Information" (when shown and supplied) and "Request" (when typed), each
// rendered between CR LF pairs, so that a blank line sets it apart; empty when neither.
std::string InsertedGroups(const TReportFacts& facts, const TShownFields& shown,
                           const TCustomizedTexts& texts);

// "000.000.000.000 - 192.168.001.010".
std::string AdapterListText(const std::vector<TNetworkAdapter>& adapters,
                            std::string TNetworkAdapter::*address);

}  // namespace tessalo
