#pragma once
// Whether a drive counts as write protected, from the answers of two write
// probes (the platform's error codes, 0 for a probe that worked).
//
// The probe in the drive's root decides alone when it works or when the drive
// answers "write protected" (19). Any other refusal in the root says little:
// an ordinary user may not create files in the root of the system drive. Then
// a probe inside the tool's own scratch folder decides; a folder that cannot
// be created is a failed probe too.

namespace tessalo {

constexpr unsigned long kWriteProtectError = 19;  // ERROR_WRITE_PROTECT

// True when the root probe's answer leaves the decision to the folder probe.
bool NeedsScratchFolderProbe(unsigned long rootProbeError);

// The decision; folderProbeError is looked at only when the root probe needs it.
bool CountsAsWriteProtected(unsigned long rootProbeError, unsigned long folderProbeError);

}  // namespace tessalo
