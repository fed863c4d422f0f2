// Ornaments for bare patches: found on a small test painting of the picture cut 10 x 10, painted at any size.
#include "art/CellDetail.h"

#include <algorithm>
#include <cmath>

#include "art/Rng.h"

namespace art {

namespace {

// Plans small ornaments for picture cells that look too much alike, and paints them. PlanOrnaments
// renders a 240-pixel probe, LookAtCells reduces it to 100 cell summaries, CellsToDress picks the
// cells that break up every close pair, and KindFor chooses an object from the setting, the cell's
// mean colour and its height. Each round adds to one ornament list and measures again with those
// ornaments in place. PaintOrnaments replays the list through one painter per kind, so the enum
// order must match its function table. An ornament carries its own seed, which lets the probe and
// a later full-size painting draw the same shapes.
enum Kind { kBirds, kStars, kFlowers, kBoat, kFish, kShells, kButton, kButterfly, kLantern, kFrame, kFir, kKindCount };

// Cells are numbered row by row, 0 to 99, and one cell covers 100 x 100 units of the 1000-unit
// picture square.
constexpr int kCut = 10;        // the finest cut a player can choose
constexpr int kSamples = 8;     // each cell compared as 8 x 8 grey averages
// Must stay a multiple of kCut * kSamples (80), or the integer divisions in LookAtCells would
// leave pixels out.
constexpr int kProbe = 240;     // 24 pixels a cell, 3 x 3 a sample
// A player tells cells apart from 6 grey levels on average; the test painting is small, so aim higher.
constexpr double kMargin = 10.0;
// Upper limit on measuring rounds; PlanOrnaments stops sooner when no close pair is left.
constexpr int kRounds = 6;


// Grey values run from 0 to 255 and serve the comparison; the mean runs from 0 to 1 and serves the
// choice of ornament.
struct CellLook {
  double grey[kSamples * kSamples];
  Rgb mean;
};

// Expects a kProbe x kProbe surface with 32-bit pixels, since the cell and sample offsets are
// computed from the constants and not from the surface's size.
std::vector<CellLook> LookAtCells(cairo_surface_t* s) {
  // Cairo may hold back drawing, so it has to be flushed before the pixels are read directly.
  cairo_surface_flush(s);
  const unsigned char* d = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  constexpr int kCellPx = kProbe / kCut, kSamplePx = kCellPx / kSamples;
  std::vector<CellLook> cells(kCut * kCut);
  for (int cy = 0; cy < kCut; ++cy)
    for (int cx = 0; cx < kCut; ++cx) {
      CellLook& c = cells[cy * kCut + cx];
      double r = 0, g = 0, b = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          double sum = 0;
          for (int y = 0; y < kSamplePx; ++y)
            for (int x = 0; x < kSamplePx; ++x) {
              const int px = cx * kCellPx + sx * kSamplePx + x, py = cy * kCellPx + sy * kSamplePx + y;
              // Cairo stores a pixel as a native-endian 32-bit word with red in bits 16 to 23;
              // rows are stride bytes apart, which need not equal width times 4.
              const uint32_t p = *reinterpret_cast<const uint32_t*>(d + py * stride + px * 4);
              const double pr = (p >> 16) & 0xff, pg = (p >> 8) & 0xff, pb = p & 0xff;
              sum += 0.299 * pr + 0.587 * pg + 0.114 * pb;
              r += pr, g += pg, b += pb;
            }
          c.grey[sy * kSamples + sx] = sum / (kSamplePx * kSamplePx);
        }
      // 24 x 24 pixels times 255, so the division gives both the average and the 0 to 1 scale.
      const double n = 255.0 * kCellPx * kCellPx;
      c.mean = {r / n, g / n, b / n};
    }
  return cells;
}

// Mean absolute difference of the greys, sample by sample. Two flat cells of grey 100 and 108 are
// 8 apart, under kMargin, and count as too close. Colour plays no part: a red and a blue of equal
// brightness give 0.
double Distance(const CellLook& a, const CellLook& b) {
  double d = 0;
  for (int i = 0; i < kSamples * kSamples; ++i) d += std::abs(a.grey[i] - b.grey[i]);
  return d / (kSamples * kSamples);
}

// The fewest cells that touch every too-close pair, found greedily (most pairs first).
std::vector<int> CellsToDress(const std::vector<CellLook>& cells) {
  // Takes each unordered pair once, 4950 comparisons in all.
  std::vector<std::pair<int, int>> pairs;
  for (int a = 0; a < kCut * kCut; ++a)
    for (int b = a + 1; b < kCut * kCut; ++b)
      if (Distance(cells[a], cells[b]) < kMargin) pairs.emplace_back(a, b);
  std::vector<int> chosen;
  while (!pairs.empty()) {
    // Counts are rebuilt on each pass because removing a cell's pairs changes its partners'
    // counts. With three identical cells 7, 8 and 9 all counts are 2, the first maximum (7) is
    // taken, then 8 for the pair (8, 9), and 9 stays bare.
    int count[kCut * kCut] = {};
    for (auto [a, b] : pairs) ++count[a], ++count[b];
    const int best = static_cast<int>(std::max_element(count, count + kCut * kCut) - count);
    chosen.push_back(best);
    // The chosen cell occurs in at least one pair, so the list shrinks on each pass and the loop
    // ends. It also means a cell can't be chosen twice in one call.
    std::erase_if(pairs, [best](const std::pair<int, int>& p) { return p.first == best || p.second == best; });
  }
  return chosen;
}

// Same weights as the grey in LookAtCells, but on the 0 to 1 scale.
double Luma(const Rgb& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

// y is the cell's centre in picture units, 50, 150 and so on to 950, so y < 450 means the top four
// rows and y < 500 the top five. Some branches draw from rng and others don't, so changing a
// branch also shifts the later random values of the plan.
int KindFor(Setting setting, const Rgb& c, double y, Rng& rng) {
  const double l = Luma(c);
  switch (setting) {
    case Setting::Night:
      return (l < 0.35 && y < 500) ? kStars : kLantern;
    case Setting::Space:
      return kStars;
    case Setting::Winter:
      if (y < 450) return l < 0.5 ? kStars : kBirds;
      return rng.Chance(0.7) ? kFir : kLantern;
    case Setting::Chart:  // islands are green; the sea, in whatever ink, gets boats and fish
      if (c.g > c.r + 0.06 && c.g > c.b + 0.15) return kFlowers;
      return rng.Chance(0.5) ? kBoat : kFish;
    case Setting::Underwater:
      return (c.r > c.b && l > 0.45) ? kShells : kFish;
    case Setting::Pattern:
      return rng.Chance(0.5) ? kButton : kFlowers;
    case Setting::Indoor:
      return l < 0.25 ? kStars : (rng.Chance(0.5) ? kFrame : kButterfly);
    case Setting::Outdoor:
      break;
  }
  // Blue in the upper part is sky, lower down it is water; green is grass or leaves wherever it is.
  const bool blue = c.b > c.r + 0.08;
  const bool green = c.g > c.r && c.g > c.b * 1.05;
  // A blue-green cell can meet both tests; it is then treated as sky or water.
  if (green && !blue) return rng.Chance(0.7) ? kFlowers : kButterfly;
  if (l < 0.25 && y < 450) return kStars;
  // Upper cells darker than 0.25 have already returned, so the stars here are for blues between
  // 0.25 and 0.3.
  if (blue) return y >= 450 ? kBoat : (l > 0.3 ? kBirds : kStars);
  if (l < 0.25) return kFlowers;
  if (y < 450) return l > 0.3 ? kBirds : kStars;  // a sky of any colour
  // Only cells of the lower six rows that are neither blue nor plain green, and not dark, get this
  // far. Warm light ones, such as sand, get shells or a butterfly.
  if (c.r > c.b + 0.08 && l > 0.5) return rng.Chance(0.5) ? kShells : kButterfly;
  // Dark birds only show against a light ground.
  return (l > 0.6 && rng.Chance(0.5)) ? kBirds : kButterfly;
}

// Strokes the current path and clears it, so callers fill with cairo_fill_preserve first to keep
// the path for this call.
void Outline(cairo_t* cr, double width) {
  SetColor(cr, kInk);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// Each bird is two mirrored curves meeting at (bx, by), the tips a little above that point.
// Scatter of 0.6 s plus a half span of up to 0.65 s takes a bird at most 1.25 s sideways from the
// centre.
void Birds(cairo_t* cr, Rng& rng, double x, double y, double s) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0, n = rng.Int(2, 3); i < n; ++i) {
    const double bx = x + rng.Range(-s, s) * 0.6, by = y + rng.Range(-s, s) * 0.6, w = s * rng.Range(0.45, 0.65);
    cairo_move_to(cr, bx - w, by - w * 0.1);
    cairo_curve_to(cr, bx - w * 0.6, by - w * 0.7, bx - w * 0.2, by - w * 0.5, bx, by);
    cairo_curve_to(cr, bx + w * 0.2, by - w * 0.5, bx + w * 0.6, by - w * 0.7, bx + w, by - w * 0.1);
    Outline(cr, s * 0.12);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void Stars(cairo_t* cr, Rng& rng, double x, double y, double s) {
  // The arrays hold five points, so the upper bound passed to rng.Int must not exceed 5. Positions
  // are kept because the joining line and the stars both need them.
  double px[5], py[5];
  const int n = rng.Int(3, 5);
  for (int i = 0; i < n; ++i) px[i] = x + rng.Range(-s, s), py[i] = y + rng.Range(-s, s) * 0.8;
  // The line goes down first so that the stars cover its corners.
  cairo_move_to(cr, px[0], py[0]);
  for (int i = 1; i < n; ++i) cairo_line_to(cr, px[i], py[i]);
  SetColor(cr, {0.75, 0.82, 1.0}, 0.55);
  cairo_set_line_width(cr, s * 0.05);
  cairo_stroke(cr);
  for (int i = 0; i < n; ++i) {
    const double r = s * rng.Range(0.16, 0.28);
    Glow(cr, px[i], py[i], r * 2.4, {1.0, 0.92, 0.7}, 0.5);
    Star(cr, px[i], py[i], r, r * 0.42, rng.Chance(0.5) ? 4 : 5, rng.Range(0, 1));
    SetColor(cr, {1.0, 0.97, 0.82});
    cairo_fill(cr);
  }
}

void Flower(cairo_t* cr, double x, double y, double r, const Rgb& petal) {
  // Five petals at 72 degree steps form one path, filled together and then outlined; the yellow
  // centre is painted last to hide the petal lines that cross in the middle.
  for (int k = 0; k < 5; ++k) {
    const double a = k * 2 * kPi / 5;
    Ellipse(cr, x + std::cos(a) * r * 0.55, y + std::sin(a) * r * 0.55, r * 0.5, r * 0.32, a);
  }
  SetColor(cr, petal);
  cairo_fill_preserve(cr);
  Outline(cr, r * 0.1);
  Circle(cr, x, y, r * 0.3);
  SetColor(cr, {0.98, 0.75, 0.2});
  cairo_fill_preserve(cr);
  Outline(cr, r * 0.08);
}

void Flowers(cairo_t* cr, Rng& rng, double x, double y, double s) {
  // One hue for the whole clump, varied by 0.08 either way, with some flowers near white. The sum
  // can fall just below 0 or above 1, so Hsv has to cope with hues outside that range.
  const double hue = rng.Unit();
  for (int i = 0, n = rng.Int(2, 3); i < n; ++i)
    Flower(cr, x + rng.Range(-s, s) * 0.6, y + rng.Range(-s, s) * 0.6, s * rng.Range(0.5, 0.7),
           rng.Chance(0.4) ? Rgb{0.99, 0.98, 0.95} : Hsv(hue + rng.Range(-0.08, 0.08), 0.45, 1.0));
}

void Boat(cairo_t* cr, Rng& rng, double x, double y, double s) {
  const bool left = rng.Chance(0.5);
  // Only the sail is mirrored; the hull is symmetrical. The mast edge stays at x and d moves the
  // sail's free corner to one side.
  const double d = left ? -1 : 1;
  cairo_move_to(cr, x - s * 0.8, y);
  cairo_line_to(cr, x + s * 0.8, y);
  cairo_line_to(cr, x + s * 0.55, y + s * 0.35);
  cairo_line_to(cr, x - s * 0.55, y + s * 0.35);
  cairo_close_path(cr);
  SetColor(cr, Hsv(rng.Range(0.95, 1.08), 0.7, 0.75));
  cairo_fill_preserve(cr);
  Outline(cr, s * 0.07);
  cairo_move_to(cr, x, y - s * 1.1);
  cairo_line_to(cr, x, y - s * 0.05);
  cairo_line_to(cr, x + d * s * 0.7, y - s * 0.1);
  cairo_close_path(cr);
  SetColor(cr, {0.99, 0.97, 0.92});
  cairo_fill_preserve(cr);
  Outline(cr, s * 0.07);
  // A pale ripple below the hull, which ends at y + 0.35 s.
  cairo_move_to(cr, x - s * 0.9, y + s * 0.5);
  cairo_line_to(cr, x + s * 0.9, y + s * 0.5);
  SetColor(cr, {1, 1, 1}, 0.6);
  cairo_set_line_width(cr, s * 0.06);
  cairo_stroke(cr);
}

void Fish(cairo_t* cr, Rng& rng, double x, double y, double s) {
  // Direction the fish faces: the tail lies at -d, the eye and bubbles at +d, so one sign turns
  // the whole figure.
  const double d = rng.Chance(0.5) ? -1 : 1;
  const Rgb body = Hsv(rng.Range(0.0, 0.16), 0.8, 1.0);
  cairo_move_to(cr, x - d * s * 0.5, y);
  cairo_line_to(cr, x - d * s * 0.95, y - s * 0.35);
  cairo_line_to(cr, x - d * s * 0.95, y + s * 0.35);
  cairo_close_path(cr);
  Ellipse(cr, x, y, s * 0.6, s * 0.34);
  SetColor(cr, body);
  cairo_fill_preserve(cr);
  Outline(cr, s * 0.07);
  cairo_move_to(cr, x - d * s * 0.1, y - s * 0.3);
  cairo_line_to(cr, x - d * s * 0.1, y + s * 0.3);
  SetColor(cr, {1, 1, 1}, 0.85);
  cairo_set_line_width(cr, s * 0.1);
  cairo_stroke(cr);
  Circle(cr, x + d * s * 0.32, y - s * 0.06, s * 0.08);
  SetColor(cr, kInk);
  cairo_fill(cr);
  // Bubbles grow as they rise: radius 0.06, 0.09, 0.12 s at heights 0.3, 0.58, 0.86 s.
  for (int i = 0; i < 3; ++i) {
    Circle(cr, x + d * s * (0.8 + i * 0.1), y - s * (0.3 + i * 0.28), s * (0.06 + i * 0.03));
    SetColor(cr, {0.9, 0.97, 1.0}, 0.8);
    cairo_set_line_width(cr, s * 0.04);
    cairo_stroke(cr);
  }
}

void Shells(cairo_t* cr, Rng& rng, double x, double y, double s) {
  const double sx = x + rng.Range(-s, s) * 0.4, sy = y + rng.Range(-s, s) * 0.3;
  Star(cr, sx, sy, s * 0.5, s * 0.22, 5, rng.Range(0, 1));
  SetColor(cr, Hsv(rng.Range(0.0, 0.06), 0.75, 0.95));
  cairo_fill_preserve(cr);
  Outline(cr, s * 0.06);
  // The half-round shell goes to the opposite side of the starfish, which keeps the pair near the
  // centre: a starfish at x - 0.4 s puts the shell at x + 0.5 s.
  const double hx = sx + s * (sx < x ? 0.9 : -0.9), hy = sy + s * 0.25, r = s * 0.38;
  cairo_move_to(cr, hx - r, hy);
  // Y points down, so the arc from pi to 2 pi is the upper half. It starts at the point just moved
  // to, and closing the path draws the flat base.
  cairo_arc(cr, hx, hy, r, kPi, 2 * kPi);
  cairo_close_path(cr);
  SetColor(cr, {0.98, 0.86, 0.8});
  cairo_fill_preserve(cr);
  Outline(cr, s * 0.06);
  // Ribs at 36 degree steps; k = 0 and k = 5 are left out because they would lie on the base.
  for (int k = 1; k < 5; ++k) {
    const double a = kPi + k * kPi / 5;
    cairo_move_to(cr, hx, hy);
    cairo_line_to(cr, hx + std::cos(a) * r, hy + std::sin(a) * r);
  }
  Outline(cr, s * 0.04);
}

void Button(cairo_t* cr, Rng& rng, double x, double y, double s) {
  const double r = s * rng.Range(0.6, 0.8);
  Circle(cr, x, y, r);
  SetColor(cr, Hsv(rng.Unit(), 0.55, 0.95));
  cairo_fill_preserve(cr);
  Outline(cr, r * 0.12);
  Circle(cr, x, y, r * 0.72);
  SetColor(cr, kInk, 0.5);
  cairo_set_line_width(cr, r * 0.06);
  cairo_stroke(cr);
  // k % 2 picks left or right and k / 2 top or bottom, giving the four holes of the button in one
  // path.
  for (int k = 0; k < 4; ++k) Circle(cr, x + (k % 2 ? 1 : -1) * r * 0.22, y + (k / 2 ? 1 : -1) * r * 0.22, r * 0.1);
  SetColor(cr, kInk);
  cairo_fill(cr);
}

void Butterfly(cairo_t* cr, Rng& rng, double x, double y, double s) {
  const Rgb wing = Hsv(rng.Unit(), 0.6, 1.0);
  const double tilt = rng.Range(-0.4, 0.4);
  // The drawing is done around the origin, then tilted and enlarged. The scale applies to line
  // widths too, so an outline of 0.07 s comes out near 0.1 s.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, tilt);
  cairo_scale(cr, 1.4, 1.4);
  for (int side = -1; side <= 1; side += 2) {
    Ellipse(cr, side * s * 0.32, -s * 0.2, s * 0.34, s * 0.26, side * 0.5);
    Ellipse(cr, side * s * 0.26, s * 0.22, s * 0.22, s * 0.18, -side * 0.5);
  }
  SetColor(cr, wing);
  cairo_fill_preserve(cr);
  Outline(cr, s * 0.07);
  for (int side = -1; side <= 1; side += 2) Circle(cr, side * s * 0.34, -s * 0.22, s * 0.09);
  SetColor(cr, {1, 1, 1});
  cairo_fill(cr);
  // The body comes last, over the inner edges of both wings.
  Ellipse(cr, 0, 0, s * 0.07, s * 0.38);
  SetColor(cr, kInk);
  cairo_fill(cr);
  cairo_restore(cr);
}

void Lantern(cairo_t* cr, Rng& rng, double x, double y, double s) {
  const Rgb c = Hsv(rng.Range(-0.03, 0.1), 0.8, 1.0);
  Glow(cr, x, y, s * 1.4, c, 0.45);
  cairo_move_to(cr, x, y - s * 1.2);
  cairo_line_to(cr, x, y - s * 0.55);
  Outline(cr, s * 0.05);
  Ellipse(cr, x, y, s * 0.55, s * 0.48);
  SetColor(cr, c);
  cairo_fill_preserve(cr);
  Outline(cr, s * 0.07);
  // Ellipses of equal height with 0.35, 0.65 and 0.95 of the body's width look like ribs on a
  // round paper shade.
  for (int k = -1; k <= 1; ++k) Ellipse(cr, x, y, s * 0.55 * (0.35 + 0.3 * (k + 1)), s * 0.48);
  SetColor(cr, kInk, 0.5);
  cairo_set_line_width(cr, s * 0.04);
  cairo_stroke(cr);
  // The caps cover the ends of the body, and the upper one also hides where the string meets it.
  cairo_rectangle(cr, x - s * 0.2, y - s * 0.58, s * 0.4, s * 0.12);
  cairo_rectangle(cr, x - s * 0.2, y + s * 0.46, s * 0.4, s * 0.12);
  SetColor(cr, kInk);
  cairo_fill(cr);
}

void Frame(cairo_t* cr, Rng& rng, double x, double y, double s) {
  // Here s scales the full width and height, so the frame reaches only 0.5 to 0.65 s sideways from
  // its centre.
  const double w = s * rng.Range(1.0, 1.3), h = s * rng.Range(0.8, 1.1);
  cairo_rectangle(cr, x - w / 2, y - h / 2, w, h);
  SetColor(cr, Hsv(rng.Range(0.06, 0.12), 0.6, 0.6));
  cairo_fill(cr);
  cairo_rectangle(cr, x - w / 2 + s * 0.12, y - h / 2 + s * 0.12, w - s * 0.24, h - s * 0.24);
  SetColor(cr, Hsv(rng.Range(0.5, 0.62), 0.35, 0.95));
  cairo_fill(cr);
  // The hills start and end in the bottom corners of the inner panel, inset by the same 0.12 s as
  // the frame's border.
  cairo_move_to(cr, x - w / 2 + s * 0.12, y + h / 2 - s * 0.12);
  cairo_line_to(cr, x - w * 0.1, y - h * 0.1);
  cairo_line_to(cr, x + w * 0.1, y + h * 0.05);
  cairo_line_to(cr, x + w * 0.25, y - h * 0.15);
  cairo_line_to(cr, x + w / 2 - s * 0.12, y + h / 2 - s * 0.12);
  cairo_close_path(cr);
  SetColor(cr, Hsv(rng.Range(0.25, 0.4), 0.6, 0.6));
  cairo_fill(cr);
  Circle(cr, x + w * 0.2, y - h * 0.22, s * 0.1);
  SetColor(cr, {1.0, 0.85, 0.3});
  cairo_fill(cr);
  cairo_rectangle(cr, x - w / 2, y - h / 2, w, h);
  Outline(cr, s * 0.07);
}

// A little fir tree dusted with snow, a star on top.
void Fir(cairo_t* cr, Rng& rng, double x, double y, double s) {
  // base lies half the height below y, which centres the tree on its ornament point.
  const double h = s * rng.Range(1.5, 1.9), base = y + h * 0.5;
  cairo_rectangle(cr, x - s * 0.08, base - s * 0.2, s * 0.16, s * 0.22);
  FillOutlined(cr, {0.45, 0.3, 0.2}, s * 0.05);
  for (int i = 0; i < 3; ++i) {
    // Tiers start 0.24 h apart but are 0.36 h high, so each lower one overlaps the one above;
    // widths grow from 0.3 to 0.62 s.
    const double top = base - h + i * h * 0.24, wid = s * (0.3 + i * 0.16);
    Tier(cr, x, top, wid, h * 0.36);
    FillOutlined(cr, Hsv(0.38 + rng.Range(-0.03, 0.03), 0.6, 0.45 + i * 0.05), s * 0.06);
    cairo_move_to(cr, x - wid * 0.8, top + h * 0.34);
    cairo_line_to(cr, x + wid * 0.8, top + h * 0.34);
    SetColor(cr, {0.98, 0.99, 1.0});
    cairo_set_line_width(cr, s * 0.08);
    cairo_stroke(cr);
  }
  Star(cr, x, base - h, s * 0.18, s * 0.08, 5);
  FillOutlined(cr, {1.0, 0.85, 0.25}, s * 0.04);
}

}  // namespace

std::vector<Ornament> PlanOrnaments(const ProbePainter& paint, const ProbeFinisher& finish, Setting setting,
                                    uint64_t seed) {
  std::vector<Ornament> out;
  // How many ornaments each cell has had so far, kept across rounds.
  int dressed[kCut * kCut] = {};
  Rng rng(seed);
  // The content is painted once; each round lays the ornaments so far over a copy of it and finishes that.
  cairo_surface_t* base = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kProbe, kProbe);
  // The base stays without ornaments or finish, so neither builds up from round to round.
  paint(base, kProbe);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kProbe, kProbe);
  for (int round = 0; round < kRounds; ++round) {
    cairo_t* cr = cairo_create(s);
    cairo_set_source_surface(cr, base, 0, 0);
    // SOURCE replaces what the last round left in s; OVER is then needed again for translucent
    // ornaments to blend.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Ornament positions are in 1000-unit picture coordinates, so one unit is 0.24 probe pixels.
    cairo_scale(cr, kProbe / 1000.0, kProbe / 1000.0);
    // Allows curves to be off by up to 0.75 pixel, coarser than cairo's default of 0.1, for fewer
    // segments on a small painting.
    cairo_set_tolerance(cr, 0.75);
    PaintOrnaments(cr, out);
    // The context is released before the finisher works on the same surface.
    cairo_destroy(cr);
    finish(s);
    const std::vector<CellLook> cells = LookAtCells(s);
    const std::vector<int> dress = CellsToDress(cells);
    if (dress.empty()) break;
    for (int cell : dress) {
      Ornament o;
      // Cell 37 is column 7, row 3, so its corner is (700, 300) and its ornament falls between 732
      // and 768 across.
      const double cx = (cell % kCut) * 100.0, cy = (cell / kCut) * 100.0;
      // The mean comes from the finished painting of this round, so earlier ornaments in the cell
      // influence the kind.
      o.kind = KindFor(setting, cells[cell].mean, cy + 50, rng);
      o.x = cx + rng.Range(32, 68);
      o.y = cy + rng.Range(32, 68);
      // A cell that needs a second ornament gets a larger one.
      o.size = rng.Range(24, 32) * (1.0 + 0.25 * dressed[cell]++);
      // Stored so that PaintOrnaments can repeat the same random details at any size.
      o.seed = rng.Next();
      out.push_back(o);
    }
  }
  cairo_surface_destroy(s);
  cairo_surface_destroy(base);
  return out;
}

// Expects cr to be scaled to the 1000-unit picture square. Each ornament starts its own generator,
// so adding one to the list doesn't alter how the others look.
void PaintOrnaments(cairo_t* cr, const std::vector<Ornament>& ornaments) {
  using Painter = void (*)(cairo_t*, Rng&, double, double, double);
  // Indexed by Kind, so a new kind needs its painter at the same position; a shorter list would
  // leave null pointers at the end.
  static constexpr Painter kPainters[kKindCount] = {Birds,  Stars,  Flowers,   Boat,    Fish, Shells,
                                                    Button, Butterfly, Lantern, Frame, Fir};
  for (const Ornament& o : ornaments) {
    Rng rng(o.seed);
    cairo_save(cr);
    // The clamp keeps a kind outside the enum from indexing past the table.
    kPainters[std::clamp(o.kind, 0, kKindCount - 1)](cr, rng, o.x, o.y, o.size);
    cairo_restore(cr);
  }
}

}  // namespace art
