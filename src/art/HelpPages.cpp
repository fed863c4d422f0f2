// Help illustrations: small boards cut from a generated picture, with a finger, arrows, glows and medals.
#include "art/HelpPages.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/PaintKit.h"
#include "art/PictureGenerator.h"
#include "ui/Theme.h"

namespace art {

namespace {

namespace T = ui::Theme;

// Draws cell (hx, hy) of picture `pic` cut n x n into the square (x, y, s).
void PieceAt(cairo_t* cr, cairo_surface_t* pic, int picSize, int n, int hx, int hy, double x, double y, double s) {
  // Size of one cell in picture pixels, kept as a double because picSize need not divide evenly by
  // n.
  const double cell = static_cast<double>(picSize) / n;
  cairo_save(cr);
  cairo_rectangle(cr, x, y, s, s);
  // The paint below covers the whole clip area, so without the clip neighbouring cells would show
  // around the piece.
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s / cell, s / cell);
  // After the translate and scale, offsets are in picture pixels. For n = 3 and a 600-pixel
  // picture, cell (1, 2) needs a shift of (-200, -400) to bring its corner to the origin.
  cairo_set_source_surface(cr, pic, -hx * cell, -hy * cell);
  cairo_paint(cr);
  cairo_restore(cr);
}

// The stroke is centred on the rectangle's edge, so half of width falls outside it.
void Outline(cairo_t* cr, double x, double y, double w, double h, const ui::ThemeColor& c, double width) {
  cairo_rectangle(cr, x, y, w, h);
  SetTheme(cr, c);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// Marks a touch point: a translucent white halo of radius 0.9 s with a white-rimmed dot of half
// that radius on top.
void Finger(cairo_t* cr, double x, double y, double s) {
  Circle(cr, x, y, s * 0.9);
  SetTheme(cr, ui::ThemeColor{255, 255, 255, 90});
  cairo_fill(cr);
  Circle(cr, x, y, s * 0.45);
  SetTheme(cr, T::kAccent);
  cairo_fill_preserve(cr);
  SetTheme(cr, ui::ThemeColor{255, 255, 255, 255});
  cairo_set_line_width(cr, s * 0.08);
  cairo_stroke(cr);
}

void Arrow(cairo_t* cr, double x0, double y0, double x1, double y1, double w, const ui::ThemeColor& c) {
  // The control point is the midpoint moved sideways by a quarter of the arrow's length. From (0,
  // 0) to (100, 0) it is (50, 25); for the reverse arrow it is (50, -25), so a pair going there
  // and back bows apart.
  const double mx = (x0 + x1) / 2 - (y1 - y0) * 0.25, my = (y0 + y1) / 2 + (x1 - x0) * 0.25;
  cairo_move_to(cr, x0, y0);
  cairo_curve_to(cr, mx, my, mx, my, x1, y1);
  SetTheme(cr, c);
  cairo_set_line_width(cr, w);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // A Bezier curve ends in the direction from its last control point, so the head is turned by
  // that angle and not by the straight line between the ends.
  const double a = std::atan2(y1 - my, x1 - mx);
  // The tip lies 1.5 w beyond the end, and the two back corners 3 w away at 2.4 radians (about 138
  // degrees) to either side.
  cairo_move_to(cr, x1 + std::cos(a) * w * 1.5, y1 + std::sin(a) * w * 1.5);
  cairo_line_to(cr, x1 + std::cos(a + 2.4) * w * 3, y1 + std::sin(a + 2.4) * w * 3);
  cairo_line_to(cr, x1 + std::cos(a - 2.4) * w * 3, y1 + std::sin(a - 2.4) * w * 3);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void MedalAt(cairo_t* cr, double x, double y, double r, const ui::ThemeColor& base, const ui::ThemeColor& light) {
  Circle(cr, x, y, r);
  // The gradient runs from light at the top of the disc to base at the bottom. Its coordinates are
  // absolute, so it has to be built for each medal's y.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y - r, 0, y + r);
  cairo_pattern_add_color_stop_rgb(p, 0, light.R(), light.G(), light.B());
  cairo_pattern_add_color_stop_rgb(p, 1, base.R(), base.G(), base.B());
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  Star(cr, x, y, r * 0.55, r * 0.25, 5);
  SetTheme(cr, light);
  cairo_fill(cr);
}

// A board of n x n cells at (x, y) with side s; `where[i]` is the home cell shown in slot i.
void Board(cairo_t* cr, cairo_surface_t* pic, int picSize, int n, const std::vector<int>& where, double x, double y,
           double s) {
  // The frame extends 14 units beyond the cells on each side, so callers must leave that room
  // around the board.
  RoundedRect(cr, x - 14, y - 14, s + 28, s + 28, T::kRadiusSmall);
  SetTheme(cr, T::kBoardFrame);
  cairo_fill(cr);
  const double c = s / n;
  for (int i = 0; i < n * n; ++i) {
    // where needs n * n entries, each from 0 to n * n - 1. With n = 3 a home of 5 is column 2, row
    // 1 of the picture.
    const int home = where[i];
    PieceAt(cr, pic, picSize, n, home % n, home / n, x + (i % n) * c, y + (i / n) * c, c);
    Outline(cr, x + (i % n) * c, y + (i / n) * c, c, c, ui::ThemeColor{255, 255, 255, 200}, 2);
  }
}

}  // namespace

// Draws the background and the sample picture first, then the scene for the page, and finally
// copies the pixels into an Image. Sizes outside 16 to 4096 are clamped, so the result can differ
// from the size asked for.
Image PaintHelpPage(int index, int w, int h) {
  if (index < 0 || index >= kHelpPageCount) index = 0;
  w = std::clamp(w, 16, 4096);
  h = std::clamp(h, 16, 4096);
  // A new ARGB32 surface is fully transparent, which leaves the area outside the rounded corners
  // clear.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  // Everything is laid out on a 1000-wide page of the same aspect.
  const double ph = 1000.0 * h / w;
  cairo_scale(cr, w / 1000.0, w / 1000.0);
  RoundedRect(cr, 0, 0, 1000, ph, T::kRadiusLarge);
  cairo_pattern_t* bg = cairo_pattern_create_linear(0, 0, 0, ph);
  cairo_pattern_add_color_stop_rgb(bg, 0, T::kSurface.R(), T::kSurface.G(), T::kSurface.B());
  cairo_pattern_add_color_stop_rgb(bg, 1, T::kBackgroundDeep.R(), T::kBackgroundDeep.G(), T::kBackgroundDeep.B());
  cairo_set_source(cr, bg);
  cairo_fill(cr);
  cairo_pattern_destroy(bg);

  const int picSize = 600;
  // One sample picture per page, in page order; a page added to kHelpPageCount needs an entry here
  // too.
  const int picNums[kHelpPageCount] = {1, 3, 6, 11, 9, 12};
  cairo_surface_t* pic = cairo_image_surface_create(CAIRO_FORMAT_RGB24, picSize, picSize);
  {
    // Painted once at full size through its own context; the boards then take their pieces from
    // this surface.
    cairo_t* pc = cairo_create(pic);
    PaintPicture(pc, picNums[index], picSize);
    cairo_destroy(pc);
  }
  // Keeps at least 80 units above and below the board. An 800 x 600 page has ph = 750, which gives
  // s = 590, bx = 205 and by = 80.
  const double s = std::min(700.0, ph - 160), bx = (1000 - s) / 2, by = (ph - s) / 2;
  const ui::ThemeColor white{255, 255, 255, 255};
  switch (index) {
    case 0: {  // drag a piece onto another cell: the two swap
      // Slot 0 shows cell 4 and slot 4 shows cell 0, so the highlighted pair would both come home
      // by the swap. The outlines and arrows below rely on these two slots.
      std::vector<int> where = {4, 1, 6, 3, 0, 8, 2, 7, 5};
      Board(cr, pic, picSize, 3, where, bx, by, s);
      const double c = s / 3;
      Outline(cr, bx + c, by + c, c, c, T::kAccent, 10);
      Outline(cr, bx, by, c, c, T::kAccent, 10);
      // The broad white arrow follows the dragged piece, the thin one the piece that makes way.
      // Their opposite directions bow them to opposite sides.
      Arrow(cr, bx + c * 1.5, by + c * 1.5, bx + c * 0.6, by + c * 0.6, 14, white);
      Arrow(cr, bx + c * 0.4, by + c * 0.4, bx + c * 1.3, by + c * 1.3, 8, T::kAccent);
      Finger(cr, bx + c * 0.55, by + c * 0.55, 60);
      break;
    }
    case 1: {  // neighbours link and move together
      // Slots 0 and 1 hold cells 0 and 1, true neighbours, which is why the frame below spans two
      // cells.
      std::vector<int> where = {0, 1, 5, 3, 7, 2, 6, 4, 8};
      Board(cr, pic, picSize, 3, where, bx, by, s);
      const double c = s / 3;
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_rectangle(cr, bx + 6, by + 6, 2 * c - 12, c - 12);
      SetTheme(cr, T::kPrimaryLight);
      cairo_set_line_width(cr, 14);
      cairo_stroke(cr);
      // Starts on the shared edge of the two pieces, so the drag reads as moving both.
      Arrow(cr, bx + c, by + c * 0.5, bx + c * 1.2, by + c * 1.6, 12, white);
      Finger(cr, bx + c, by + c * 0.5, 60);
      break;
    }
    case 2: {  // pieces in their home cells are fixed and glow
      std::vector<int> where = {0, 5, 2, 7, 4, 1, 6, 3, 8};
      Board(cr, pic, picSize, 3, where, bx, by, s);
      const double c = s / 3;
      // These are the slots where the list above has where[i] == i; the two must be changed
      // together.
      for (int i : {0, 2, 4, 6, 8}) {
        const double x = bx + (i % 3) * c, y = by + (i / 3) * c;
        // Six nested outlines, each 3 units further in, with alpha falling from 220 to 70, make a
        // glow that fades towards the middle of the cell.
        for (int k = 0; k < 6; ++k) Outline(cr, x + k * 3, y + k * 3, c - k * 6, c - k * 6, T::kGlowFix.WithAlpha(static_cast<uint8_t>(220 - k * 30)), 4);
      }
      Circle(cr, bx + c * 2.5, by + c * 2.5, 44);
      SetTheme(cr, T::kSuccess);
      cairo_fill(cr);
      cairo_move_to(cr, bx + c * 2.5 - 20, by + c * 2.5);
      cairo_line_to(cr, bx + c * 2.5 - 5, by + c * 2.5 + 16);
      cairo_line_to(cr, bx + c * 2.5 + 22, by + c * 2.5 - 16);
      SetTheme(cr, white);
      cairo_set_line_width(cr, 10);
      cairo_stroke(cr);
      break;
    }
    case 3: {  // few moves earn better medals; the hint costs a move
      const double small = s * 0.55;
      std::vector<int> where = {0, 1, 2, 3, 4, 5, 6, 7, 8};
      Board(cr, pic, picSize, 3, where, (1000 - small) / 2, by, small);
      // Medal centres sit 45 percent down the space between the board and the page's bottom edge,
      // leaving room for the bars.
      const double my = by + small + (ph - by - small) * 0.45;
      MedalAt(cr, 250, my, 70, T::kGoldDark, T::kGoldLight);
      MedalAt(cr, 500, my, 70, T::kSilverDark, T::kSilverLight);
      MedalAt(cr, 750, my, 70, T::kBronzeDark, T::kBronzeLight);
      for (int i = 0; i < 3; ++i) {  // bars: more moves, lower medal
        RoundedRect(cr, 190 + i * 250, my + 95, 120, 24, 12);
        SetTheme(cr, T::kOutline);
        cairo_fill(cr);
        // Fills 40, 80 and then the full 120 units of the track drawn beneath it.
        RoundedRect(cr, 190 + i * 250, my + 95, 40 + i * 40, 24, 12);
        SetTheme(cr, T::kPrimary);
        cairo_fill(cr);
      }
      break;
    }
    case 4: {  // the rank game: a clock and boards of growing size
      const double cx = 500, cy = by + 150, r = 120;
      Circle(cr, cx, cy, r);
      SetTheme(cr, T::kSurface);
      cairo_fill_preserve(cr);
      SetTheme(cr, T::kPrimaryDark);
      cairo_set_line_width(cr, 16);
      cairo_stroke(cr);
      cairo_move_to(cr, cx, cy);
      // Starts at twelve o'clock and runs clockwise, as y points down. The sweep of 1.4 pi fills
      // 70 percent of the dial, and cairo joins the centre to the arc's start by itself.
      cairo_arc(cr, cx, cy, r - 20, -kPi / 2, kPi * 0.9);
      cairo_close_path(cr);
      SetTheme(cr, T::kAccent.WithAlpha(200));
      cairo_fill(cr);
      const double bs = 230, gy = cy + r + 80;
      int k = 0;
      for (int n : {3, 4, 5}) {
        std::vector<int> where(n * n);
        // 7 shares no factor with 9, 16 or 25, so each cell appears exactly once. For n = 3 and k
        // = 0 the order is 0, 7, 5, 3, 1, 8, 6, 4, 2.
        for (int i = 0; i < n * n; ++i) where[i] = (i * 7 + k) % (n * n);
        Board(cr, pic, picSize, n, where, 60 + k * 320, gy, bs);
        ++k;
      }
      // Boards start at 60, 380 and 700 and are 230 wide, so the arrows run in the 90-unit gaps
      // between them.
      Arrow(cr, 60 + bs + 10, gy + bs / 2, 60 + 320 - 20, gy + bs / 2, 8, T::kPrimary);
      Arrow(cr, 380 + bs + 10, gy + bs / 2, 380 + 320 - 20, gy + bs / 2, 8, T::kPrimary);
      break;
    }
    // Page 5 is drawn here, as index has already been limited to the existing pages.
    default: {  // settings and the cloud save
      const double top = by + 40;
      for (int i = 0; i < 3; ++i) {
        const double y = top + i * 130;
        RoundedRect(cr, 160, y, 680, 100, T::kRadiusMedium);
        SetTheme(cr, T::kSurface);
        cairo_fill_preserve(cr);
        SetTheme(cr, T::kOutline);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        const bool on = i != 1;
        RoundedRect(cr, 640, y + 25, 160, 50, 25);
        SetTheme(cr, on ? T::kPrimary : T::kDisabled);
        cairo_fill(cr);
        // The knob's centre is 25 units from either end of the 160-unit track, matching the radius
        // of its rounded ends.
        Circle(cr, on ? 775 : 665, y + 50, 21);
        SetTheme(cr, white);
        cairo_fill(cr);
        for (int b = 0; b < 3; ++b) {  // a little equaliser / bell / globe stand-in: bars of the row's icon
          // Top and height change by the same amount, so all bars of a row stand on the line y +
          // 70.
          RoundedRect(cr, 200 + b * 26, y + 70 - (b + 1) * 14 - i * 4, 18, (b + 1) * 14 + i * 4, 6);
          SetTheme(cr, T::kPrimaryDark);
          cairo_fill(cr);
        }
      }
      const double cy = top + 3 * 130 + 130;
      Circle(cr, 450, cy, 70);
      Circle(cr, 540, cy - 30, 90);
      Circle(cr, 630, cy, 65);
      // Fills the gaps under the three circles and gives the cloud its flat base.
      cairo_rectangle(cr, 450, cy, 180, 65);
      SetTheme(cr, T::kPrimaryLight);
      cairo_fill(cr);
      // Up for saving to the cloud, down for restoring from it.
      Arrow(cr, 500, cy + 40, 500, cy - 60, 10, white);
      Arrow(cr, 590, cy - 60, 590, cy + 40, 10, T::kPrimaryDark);
      break;
    }
  }
  cairo_surface_destroy(pic);
  // Drawing ends before the pixels are read; the surface itself must live until ImageFromSurface
  // has copied them.
  cairo_destroy(cr);
  Image out = ImageFromSurface(surface);
  cairo_surface_destroy(surface);
  return out;
}

}  // namespace art
