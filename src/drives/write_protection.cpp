/*
 * Turns the error codes of the root probe and the folder probe into one decision; only the root
 * probe's answer decides whether the folder probe counts.
 */
#include "drives/write_protection.h"

namespace tessalo {

bool NeedsScratchFolderProbe(unsigned long rootProbeError) {
  return rootProbeError != 0 && rootProbeError != kWriteProtectError;
}

bool CountsAsWriteProtected(unsigned long rootProbeError, unsigned long folderProbeError) {
  if (!NeedsScratchFolderProbe(rootProbeError)) {
    return rootProbeError == kWriteProtectError;
  }
  return folderProbeError != 0;
}

}  // namespace tessalo
