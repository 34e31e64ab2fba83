#pragma once
// The import address table of a loaded module.

#include <windows.h>

#include <string>
#include <vector>

namespace tessalo::hooking {

// The address-table slots through which module calls into exportingModule (names
// compared without regard to case). Empty when the module's headers are not "MZ" and
// "PE\0\0" or it imports nothing from there.
std::vector<void**> ImportSlots(HMODULE module, const std::string& exportingModule);

}  // namespace tessalo::hooking
