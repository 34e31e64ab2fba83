#pragma once
// The stored options by name, in stream order: the stream reader and writer walk this
// table, and the build tool that writes a program's options finds fields in it.

#include <span>
#include <string_view>
#include <variant>

#include "crash/options/options_data.h"

namespace tessalo {

using TOptionMember =
    std::variant<bool TFaultOptionsData::*, uint8_t TFaultOptionsData::*,
                 uint16_t TFaultOptionsData::*, int32_t TFaultOptionsData::*,
                 std::string TFaultOptionsData::*, TShownFields TFaultOptionsData::*,
                 TFaultExceptionsFilters TFaultOptionsData::*,
                 TCustomizedTexts TFaultOptionsData::*>;

struct TOptionField {
  std::string_view name;
  TOptionMember member;
  // A password: never shown in logs or messages.
  bool secret = false;
};

std::span<const TOptionField> OptionFields();

// Nothing when no field has that name (names compare by exact case).
const TOptionField* FindOptionField(std::string_view name);

}  // namespace tessalo
