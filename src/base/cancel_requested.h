#pragma once

namespace tessalo {

// Set by the Cancel button, cleared by each tool when it starts and tested
// after each block of work; window thread only.
extern bool CancelRequested;

}  // namespace tessalo
