// City buildings shared by the day and night city themes.
#pragma once

#include <cairo.h>

#include "art/PaintKit.h"

namespace art::themes {

struct SkylineStyle {
  bool night = false;
  Rgb wall;          // base wall colour of the nearest layer
  Rgb haze;          // colour the far layers fade towards
  Rgb window;        // lit window colour (night) or glass colour (day)
};

// Draws `layers` rows of buildings from far to near with their lower edge at `ground`.
void DrawSkyline(cairo_t* cr, Rng& rng, const SkylineStyle& style, int layers, double ground);

}  // namespace art::themes
