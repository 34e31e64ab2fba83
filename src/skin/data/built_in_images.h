#pragma once
// The engine's own small pictures, used when a skin lacks them.

#include "skin/primitives/pixel_image.h"

namespace tessalo::skin {

// A horizontal groove, 16 x 4, in grey, silver and white: the track of a track bar.
TPixelImage BuiltInTrack();
// The same groove upright, 4 x 16.
TPixelImage BuiltInTrackVert();
// Four 16 x 16 menu glyphs in black on white, side by side: restore (two overlapping
// windows), maximize (one window), minimize (a short bar at mid-height), close (a cross).
TPixelImage BuiltInMenuGlyphs();

}  // namespace tessalo::skin
