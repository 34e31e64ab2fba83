#pragma once
// The report's parts as the detailed dialog's rich-edit pages show them.

#include <string>
#include <string_view>

#include "crash/options/customized_texts.h"

namespace tessalo {

struct TReportSections {
  std::string general;    // the header and the numbered groups
  std::string assembler;  // from the assembler heading
  std::string cpu;        // from the CPU heading
};

// Cut at the headings of the call stack (text 8), assembler (text 14) and CPU (text 16)
// sections; a heading that is missing leaves its section empty.
TReportSections SplitReportSections(std::string_view report, const TCustomizedTexts& texts);

// Rich text in the fixed font: the first line bold in colour 1, group headings bold and
// dash lines in colour 3, field numbers in colour 2, labels in colour 5, values in
// colour 4, other lines in colour 2.
std::string ReportRichText(std::string_view section, std::string_view fontName, int pointSize);

}  // namespace tessalo
