// Hot-air balloons: striped balloons with baskets drifting over a patchwork of fields, hedges and a village.
#include <cmath>

#include "art/PaintKit.h"
#include "art/themes/Themes.h"

namespace art::themes {

namespace {

// Paints a countryside scene 1000 units wide from back to front, so that each layer covers the
// ones behind it. PaintBalloons lays down sky, sun, clouds, rows of fields, an optional river and
// a village, then calls Balloon once per balloon and ends with birds. The horizon height, drawn
// early, places most of what follows. Both functions pull from one shared Rng, so adding, removing
// or reordering a draw changes the values that everything after it receives.
void Balloon(cairo_t* cr, Rng& rng, double x, double y, double r) {
  const double hue = rng.Unit();
  const int gores = rng.Int(3, 5) * 2;
  const double ink = std::max(1.2, r * 0.03);
  // Ropes and basket.
  cairo_move_to(cr, x - r * 0.45, y + r * 0.85);
  cairo_line_to(cr, x - r * 0.2, y + r * 1.35);
  cairo_move_to(cr, x + r * 0.45, y + r * 0.85);
  cairo_line_to(cr, x + r * 0.2, y + r * 1.35);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, ink);
  cairo_stroke(cr);
  RoundedRect(cr, x - r * 0.22, y + r * 1.33, r * 0.44, r * 0.3, r * 0.05);
  FillOutlined(cr, {0.65, 0.45, 0.25}, ink);
  // The envelope: an egg shape split into vertical gores.
  auto envelope = [&] {
    cairo_move_to(cr, x, y - r);
    cairo_curve_to(cr, x + r * 1.3, y - r, x + r * 0.9, y + r * 0.5, x + r * 0.35, y + r * 0.9);
    cairo_line_to(cr, x - r * 0.35, y + r * 0.9);
    cairo_curve_to(cr, x - r * 0.9, y + r * 0.5, x - r * 1.3, y - r, x, y - r);
    cairo_close_path(cr);
  };
  // The clip confines stripes, band and highlight to the envelope. cairo_clip consumes the path,
  // so envelope() has to run again for the outline, and that stroke comes after the restore
  // because the clip would cut off the outer half of the line.
  cairo_save(cr);
  envelope();
  cairo_clip(cr);
  for (int g = 0; g < gores; ++g) {
    // Edges run from -1.1r to 1.1r, and b of one gore equals a of the next, so neighbours share an
    // edge. With 8 gores the first spans -1.1r to -0.825r.
    const double a = -r * 1.1 + 2.2 * r * g / gores, b = -r * 1.1 + 2.2 * r * (g + 1) / gores;
    cairo_move_to(cr, x, y - r * 1.2);
    cairo_line_to(cr, x + a * 1.2, y);
    cairo_line_to(cr, x + a * 0.4, y + r);
    cairo_line_to(cr, x + b * 0.4, y + r);
    cairo_line_to(cr, x + b * 1.2, y);
    cairo_close_path(cr);
    // Odd gores take the main hue while even ones alternate between an accent and cream: g from 0
    // to 4 gives accent, hue, cream, hue, accent.
    SetColor(cr, g % 2 ? Hsv(hue, 0.7, 0.95) : (g % 4 ? Rgb{0.99, 0.96, 0.88} : Hsv(hue + 0.15, 0.75, 0.95)));
    cairo_fill(cr);
  }
  cairo_rectangle(cr, x - r * 1.5, y + r * 0.05, r * 3, r * 0.18);  // a band round the middle
  SetColor(cr, Hsv(hue + 0.5, 0.6, 0.85));
  cairo_fill(cr);
  Ellipse(cr, x - r * 0.4, y - r * 0.45, r * 0.2, r * 0.35, 0.3);
  SetColor(cr, {1, 1, 1}, 0.35);
  cairo_fill(cr);
  cairo_restore(cr);
  envelope();
  SetColor(cr, kInk);
  cairo_set_line_width(cr, ink * 1.3);
  cairo_stroke(cr);
}

}  // namespace

// The parity of variant selects evening, variant / 2 the river and variant % 3 the number of
// balloons, so the combinations repeat after 12 variants.
void PaintBalloons(cairo_t* cr, Rng& rng, int variant) {
  const bool evening = variant % 2 == 1;
  const Rgb top = evening ? Rgb{0.5, 0.4, 0.7} : Jitter(rng, {0.35, 0.62, 0.95}, 0.05);
  const Rgb low = evening ? Rgb{1.0, 0.75, 0.5} : Rgb{0.88, 0.94, 1.0};
  const double horizon = rng.Range(480, 600);
  FillVertical(cr, 0, 0, 1000, horizon + 20, {top, low});
  // The evening sun has a fixed height: its centre is 60 above the horizon and its radius 45,
  // which leaves 15 clear below the disc.
  const double sx = rng.Range(100, 900), sy = evening ? horizon - 60 : rng.Range(90, 200);
  Glow(cr, sx, sy, 240, {1.0, 0.85, 0.55}, 0.55);
  Circle(cr, sx, sy, 45);
  SetColor(cr, {1.0, 0.94, 0.75});
  cairo_fill(cr);
  for (int i = 0; i < 7; ++i)
    Cloud(cr, rng, i * 160 + rng.Range(0, 60), rng.Range(40, horizon - 80), rng.Range(110, 200), Mix({1, 1, 1}, low, 0.3),
          0.8);
  // Patchwork fields seen from above, in rows that shrink towards the horizon.
  const double hue = rng.Range(0.18, 0.3);
  double y = horizon;
  for (int row = 0; y < 1000; ++row) {
    // Row heights grow as 22, 36, 50 and so on, which gives the perspective. Seven or eight rows
    // reach y 1000, depending on the horizon.
    const double h = 22 + row * 14;
    double x = rng.Range(-80, 0);
    while (x < 1000) {
      const double w = rng.Range(80, 200) * (1 + row * 0.2);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + w, y);
      // The bottom edge shifts right by row * 4, nothing in row 0 and 20 in row 5. Fields in a row
      // share the shift, so their sides still meet.
      cairo_line_to(cr, x + w + row * 4, y + h);
      cairo_line_to(cr, x + row * 4, y + h);
      cairo_close_path(cr);
      const Rgb c = rng.Chance(0.2) ? Hsv(0.12, 0.55, 0.9) : Hsv(hue + rng.Range(-0.08, 0.08), rng.Range(0.35, 0.6), rng.Range(0.55, 0.85));
      FillOutlined(cr, c, 1.5 + row * 0.3);
      if (rng.Chance(0.5)) {  // furrows
        for (double k = 6; k < w; k += 8 + row * 2) {
          cairo_move_to(cr, x + k, y + 2);
          // The same shift as the field's sides keeps the furrows parallel to them.
          cairo_line_to(cr, x + k + row * 4, y + h - 2);
        }
        SetColor(cr, Darker(c, 0.2), 0.6);
        cairo_set_line_width(cr, 1 + row * 0.3);
        cairo_stroke(cr);
      }
      if (rng.Chance(0.25)) Tree(cr, rng, x + w * 0.5, y + h * 0.7, 20 + row * 12, {0.25, 0.5, 0.25}, false);
      x += w;
    }
    y += h;
  }
  // A river winding through the fields towards the viewer, with a bridge.
  if ((variant / 2) % 2 == 1) {
    const double x0 = rng.Range(300, 700);
    auto edge = [&](double y, double side) {
      // t is 0 at the horizon and 1 at y 1000. It scales both the bends and the width, so the
      // river starts straight at x0 with a half-width of 8 and reaches 98 at the front.
      const double t = (y - horizon) / (1000 - horizon);
      return x0 + std::sin(t * 4 + x0) * 160 * t + side * (8 + 90 * t);
    };
    cairo_move_to(cr, edge(horizon, -1), horizon);
    for (double y = horizon; y <= 1010; y += 10) cairo_line_to(cr, edge(y, -1), y);
    // The path runs down the left bank and back up the right one. Both loops go past y 1000, which
    // puts the closing edge below the picture.
    for (double y = 1010; y >= horizon; y -= 10) cairo_line_to(cr, edge(y, 1), y);
    cairo_close_path(cr);
    FillOutlined(cr, evening ? Rgb{0.6, 0.55, 0.75} : Rgb{0.45, 0.68, 0.9}, 2);
    for (int i = 0; i < 40; ++i) {
      const double y = rng.Range(horizon + 20, 1000), t = (y - horizon) / (1000 - horizon);
      // The range leans left because each ripple is drawn rightwards: at t = 1 a side of 0.5 is 49
      // from the middle, and the 40 long stroke ends at 89, inside the half-width of 98.
      const double x = edge(y, rng.Range(-0.7, 0.5));
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + 10 + 30 * t, y);
    }
    SetColor(cr, {1, 1, 1}, 0.6);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    const double by = horizon + (1000 - horizon) * rng.Range(0.45, 0.65);
    // Sides of 1.6 put the bridge ends beyond the banks, which lie at -1 and 1.
    const double bl = edge(by, -1.6), br = edge(by, 1.6);
    cairo_move_to(cr, bl, by + 14);
    cairo_curve_to(cr, bl + (br - bl) * 0.3, by - 18, bl + (br - bl) * 0.7, by - 18, br, by + 14);
    cairo_line_to(cr, br, by + 26);
    cairo_curve_to(cr, bl + (br - bl) * 0.7, by - 4, bl + (br - bl) * 0.3, by - 4, bl, by + 26);
    cairo_close_path(cr);
    FillOutlined(cr, {0.78, 0.68, 0.58}, 2);
  }
  // A little village on the horizon.
  for (int i = 0, n = rng.Int(4, 7); i < n; ++i)
    House(cr, rng, rng.Range(0, 950), horizon + rng.Range(10, 30), rng.Range(26, 40), rng.Range(22, 30),
          Hsv(rng.Range(0.05, 0.15), 0.3, 0.95), Hsv(0.02, 0.65, 0.7), false);
  // Balloons at several heights, bigger when nearer.
  const int count = 4 + variant % 3;
  for (int i = 0; i < count; ++i) {
    // Each balloon gets its own slot across the width: with four, the centres are 125, 375, 625
    // and 875 before the shift of up to 50.
    const double t = (i + 0.5) / count;
    const double x = t * 1000 + rng.Range(-50, 50), by = rng.Range(120, horizon + 120);
    // A lower balloon counts as nearer: before the random factor, by = 120 gives a radius of about
    // 51 and by = 700 gives 103.
    Balloon(cr, rng, x, by, 40 + (by / 1000.0) * 90 * rng.Range(0.8, 1.2));
  }
  for (int i = 0; i < 6; ++i) Bird(cr, rng.Range(40, 960), rng.Range(50, horizon - 50), rng.Range(8, 13), kInk);
}

}  // namespace art::themes
