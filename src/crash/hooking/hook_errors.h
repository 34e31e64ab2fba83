#pragma once
// The failures of code hooking. Their texts name the routine or module concerned.

#include <stdexcept>
#include <string>

namespace tessalo::hooking {

class EHookError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A routine or import to redirect was not found.
class EProcNull : public EHookError {
 public:
  explicit EProcNull(const std::string& procedureName);
};

// The routine or import table could not be patched.
class EHookingError : public EHookError {
 public:
  explicit EHookingError(const std::string& procedureName);
};

// A module in the memory shared by all processes of the 9x family. Kept for callers that
// name the case; the program runs on the NT family only, where it never arises.
class ESharedArea : public EHookError {
 public:
  explicit ESharedArea(const std::string& moduleFileName);
};

}  // namespace tessalo::hooking
