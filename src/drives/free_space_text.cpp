/*
 * Formats a byte count as gigabytes with two decimals for free-space captions.
 */
#include "drives/free_space_text.h"

#include "base/text_routines.h"

namespace tessalo {

std::string FreeSpaceCaption(int64_t freeBytes, char decimalSeparator) {
  return Real2Str(freeBytes / kBytesPerGB, 2, decimalSeparator) + "GB free";
}

}  // namespace tessalo
