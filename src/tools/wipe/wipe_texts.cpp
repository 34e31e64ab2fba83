/*
 * Formats the free-space wipe's status line from the pass, the megabytes written, the free space
 * and the time the last file took.
 */
#include "tools/wipe/wipe_texts.h"

#include "base/text_routines.h"
#include "drives/free_space_text.h"

namespace tessalo {

std::string WipeStatusLine(int pass, int64_t writtenMB, int64_t freeBytes, int64_t bufferMB,
                           uint32_t elapsedTicks, char decimalSeparator) {
  // The speed is the buffer's megabytes over the elapsed seconds: 128 MB in 1000 ticks gives 128;
  // zero ticks would divide by zero, hence "-".
  std::string speed =
      elapsedTicks == 0
          ? std::string("-")
          : Real2Str(bufferMB / (elapsedTicks / 1000.0L), 1, decimalSeparator) + "MB/sec";
  return "Pass: " + std::to_string(pass) + "    -    " + std::to_string(writtenMB) + " of " +
         std::to_string(freeBytes / kBytesPerMB) + ".  Speed: " + speed;
}

}  // namespace tessalo
