/*
 * Decides whether a window class may be skinned; a caller's query, when set, replaces the built-in
 * refusals entirely.
 */
#include "skin/data/form_skin_filter.h"

namespace tessalo::skin {

bool FormSkinAllowed(std::string_view className, TSkinControls skinControls,
                     const TFormSkinQuery& query) {
  bool doSkin = true;
  // The query's answer wins even for month calendars and report windows.
  if (query) {
    query(std::string(className), doSkin);
    return doSkin;
  }
  if (className == "SysMonthCal32") {
    return false;
  }
  if (Has(skinControls, xcFastReport) && className.starts_with("Tfr")) {
    return false;
  }
  return doSkin;
}

}  // namespace tessalo::skin
