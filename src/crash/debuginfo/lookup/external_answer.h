#pragma once
// Fills a CodeLocation from an external debug source's answer.

#include "crash/debuginfo/lookup/code_location.h"
#include "crash/debuginfo/lookup/dbg_debug_info_source.h"

namespace tessalo {

// An answer without a routine tells nothing and is refused (false). Otherwise the record
// gets unit file, class, routine and line, and the detail that they add up to.
bool ApplyExternalAnswer(const TDbgLocationInfo& info, CodeLocation& location);

}  // namespace tessalo
