/*
 * Deciphers call-stack names protected with the debug-data password. A protected cell starts with
 * "?", and the rest is Base64 of enciphered bytes. Unit cells skip two characters, other cells
 * skip one. If any deciphered name holds characters outside the plain set, the whole result is
 * thrown away and the cells come back unchanged.
 */
#include "crash/logfile/protected_names.h"

#include <algorithm>

#include "crash/debuginfo/embedded/embedded_format.h"
#include "crash/debuginfo/lookup/code_location.h"
#include "crash/delivery/codecs/base64.h"
#include "crash/delivery/codecs/block_cipher.h"

namespace tessalo {
namespace {

bool IsProtected(std::string_view cell) {
  return !cell.empty() && cell[0] == '?';
}

std::string Deciphered(const CipherKey& key, std::string_view base64) {
  std::string name = FromBase64(base64);
  // Deciphers in place over the decoded bytes.
  DecipherBuffer(key, name.data(), name.data(), name.size());
  return name;
}

bool IsPlainName(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '@' || c == '_';
  });
}

}  // namespace

TStackNames DecipheredStackNames(const TStackNames& cells, std::string_view password) {
  // Without a password nothing is touched.
  if (password.empty()) {
    return cells;
  }
  CipherKey key = CipherKeyFromPassword(password);
  TStackNames names = cells;
  bool plain = true;
  // A unit cell of just "?" is left as it stands.
  if (IsProtected(cells.unit) && cells.unit.size() >= 2) {
    names.unit = Deciphered(key, std::string_view(cells.unit).substr(2));
    plain = plain && IsPlainName(names.unit);
    if (names.unit.find('.') == std::string::npos) {
      // A unit name without a point gets an extension. The embedded extension is used when the
      // second character is "p", the source extension otherwise.
      names.unit += cells.unit[1] == 'p' ? kEmbeddedUnitExtension : kUnitSourceExtension;
    }
  }
  if (IsProtected(cells.routine)) {
    std::string routine = Deciphered(key, std::string_view(cells.routine).substr(1));
    plain = plain && IsPlainName(routine);
    size_t point = routine.find('.');
    // "TForm1.Click" splits at its first point into ownerType "TForm1" and routine "Click".
    // Without a point only the routine is set and the class cell stays.
    if (point != std::string::npos) {
      names.ownerType = routine.substr(0, point);
      names.routine = routine.substr(point + 1);
    } else {
      names.routine = routine;
    }
  } else if (IsProtected(cells.ownerType)) {
    names.ownerType = Deciphered(key, std::string_view(cells.ownerType).substr(1));
    plain = plain && IsPlainName(names.ownerType);
  }
  if (!plain) {
    return cells;
  }
  // This runs only on accepted results: a leading "@" becomes "_".
  if (!names.routine.empty() && names.routine[0] == '@') {
    names.routine[0] = '_';
  }
  return names;
}

}  // namespace tessalo
