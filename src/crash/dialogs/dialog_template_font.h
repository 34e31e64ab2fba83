#pragma once
// Sets the font of a dialog template (the resource format of DIALOG and DIALOGEX), so that
// the dialog, its controls and its dialog units all follow that font.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tessalo {

// A copy of `dialogTemplate` whose font is `face` at `points`, with the template's weight,
// italic mark and character set kept; empty when the bytes are not a template this can
// read. `face` is plain ASCII.
std::vector<uint8_t> WithDialogFont(std::span<const uint8_t> dialogTemplate, std::string_view face,
                                    int points);

}  // namespace tessalo
