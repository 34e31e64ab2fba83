/*
 * Decodes an exported routine name into a CodeLocation. Dotted names are split directly, decorated
 * names that start with "@" are first rewritten into dotted form, and plain names become the
 * routine alone. Every path ends by replacing a leading "@" in the routine name.
 */
#include "crash/debuginfo/lookup/exported_name.h"

#include <string>
#include <vector>

namespace tessalo {
namespace {

std::vector<std::string_view> SplitAtPoints(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t point = text.find('.', start);
    // At the last part, point is npos and substr clamps the length, so the tail is kept; "a..b"
    // gives three parts with an empty middle.
    parts.push_back(text.substr(start, point - start));
    if (point == std::string_view::npos) {
      return parts;
    }
    start = point + 1;
  }
}

// "unit.routine" or "unit.class.routine", cut before the first "@".
void DecodeDottedName(std::string_view name, CodeLocation& location) {
  name = name.substr(0, name.find('@'));
  std::vector<std::string_view> parts = SplitAtPoints(name);
  if (parts.size() != 2 && parts.size() != 3) {
    return;
  }
  // For example "Forms.TForm.Show" gives Forms.cpp, TForm and Show; a two-part name leaves
  // ownerType as it was.
  SetLocationText(location.unitFile, std::string(parts[0]) + kUnitSourceExtension);
  if (parts.size() == 3) {
    SetLocationText(location.ownerType, parts[1]);
  }
  SetLocationText(location.routineName, parts.back());
  location.detail = TLocationDetail::Unit;
}

// "@unit@class@routine$qqrv" becomes "unit.class.routine"; "@@" stands for "_" there.
std::string UndecorateName(std::string_view name) {
  name = name.substr(0, name.find('$'));
  if (!name.empty() && name.back() == '@') {
    name.remove_suffix(1);
  }
  // Drops the leading "@" that the caller has already checked for; "@Unit@@Init$qv" ends as
  // "Unit._Init".
  name.remove_prefix(1);
  std::string plain;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '@') {
      plain += name[i];
    } else if (i + 1 < name.size() && name[i + 1] == '@') {
      plain += "._";
      ++i;
    } else {
      plain += '.';
    }
  }
  return plain;
}

}  // namespace

void DecodeExportedName(std::string_view name, CodeLocation& location) {
  if (name.empty()) {
    return;
  }
  if (name.front() != '@') {
    if (name.find('.') != std::string_view::npos) {
      DecodeDottedName(name, location);
    } else if (name.front() != '?') {
      SetLocationText(location.routineName, name);
      location.detail = TLocationDetail::Routine;
    }
  } else if (name.size() > 1 && name[1] != '$' && name.find('$') != std::string_view::npos) {
    DecodeDottedName(UndecorateName(name), location);
  }
  ReplaceLeadingAt(location.routineName);
}

}  // namespace tessalo
