#pragma once

#include <stdexcept>

namespace tessalo::skin {

inline constexpr char kLzhNoMemoryText[] = "LZH : Cannot get memory for dictionary tables";
// Kept for the error's fixed text; releasing the tables cannot fail here.
inline constexpr char kLzhFreeFailedText[] = "LZH : Error freeing memory for dictionary tables";

class ElzhException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tessalo::skin
