// Export of single pictures and of the numbered contact sheet.
#include "art/PictureExport.h"

#include <cairo.h>

#include <cstdio>

#include "art/PictureGenerator.h"

namespace art {

// Paints generated pictures fresh, bypassing the picture cache, and writes them out through
// SaveImageFile. Both functions check their arguments before painting, return false on failure and
// fill `error` only when the caller passed one. The single export saves one image from
// GeneratePicture, while the sheet draws picture after picture onto one shared cairo surface and
// converts it once at the end.
bool ExportPicture(int num, int size, const std::string& file, std::string* error) {
  if (num < 1 || num > kPictureCount || size < 1 || size > 8192) {
    if (error) *error = "picture number must be 1.." + std::to_string(kPictureCount) + " and size 1..8192";
    return false;
  }
  if (!SaveImageFile(GeneratePicture(num, size), file)) {
    if (error) *error = "cannot write " + file;
    return false;
  }
  return true;
}

bool ExportSheet(const std::string& file, std::string* error, int columns, int thumb) {
  if (columns < 1 || thumb < 8 || thumb > 512) {
    if (error) *error = "bad sheet layout";
    return false;
  }
  const int gap = 4, label = 14;
  // Rounds up so that a partly filled last row still gets its space: 500 pictures in 30 columns
  // give 529 / 30 = 17 rows, where plain division would give 16.
  const int rows = (kPictureCount + columns - 1) / columns;
  const int w = columns * (thumb + gap) + gap, h = rows * (thumb + gap + label) + gap;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
  cairo_paint(cr);
  cairo_select_font_face(cr, "Noto Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 11);
  for (int i = 0; i < kPictureCount; ++i) {
    const int x = gap + (i % columns) * (thumb + gap), y = gap + (i / columns) * (thumb + gap + label);
    // Undoes the shift after each thumbnail; otherwise the offsets would add up and the label,
    // placed in sheet coordinates, would land elsewhere.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    PaintPicture(cr, i + 1, thumb);
    cairo_restore(cr);
    char text[32];
    std::snprintf(text, sizeof(text), "%d %s", i + 1, PictureThemeName(PictureTheme(i + 1)));
    cairo_move_to(cr, x + 2, y + thumb + 11);
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_show_text(cr, text);
  }
  cairo_destroy(cr);
  // Pending drawing must reach the pixel memory before the surface is read.
  cairo_surface_flush(s);
  const bool ok = SaveImageFile(ImageFromSurface(s), file);
  cairo_surface_destroy(s);
  if (!ok && error) *error = "cannot write " + file;
  return ok;
}

}  // namespace art
