#pragma once

namespace tessalo {

// Makes the program's own control classes known to the form reader.
void RegisterProgramClasses();

}  // namespace tessalo
