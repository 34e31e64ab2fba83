#pragma once
// The actions that end a handling: ending the program, or starting it again first.

#include <string>

namespace tessalo {

// Ends the process at once with exit code 1.
[[noreturn]] void TerminateWithCode1();

// Starts the program again with the command line and start-up information it was given,
// in the folder that was current at start-up; then ends this process with exit code 1.
[[noreturn]] void RestartProgram(const std::string& startFolder);

}  // namespace tessalo
