// Winter villages at dusk: snowy roofs and lit windows, a snowman, skaters on a frozen pond and falling snow.
#include <cmath>

#include "art/PaintKit.h"
#include "art/themes/Themes.h"

namespace art::themes {

namespace {

// Paints a scene of 1000 by 1000 units from back to front, because each shape covers what was
// painted before it: sky and moon, hills with trees, the village, the foreground, then lamps and
// falling snow. The variant number picks the sky and the foreground, while one random generator
// supplies positions, sizes and colours, so a draw added, removed or moved changes what is painted
// after it. Shapes only build a path; the fill or stroke that follows paints and clears it before
// the next shape begins.
void Snowman(cairo_t* cr, Rng& rng, double x, double ground, double s) {
  Circle(cr, x, ground - s * 0.5, s * 0.5);
  FillOutlined(cr, {0.97, 0.98, 1.0}, s * 0.04);
  Circle(cr, x, ground - s * 1.25, s * 0.34);
  FillOutlined(cr, {0.97, 0.98, 1.0}, s * 0.04);
  // Heights are fractions of s above the ground, and y grows downwards. For s = 120 the body
  // reaches 120 units up, the head is centred at 150 and the hat ends at 228. Brim and crown
  // overlap slightly, so no gap shows between them.
  cairo_rectangle(cr, x - s * 0.3, ground - s * 1.55, s * 0.6, s * 0.08);
  cairo_rectangle(cr, x - s * 0.2, ground - s * 1.9, s * 0.4, s * 0.36);
  SetColor(cr, kInk);
  cairo_fill(cr);
  cairo_rectangle(cr, x - s * 0.36, ground - s * 1.0, s * 0.72, s * 0.1);
  FillOutlined(cr, Hsv(rng.Unit(), 0.7, 0.85), s * 0.03);
  for (int e = -1; e <= 1; e += 2) Circle(cr, x + e * s * 0.12, ground - s * 1.32, s * 0.04);
  for (int b = 0; b < 3; ++b) Circle(cr, x, ground - s * (0.8 - b * 0.2), s * 0.045);
  SetColor(cr, kInk);
  cairo_fill(cr);
  cairo_move_to(cr, x, ground - s * 1.25);
  cairo_line_to(cr, x + s * 0.3, ground - s * 1.2);
  cairo_line_to(cr, x, ground - s * 1.18);
  cairo_close_path(cr);
  SetColor(cr, {1.0, 0.55, 0.15});
  cairo_fill(cr);
  cairo_move_to(cr, x - s * 0.4, ground - s * 0.9);
  cairo_line_to(cr, x - s * 0.85, ground - s * 1.2);
  cairo_move_to(cr, x + s * 0.4, ground - s * 0.9);
  cairo_line_to(cr, x + s * 0.85, ground - s * 1.25);
  SetColor(cr, {0.4, 0.26, 0.15});
  cairo_set_line_width(cr, s * 0.05);
  cairo_stroke(cr);
}

}  // namespace

// The scenes repeat after four variants: 0 is night with the pond, 1 is day with the pond, 2 is
// night with the snowman and 3 is day with the snowman.
void PaintWinter(cairo_t* cr, Rng& rng, int variant) {
  const bool night = variant % 2 == 0;
  const Rgb top = night ? Rgb{0.07, 0.09, 0.28} : Rgb{0.55, 0.65, 0.85};
  const Rgb low = night ? Rgb{0.55, 0.45, 0.7} : Rgb{0.95, 0.85, 0.85};
  FillVertical(cr, 0, 0, 1000, 600, {top, low});
  if (night) {
    StarField(cr, rng, 0, 350, 150);
    Constellation(cr, rng, rng.Range(150, 850), 130, 100, 5);
  }
  const double mx = rng.Range(100, 900), my = rng.Range(80, 180);
  Glow(cr, mx, my, 180, {1.0, 0.95, 0.85}, 0.35);
  Circle(cr, mx, my, 38);
  SetColor(cr, {0.99, 0.97, 0.9});
  cairo_fill(cr);
  // Snowy hills with pines.
  for (int layer = 0; layer < 2; ++layer) {
    const Wave w = MakeWave(rng, 420 + layer * 110, 45, 0.5);
    SetColor(cr, Mix(low, {0.92, 0.94, 1.0}, 0.5 + layer * 0.3));
    FillWave(cr, w, 1010);
    for (int i = 0, n = 10 + layer * 6; i < n; ++i) {
      const double x = rng.Range(0, 1000);
      Tree(cr, rng, x, w.At(x) + 4, rng.Range(50, 90) * (1 + layer * 0.4), Mix({0.2, 0.4, 0.35}, low, 0.3 - layer * 0.2), true);
    }
  }
  // The village: houses with snow on their roofs and lit windows.
  const double ground = rng.Range(700, 760);
  const Wave street = MakeWave(rng, ground, 15, 0.4);
  SetColor(cr, {0.93, 0.95, 1.0});
  FillWave(cr, street, 1010);
  const double hue = rng.Unit();
  // The row starts at or beyond the left edge so that no bare strip is left there. Steps of 130 to
  // 190 against widths of 100 to 140 let neighbours overlap by up to 10 units or stand up to 90
  // apart.
  for (double x = rng.Range(-40, 0); x < 1000; x += rng.Range(130, 190)) {
    const double w = rng.Range(100, 140), h = rng.Range(80, 120), g = street.At(x + w / 2) + 6;
    House(cr, rng, x, g, w, h, Hsv(hue + rng.Range(-0.2, 0.2), 0.4, 0.75), Hsv(0.02, 0.5, 0.5), true);
    // Snow along the roof.
    cairo_move_to(cr, x - w * 0.1, g - h + 4);
    // The band is thicker at the ridge than at the eaves. With g = 730 and h = 100 the ridge runs
    // from 569 to 585, the eaves only from 634 to 640.
    cairo_line_to(cr, x + w * 0.5, g - h - h * 0.55 - 6);
    cairo_line_to(cr, x + w * 1.1, g - h + 4);
    cairo_line_to(cr, x + w * 1.0, g - h + 10);
    cairo_line_to(cr, x + w * 0.5, g - h - h * 0.45);
    cairo_line_to(cr, x, g - h + 10);
    cairo_close_path(cr);
    FillOutlined(cr, {0.98, 0.99, 1.0}, 1.5);
  }
  // A frozen pond with skaters, or a snowman and a sledge.
  const int layout = (variant / 2) % 2;
  if (layout == 0) {
    const double px = rng.Range(300, 700);
    Ellipse(cr, px, 900, 300, 70);
    FillOutlined(cr, {0.7, 0.82, 0.95}, 2.5);
    for (int i = 0; i < 12; ++i) {
      // Each scratch ends 60 units to the right of its start, so starts stop at px + 200 to keep
      // the marks between px - 250 and px + 260.
      cairo_move_to(cr, px + rng.Range(-250, 200), 900 + rng.Range(-40, 40));
      cairo_rel_curve_to(cr, 20, -10, 40, 10, 60, 0);
    }
    SetColor(cr, {1, 1, 1}, 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
      const double sx = px + rng.Range(-200, 200), sy = 900 + rng.Range(-30, 20);
      Circle(cr, sx, sy - 66, 10);
      FillOutlined(cr, {0.95, 0.8, 0.65}, 1.5);
      cairo_move_to(cr, sx - 14, sy - 54);
      cairo_line_to(cr, sx + 14, sy - 54);
      cairo_line_to(cr, sx + 10, sy - 20);
      cairo_line_to(cr, sx - 10, sy - 20);
      cairo_close_path(cr);
      FillOutlined(cr, Hsv(rng.Unit(), 0.7, 0.85), 1.5);
      cairo_move_to(cr, sx - 6, sy - 20);
      cairo_line_to(cr, sx - 12, sy);
      cairo_move_to(cr, sx + 6, sy - 20);
      cairo_line_to(cr, sx + 14, sy - 2);
      SetColor(cr, kInk);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      cairo_rectangle(cr, sx - 10, sy - 78, 20, 8);
      SetColor(cr, Hsv(rng.Unit(), 0.7, 0.9));
      cairo_fill(cr);
    }
  } else {
    // The ranges keep the two apart: the snowman's arm reaches at most 450 + 0.85 * 140 = 569,
    // while the sledge's runner starts no further left than 590.
    Snowman(cr, rng, rng.Range(150, 450), 960, rng.Range(110, 140));
    const double lx = rng.Range(600, 800);
    cairo_rectangle(cr, lx, 930, 150, 16);
    FillOutlined(cr, {0.8, 0.2, 0.15}, 2);
    cairo_move_to(cr, lx - 10, 960);
    cairo_line_to(cr, lx + 170, 960);
    cairo_curve_to(cr, lx + 200, 960, lx + 200, 930, lx + 180, 925);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  }
  // Street lamps and falling snow.
  for (double x = rng.Range(60, 160); x < 1000; x += rng.Range(220, 320)) {
    // The foot stands 40 units below the street line, in front of the houses, which sit only 6
    // below it. The lamp's centre is 10 above the post, so its circle of radius 10 rests on the
    // top.
    const double g = street.At(x) + 40;
    cairo_rectangle(cr, x - 3, g - 150, 6, 150);
    SetColor(cr, kInk);
    cairo_fill(cr);
    Glow(cr, x, g - 160, 70, {1.0, 0.85, 0.5}, 0.55);
    Circle(cr, x, g - 160, 10);
    FillOutlined(cr, {1.0, 0.9, 0.6}, 2);
  }
  for (int i = 0; i < 260; ++i) {
    Circle(cr, rng.Range(0, 1000), rng.Range(0, 1000), rng.Range(1.5, 4.5));
    SetColor(cr, {1, 1, 1}, rng.Range(0.5, 0.95));
    cairo_fill(cr);
  }
}

}  // namespace art::themes
