// Command-line export of the generated art, for looking at it and for the build of packaged images.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "art/HelpPages.h"
#include "art/PictureExport.h"
#include "art/PictureGenerator.h"
#include "art/PictureMetrics.h"
#include "art/UiSpritePainter.h"

namespace {

// Picks a command by its name and number of arguments, turns the numeric arguments into checked
// integers and lets the art library paint. The library writes single pictures, pages and icons
// itself, while the montage and the sprite sheet are put together here with cairo. Statistics are
// measured on several threads and printed in picture order. The exit code is 0 on success, 1 when
// an export fails and 2 for a wrong command line.
int Usage() {
  std::fprintf(stderr,
               "usage: artexport picture N SIZE FILE\n"
               "       artexport sheet FILE\n"
               "       artexport montage SIZE FILE N...\n"
               "       artexport sprites DIR\n"
               "       artexport help DIR\n"
               "       artexport icon SIZE FILE\n"
               "       artexport stats [FIRST LAST]\n");
  return 2;
}

// A larger montage of chosen pictures, for a closer look than the contact sheet gives.
bool Montage(const std::vector<int>& nums, int thumb, const std::string& file) {
  // nums must not be empty, or the next line would divide by zero; main asks for at least one
  // number. Five pictures give 4 columns and (5 + 3) / 4 = 2 rows.
  const int cols = nums.size() < 4 ? static_cast<int>(nums.size()) : 4;
  const int rows = (static_cast<int>(nums.size()) + cols - 1) / cols;
  // Each cell is 4 pixels larger than its picture, which leaves a gap on the right and below. Five
  // pictures of 100 make a sheet of 416 x 208.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * (thumb + 4), rows * (thumb + 4));
  cairo_t* cr = cairo_create(s);
  for (size_t i = 0; i < nums.size(); ++i) {
    // Save and restore undo the translation, which would otherwise add up from one picture to the
    // next. Picture index 5 at size 100 starts at (104, 104).
    cairo_save(cr);
    cairo_translate(cr, static_cast<double>(i % cols) * (thumb + 4), static_cast<double>(i / cols) * (thumb + 4));
    art::PaintPicture(cr, nums[i], thumb);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  // Cairo hands back an error surface instead of null when creation fails, so this one status also
  // covers a surface that could not be made.
  const bool ok = cairo_surface_write_to_png(s, file.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

// All sprites on one mid-grey sheet, 10 to a row, so white and black ones both show.
bool SpriteSheet(const art::UiSpriteMap& sprites, const std::string& file) {
  // Rounds the rows up: 23 sprites need (23 + 9) / 10 = 3.
  const int cell = 170, cols = 10, rows = (static_cast<int>(sprites.size()) + cols - 1) / cols;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * cell, rows * cell);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0.55, 0.58, 0.6);
  cairo_paint(cr);
  int i = 0;
  for (const auto& [name, sprite] : sprites) {
    cairo_surface_t* img = art::SurfaceFromImage(sprite.image);
    cairo_set_source_surface(cr, img, (i % cols) * cell + 5, (i / cols) * cell + 5);
    cairo_paint(cr);
    // The context holds its own reference to the image while it is the source, so ours can be
    // given up here.
    cairo_surface_destroy(img);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_font_size(cr, 11);
    // The name's baseline lies 4 pixels above the bottom of the cell, over the lower edge of a
    // sprite that reaches that far.
    cairo_move_to(cr, (i % cols) * cell + 3, (i / cols) * cell + cell - 4);
    cairo_show_text(cr, name.c_str());
    ++i;
  }
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(s, file.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

// Sharpness (Laplacian variance at 512 x 512) and the closest pair of cells of a 10 x 10 cut (pictures painted at
// 400, so each cell is 40 pixels and each of its 8 x 8 samples a 5 x 5 average) for a range of pictures, one
// line per picture, then the median sharpness, the median per theme and the closest cells over the range.
bool Stats(int first, int last) {
  struct Row {
    double sharpness = 0;
    art::CellCloseness cells;
  };
  // Needs first <= last, which main checks. The size is fixed before the threads start, so the
  // references they take into it stay valid.
  std::vector<Row> rows(static_cast<size_t>(last - first + 1));
  // Hands out the picture numbers. Each number goes to one thread, which writes only that
  // picture's row, so the rows need no lock.
  std::atomic<int> next{first};
  std::vector<std::thread> workers;
  // hardware_concurrency may return 0 when the count is unknown; the outer max then still gives
  // one thread.
  const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  for (unsigned t = 0; t < threads; ++t)
    workers.emplace_back([&] {
      // next++ returns the old value, so with a range of 1 to 3 the threads get 1, 2 and 3, and
      // the first number past last ends a thread.
      for (int n = next++; n <= last; n = next++) {
        Row& r = rows[static_cast<size_t>(n - first)];
        r.sharpness = art::LaplacianVariance(art::GeneratePicture(n, 512));
        // The limit of 6.0 is repeated as plain text in the printed lines below; change them
        // together.
        r.cells = art::ClosestCells(art::GeneratePicture(n, 400), 10, 6.0);
      }
    });
  // No row is read before all threads have ended.
  for (auto& w : workers) w.join();
  // Takes a copy, so sorting leaves the caller's list in order. An even count gives the mean of
  // the middle two: 10, 20, 40, 50 gives 30.
  auto median = [](std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  };
  std::vector<double> all;
  std::vector<std::vector<double>> byTheme(static_cast<size_t>(art::PictureThemeCount()));
  // Starts far above a real distance so that the first picture of a theme replaces it. A theme
  // with no picture in the range keeps it, but is not printed.
  std::vector<double> closestByTheme(static_cast<size_t>(art::PictureThemeCount()), 1e9);
  int worst = first, failing = 0;
  for (int n = first; n <= last; ++n) {
    const Row& r = rows[static_cast<size_t>(n - first)];
    const int theme = art::PictureTheme(n);
    std::printf("%4d %-12s sharpness %7.0f  closest cells %5.2f (%d, %d)  pairs below 6: %d\n", n,
                art::PictureThemeName(theme), r.sharpness, r.cells.closest, r.cells.cellA, r.cells.cellB,
                r.cells.pairsBelow);
    all.push_back(r.sharpness);
    byTheme[static_cast<size_t>(theme)].push_back(r.sharpness);
    closestByTheme[static_cast<size_t>(theme)] = std::min(closestByTheme[static_cast<size_t>(theme)], r.cells.closest);
    // Strictly smaller, so on a tie the lower picture number is kept.
    if (r.cells.closest < rows[static_cast<size_t>(worst - first)].cells.closest) worst = n;
    if (r.cells.pairsBelow > 0) ++failing;
  }
  for (int t = 0; t < art::PictureThemeCount(); ++t)
    if (!byTheme[static_cast<size_t>(t)].empty())
      std::printf("theme %-12s median sharpness %7.0f  closest cells %5.2f\n", art::PictureThemeName(t),
                  median(byTheme[static_cast<size_t>(t)]), closestByTheme[static_cast<size_t>(t)]);
  std::printf("pictures %d..%d: median sharpness %.0f; closest cells %.2f in picture %d; %d pictures with cells "
              "closer than 6\n",
              first, last, median(all), rows[static_cast<size_t>(worst - first)].cells.closest, worst, failing);
  return true;
}

// The text must end where the number does, so "12x" is refused. A number too long for strtol comes
// back as the largest or smallest long and fails the range check. out is left alone on failure,
// and the range keeps the cast to int exact.
bool ParseInt(const char* text, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!end || *end != '\0' || v < -1000000 || v > 1000000) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string cmd = argv[1];
  std::string error;
  bool ok = false;
  if (cmd == "picture" && argc == 5) {
    int num = 0, size = 0;
    if (!ParseInt(argv[2], num) || !ParseInt(argv[3], size)) return Usage();
    ok = art::ExportPicture(num, size, argv[4], &error);
  } else if (cmd == "sheet" && argc == 3) {
    ok = art::ExportSheet(argv[2], &error);
  } else if (cmd == "montage" && argc >= 5) {
    int size = 0;
    std::vector<int> nums;
    if (!ParseInt(argv[2], size) || size < 16 || size > 1024) return Usage();
    for (int i = 4; i < argc; ++i) {
      int n = 0;
      if (!ParseInt(argv[i], n) || n < 1) return Usage();
      nums.push_back(n);
    }
    ok = Montage(nums, size, argv[3]);
    if (!ok) error = "cannot write montage";
  } else if (cmd == "sprites" && argc == 3) {
    ok = true;
    // SavePng stands before "&& ok", so it runs for every sprite even after one has failed, while
    // a single failure still keeps ok false. The help pages below do the same.
    for (const auto& [name, sprite] : art::PaintUiSprites(1.0))
      ok = art::SavePng(sprite.image, std::string(argv[2]) + "/" + name + ".png") && ok;
    ok = SpriteSheet(art::PaintUiSprites(1.0), std::string(argv[2]) + "/_all.png") && ok;
    if (!ok) error = "cannot write sprites";
  } else if (cmd == "icon" && argc == 4) {
    int size = 0;
    if (!ParseInt(argv[2], size) || size < 8 || size > 1024) return Usage();
    ok = art::SavePng(art::PaintAppIcon(size), argv[3]);
    if (!ok) error = std::string("cannot write ") + argv[3];
  } else if (cmd == "help" && argc == 3) {
    ok = true;
    for (int i = 0; i < art::kHelpPageCount; ++i)
      ok = art::SavePng(art::PaintHelpPage(i, 540, 720), std::string(argv[2]) + "/help_" + std::to_string(i) + ".png") && ok;
    if (!ok) error = "cannot write help pages";
  } else if (cmd == "stats" && (argc == 2 || argc == 4)) {
    int first = 1, last = art::kPictureCount;
    // Without numbers the whole set is measured; the parsing is reached only when both are given.
    if (argc == 4 && (!ParseInt(argv[2], first) || !ParseInt(argv[3], last))) return Usage();
    // Stats sizes its rows from this range and indexes them by picture number, so an empty or
    // reversed range must stop here.
    if (first < 1 || last < first || last > art::kPictureCount) return Usage();
    ok = Stats(first, last);
  } else {
    return Usage();
  }
  if (!ok) {
    std::fprintf(stderr, "artexport: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
