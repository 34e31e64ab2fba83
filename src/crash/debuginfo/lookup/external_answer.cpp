/*
 * Turns an external source's TDbgLocationInfo into CodeLocation fields. The unit file comes from
 * the source file, or else the unit name, without its directory. The routine text is split at its
 * first two points into unit, class and routine. The detail becomes the most precise level that
 * the filled fields support.
 */
#include "crash/debuginfo/lookup/external_answer.h"

#include <algorithm>
#include <cctype>

namespace tessalo {
namespace {

std::string_view FileNamePart(std::string_view path) {
  size_t separator = path.find_last_of("\\/");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string_view WithoutExtension(std::string_view fileName) {
  size_t point = fileName.rfind('.');
  return point == std::string_view::npos ? fileName : fileName.substr(0, point);
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Splits at the first "." into the part before it and the rest (empty without a point).
std::pair<std::string_view, std::string_view> SplitAtFirstPoint(std::string_view text) {
  size_t point = text.find('.');
  if (point == std::string_view::npos) {
    return {text, {}};
  }
  return {text.substr(0, point), text.substr(point + 1)};
}

}  // namespace

bool ApplyExternalAnswer(const TDbgLocationInfo& info, CodeLocation& location) {
  if (info.routineText.empty()) {
    return false;
  }
  location.address = info.address;
  SetLocationText(location.unitFile,
                  FileNamePart(info.sourceFile.empty() ? info.unitText : info.sourceFile));

  auto [unitPart, rest] = SplitAtFirstPoint(info.routineText);
  auto [classPart, routinePart] = SplitAtFirstPoint(rest);
  // Everything after the second point stays in the routine, so "A.B.C.D" gives class B and routine
  // "C.D".
  if (!unitPart.empty() && !classPart.empty() && !routinePart.empty()) {
    SetLocationText(location.ownerType, classPart);
    SetLocationText(location.routineName, routinePart);
  } else if (!unitPart.empty() && !classPart.empty()) {
    // "unit.routine" names no class; "class.routine" does.
    bool namesTheUnit = SameTextIgnoringCase(unitPart, WithoutExtension(location.unitFile));
    // With unit file "Main.cpp", "main.Run" matches case-insensitively and gives no class, while
    // "TForm.Show" gives class TForm.
    SetLocationText(location.ownerType, namesTheUnit ? std::string_view() : unitPart);
    SetLocationText(location.routineName, classPart);
  } else {
    // A single part is the routine alone, so any class left from before is cleared.
    location.ownerType.clear();
    SetLocationText(location.routineName, unitPart);
  }
  ReplaceLeadingAt(location.routineName);

  location.line = info.line;
  // Negative distances from damaged data count as 0.
  location.linesIntoRoutine = std::max(info.linesIntoRoutine, 0);
  // A nonzero line gives Line detail even when the unit file came out empty.
  if (location.line != 0) {
    location.detail = TLocationDetail::Line;
  } else if (!location.unitFile.empty()) {
    location.detail = TLocationDetail::Unit;
  } else if (!location.routineName.empty()) {
    location.detail = TLocationDetail::Routine;
  } else {
    location.detail = location.module != nullptr ? TLocationDetail::Module : TLocationDetail::None;
  }
  return true;
}

}  // namespace tessalo
