#pragma once
// The Win32 side of the shared utility routines: message dialogs, locale-aware
// number formatting, the shell, the program's folder and the generator's seed.

#include <cstdint>
#include <string>

#include "base/random_generator.h"
#include "base/text_routines.h"

namespace tessalo {

class TControl;

// Modal dialogs with one OK button; CRLF tokens become line breaks; an empty
// text shows nothing.
void ShowMsg(const std::string& text);
void MsgError(const std::string& text);
void MsgWarning(const std::string& text);

// The user's locale separators.
NumberSeparators LocaleSeparators();
std::string Real2Str(long double value, int decimals);
std::string FormatFileSize(int64_t bytes);

// Opens a web address or document with its default handler; true when the
// shell accepted the request.
bool OpenUrl(const std::string& target);

// Folder of the running executable, with a trailing delimiter.
std::string AppFolder();

// Switches double-buffered painting for the control and the windowed controls it owns.
void SetDoubleBuffered(TControl* control, bool on);

// Seeds the process's generator from the performance counter (or the tick count).
void SeedRandom();

}  // namespace tessalo
