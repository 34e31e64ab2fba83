#pragma once
// Turns the name of an exported routine into unit, class and routine. Names come in
// three forms: "unit.class.routine" (or "unit.routine"), a plain routine name, and the
// decorated form "@unit@class@routine$params" ("@@" keeps an underscore).

#include <string_view>

#include "crash/debuginfo/lookup/code_location.h"

namespace tessalo {

// Fills unitFile, ownerType, routineName and detail of the record as far as the name
// tells; a name that tells nothing (a "?" name, an odd number of parts) leaves it alone.
void DecodeExportedName(std::string_view name, CodeLocation& location);

}  // namespace tessalo
