#include "base/cancel_requested.h"

namespace tessalo {

bool CancelRequested = false;

}  // namespace tessalo
