/*
 * Keeps CodeLocation texts within kMaxLocationText characters and turns a routine name's leading
 * "@" into "_".
 */
#include "crash/debuginfo/lookup/code_location.h"

namespace tessalo {

void SetLocationText(std::string& field, std::string_view text) {
  field.assign(text.substr(0, kMaxLocationText));
}

void ReplaceLeadingAt(std::string& routineName) {
  if (!routineName.empty() && routineName.front() == '@') {
    routineName.front() = '_';
  }
}

}  // namespace tessalo
