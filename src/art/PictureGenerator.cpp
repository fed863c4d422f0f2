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

namespace {

cairo_surface_t* PaintSurface(int num, int size) {
  num = std::max(num, 1);
  size = std::clamp(size, 1, 8192);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size, size);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, size / 1000.0, size / 1000.0);
  // Curves flattened to within 0.75 px look the same and cost less to fill.
  cairo_set_tolerance(cr, 0.75);
  cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
  cairo_paint(cr);
  Rng rng(PictureSeed(num));
  Rng themeRng = rng.Fork();
  kThemes[PictureTheme(num)].paint(cr, themeRng, (num - 1) / kThemeCount);
  cairo_destroy(cr);
  // The light depends on the number only, the grain also on the size.
  Finish(surface, rng.Next(), size >= 128 ? 3 : 0);
  return surface;
}

}  // namespace

void PaintPicture(cairo_t* cr, int num, double size) {
  const int px = std::max(1, static_cast<int>(size + 0.5));
  cairo_surface_t* surface = PaintSurface(num, px);
  cairo_save(cr);
  cairo_scale(cr, size / px, size / px);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_rectangle(cr, 0, 0, px, px);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_surface_destroy(surface);
}

Image GeneratePicture(int num, int size) {
  cairo_surface_t* surface = PaintSurface(num, size);
  Image out = ImageFromSurface(surface);
  cairo_surface_destroy(surface);
  return out;
}

}  // namespace art
