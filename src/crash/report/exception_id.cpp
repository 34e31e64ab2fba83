/*
 * Builds a four-digit hex CRC-16 over the name, module and type fields. Then, for every
 * line-located entry of the first entry's thread, it adds the unit, owner, routine and lines into
 * the routine; an empty list hashes the three fields alone.
 */
#include "crash/report/exception_id.h"

#include "crash/delivery/codecs/crc16.h"
#include "crash/report/report_formats.h"

namespace tessalo {

std::string ExceptionId(std::string_view nameField, std::string_view moduleField,
                        std::string_view typeField, const TFaultStackList& list) {
  std::string text;
  text += nameField;
  text += moduleField;
  text += typeField;
  if (!list.Empty()) {
    const uint32_t thread = list[0].threadId;
    for (const TFaultStackEntry& entry : list) {
      if (entry.detail == TLocationDetail::Line && entry.threadId == thread) {
        text += entry.unitFile + entry.ownerType + entry.routineName +
                std::to_string(entry.linesIntoRoutine);
      }
    }
  }
  return HexText(Crc16Text(text), 4);
}

}  // namespace tessalo
