// Chooses a theme and a seed for each picture number and runs the theme's painter.
#include "art/PictureGenerator.h"

#include <algorithm>

#include "art/PaintKit.h"
#include "art/themes/Themes.h"

namespace art {

namespace {

using ThemePainter = void (*)(cairo_t*, Rng&, int);

struct ThemeEntry {
  const char* name;
  ThemePainter paint;
};

// Light and dark themes alternate so that neighbouring pictures in a list look different.
constexpr ThemeEntry kThemes[] = {
    {"landscape", themes::PaintLandscape},   {"mosaic", themes::PaintMosaic},
    {"sea", themes::PaintSeaCoast},          {"animal", themes::PaintAnimal},
    {"city-night", themes::PaintCityNight},  {"garden", themes::PaintGarden},
    {"geometry", themes::PaintGeometry},     {"space", themes::PaintSpace},
    {"still-life", themes::PaintStillLife},  {"festive", themes::PaintFestive},
    {"city-day", themes::PaintCityDay},      {"underwater", themes::PaintUnderwater},
};
constexpr int kThemeCount = static_cast<int>(sizeof(kThemes) / sizeof(kThemes[0]));

uint64_t PictureSeed(int num) { return MixSeed(static_cast<uint64_t>(num), 0xB41D1E5EEDull); }

}  // namespace

int PictureThemeCount() { return kThemeCount; }

int PictureTheme(int num) { return ((std::max(num, 1) - 1) % kThemeCount); }

const char* PictureThemeName(int theme) {
  return theme >= 0 && theme < kThemeCount ? kThemes[theme].name : "unknown";
}

void PaintPicture(cairo_t* cr, int num, double size) {
  num = std::max(num, 1);
  Rng rng(PictureSeed(num));
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, size, size);
  cairo_clip(cr);
  cairo_scale(cr, size / 1000.0, size / 1000.0);
  cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
  cairo_paint(cr);
  const int theme = PictureTheme(num);
  const int variant = (num - 1) / kThemeCount;
  Rng themeRng = rng.Fork();
  kThemes[theme].paint(cr, themeRng, variant);
  Rng lightRng = rng.Fork();
  Lighting(cr, lightRng, 1000.0);
  cairo_restore(cr);
}

Image GeneratePicture(int num, int size) {
  size = std::clamp(size, 1, 8192);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size, size);
  cairo_t* cr = cairo_create(surface);
  PaintPicture(cr, num, size);
  cairo_destroy(cr);
  Grain(surface, PictureSeed(num) ^ static_cast<uint64_t>(size), 3);
  Image out = ImageFromSurface(surface);
  cairo_surface_destroy(surface);
  return out;
}

}  // namespace art
