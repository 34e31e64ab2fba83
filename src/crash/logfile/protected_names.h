#pragma once
// Call-stack cells whose names are protected by the debug-data password ("?p" + Base64
// for a unit, "?" + Base64 for a class or routine), deciphered for the XML copy.

#include <string>
#include <string_view>

namespace tessalo {

struct TStackNames {
  std::string unit;
  std::string ownerType;
  std::string routine;
};

// Deciphers the protected cells with the password. When any result holds a character
// other than letters, digits, ".", "@" and "_" (a wrong password), all three cells
// stay as they were.
TStackNames DecipheredStackNames(const TStackNames& cells, std::string_view password);

}  // namespace tessalo
