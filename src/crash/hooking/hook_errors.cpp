/*
 * Builds each hooking error's message around the procedure or module file name it is given,
 * putting that name in double quotes.
 */
#include "crash/hooking/hook_errors.h"

namespace tessalo::hooking {

EProcNull::EProcNull(const std::string& procedureName)
    : EHookError("Cannot hook a null procedure (\"" + procedureName + "\").") {}

EHookingError::EHookingError(const std::string& procedureName)
    : EHookError("Cannot hook the procedure \"" + procedureName + "\".") {}

ESharedArea::ESharedArea(const std::string& moduleFileName)
    : EHookError("Cannot hook the module \"" + moduleFileName +
                 "\" located into the shared-area.") {}

}  // namespace tessalo::hooking
