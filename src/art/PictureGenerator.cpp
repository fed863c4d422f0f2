// Chooses a theme and a seed for each picture number and runs the theme's painter.
#include "art/PictureGenerator.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "art/CellDetail.h"
#include "art/PaintKit.h"
#include "art/themes/Themes.h"

namespace art {

namespace {

using ThemePainter = void (*)(cairo_t*, Rng&, int);

struct ThemeEntry {
  const char* name;
  ThemePainter paint;
  Setting setting;
  Setting (*settingOf)(int variant) = nullptr;  // for themes whose layouts take place in different settings
};

// Light and dark, indoor and outdoor themes take turns, so that neighbouring pictures in a list look different
// and a theme comes back only after all the others.
constexpr ThemeEntry kThemes[] = {
    {"landscape", themes::PaintLandscape, Setting::Outdoor},
    {"campsite", themes::PaintCampsite, Setting::Night},
    {"market", themes::PaintMarket, Setting::Outdoor},
    {"mosaic", themes::PaintMosaic, Setting::Pattern},
    {"harbour", themes::PaintHarbour, Setting::Outdoor},
    {"city-night", themes::PaintCityNight, Setting::Night},
    {"quilt", themes::PaintQuilt, Setting::Pattern},
    {"farm", themes::PaintFarm, Setting::Outdoor},
    {"space", themes::PaintSpace, Setting::Space},
    {"bookshelf", themes::PaintBookshelf, Setting::Indoor},
    {"mountains", themes::PaintMountains, Setting::Outdoor},
    {"festive", themes::PaintFestive, Setting::Night},
    {"sweets", themes::PaintSweets, Setting::Indoor},
    {"sea", themes::PaintSeaCoast, Setting::Outdoor},
    {"geometry", themes::PaintGeometry, Setting::Pattern},
    {"balloons", themes::PaintBalloons, Setting::Outdoor},
    {"underwater", themes::PaintUnderwater, Setting::Underwater},
    {"still-life", themes::PaintStillLife, Setting::Indoor},
    {"train", themes::PaintTrain, Setting::Outdoor},
    {"winter", themes::PaintWinter, Setting::Winter},
    {"garden", themes::PaintGarden, Setting::Outdoor},
    {"map", themes::PaintMap, Setting::Chart},
    {"animal", themes::PaintAnimal, Setting::Indoor, themes::AnimalSetting},
    {"city-day", themes::PaintCityDay, Setting::Outdoor},
};
constexpr int kThemeCount = static_cast<int>(sizeof(kThemes) / sizeof(kThemes[0]));

uint64_t PictureSeed(int num) { return MixSeed(static_cast<uint64_t>(num), 0xB41D1E5EEDull); }

}  // namespace

int PictureSizeForScreen(int width, int height) {
  const double board = std::min(static_cast<double>(std::max(width, 0)), std::max(height, 0) * 9.0 / 16.0);
  int side = 1024;
  while (side < 2048 && side * 1.06 < board) side *= 2;
  return side;
}

int PictureThemeCount() { return kThemeCount; }

int PictureTheme(int num) { return ((std::max(num, 1) - 1) % kThemeCount); }

const char* PictureThemeName(int theme) {
  return theme >= 0 && theme < kThemeCount ? kThemes[theme].name : "unknown";
}

namespace {

// Paints the theme's content of picture `num` into a square RGB24 surface of the given side.
void PaintContent(cairo_surface_t* surface, int num, int size) {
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
}

Setting SettingOf(int num) {
  const ThemeEntry& theme = kThemes[PictureTheme(num)];
  return theme.settingOf ? theme.settingOf((num - 1) / kThemeCount) : theme.setting;
}

// The light depends on the number only, the grain also on the size.
void FinishPicture(cairo_surface_t* surface, int num) {
  Rng rng(PictureSeed(num));
  rng.Fork();
  const int size = cairo_image_surface_get_width(surface);
  Finish(surface, rng.Next(), size >= 128 ? 3 : 0, 0.5);
}

// The ornaments of a picture depend on its number only; they are planned once and remembered.
const std::vector<Ornament>& OrnamentsOf(int num) {
  static std::mutex mutex;
  static std::map<int, std::vector<Ornament>> planned;
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = planned.find(num);
    if (it != planned.end()) return it->second;
  }
  std::vector<Ornament> plan = PlanOrnaments([num](cairo_surface_t* target, int side) { PaintContent(target, num, side); },
                                             [num](cairo_surface_t* target) { FinishPicture(target, num); },
                                             SettingOf(num),
                                             MixSeed(static_cast<uint64_t>(num), 0x0A11A3E17ull));
  std::lock_guard<std::mutex> lock(mutex);
  return planned.emplace(num, std::move(plan)).first->second;
}

cairo_surface_t* PaintSurface(int num, int size) {
  num = std::max(num, 1);
  size = std::clamp(size, 1, 8192);
  const std::vector<Ornament>& ornaments = OrnamentsOf(num);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size, size);
  PaintContent(surface, num, size);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, size / 1000.0, size / 1000.0);
  cairo_set_tolerance(cr, 0.75);
  PaintOrnaments(cr, ornaments);
  cairo_destroy(cr);
  FinishPicture(surface, num);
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
