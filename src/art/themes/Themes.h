// The picture themes: each paints one whole picture into the 1000 x 1000 unit square of a cairo context.
#pragma once

#include <cairo.h>

#include "art/CellDetail.h"
#include "art/Rng.h"

namespace art::themes {

// `variant` counts the pictures of the same theme (0, 1, 2, ...) so a theme can cycle its sub-styles.
void PaintLandscape(cairo_t* cr, Rng& rng, int variant);
void PaintSeaCoast(cairo_t* cr, Rng& rng, int variant);
void PaintCityDay(cairo_t* cr, Rng& rng, int variant);
void PaintCityNight(cairo_t* cr, Rng& rng, int variant);
void PaintSpace(cairo_t* cr, Rng& rng, int variant);
void PaintGarden(cairo_t* cr, Rng& rng, int variant);
void PaintAnimal(cairo_t* cr, Rng& rng, int variant);
// The animals live in a room, a night wood, an autumn wood, on the ice, on a reef or in a blossom tree.
Setting AnimalSetting(int variant);
void PaintStillLife(cairo_t* cr, Rng& rng, int variant);
void PaintMosaic(cairo_t* cr, Rng& rng, int variant);
void PaintGeometry(cairo_t* cr, Rng& rng, int variant);
void PaintFestive(cairo_t* cr, Rng& rng, int variant);
void PaintUnderwater(cairo_t* cr, Rng& rng, int variant);
void PaintHarbour(cairo_t* cr, Rng& rng, int variant);
void PaintMarket(cairo_t* cr, Rng& rng, int variant);
void PaintQuilt(cairo_t* cr, Rng& rng, int variant);
void PaintCampsite(cairo_t* cr, Rng& rng, int variant);
void PaintFarm(cairo_t* cr, Rng& rng, int variant);
void PaintBookshelf(cairo_t* cr, Rng& rng, int variant);
void PaintMountains(cairo_t* cr, Rng& rng, int variant);
void PaintBalloons(cairo_t* cr, Rng& rng, int variant);
void PaintWinter(cairo_t* cr, Rng& rng, int variant);
void PaintTrain(cairo_t* cr, Rng& rng, int variant);
void PaintMap(cairo_t* cr, Rng& rng, int variant);
void PaintSweets(cairo_t* cr, Rng& rng, int variant);

}  // namespace art::themes
