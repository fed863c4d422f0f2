// Campsites at night: constellations and the milky way over pine hills, a glowing tent, a campfire and fireflies.
#include <algorithm>
#include <cmath>

#include "art/PaintKit.h"
#include "art/themes/Themes.h"

namespace art::themes {

namespace {

// Builds a night scene from the far sky to the near grass, each layer painted over the last. Sky,
// stars and moon come first, then three ridges lined with trees by Pine, then the meadow with an
// optional lake, the tent and the fire. Two sky colours picked at the start are mixed again into
// the hills, meadow and lake, which ties the palette together. Wave objects both fill the ground
// shapes and give the height at which trees, tent and fire stand.
void Pine(cairo_t* cr, double x, double ground, double h, const Rgb& c) {
  for (int i = 0; i < 4; ++i) {
    // Tops step down by 0.2h while each tier is given a height of 0.32h, so the tiers overlap.
    // Their width grows from 0.12h to 0.33h.
    const double top = ground - h + i * h * 0.2, wid = h * (0.12 + i * 0.07);
    Tier(cr, x, top, wid, h * 0.32);
  }
  cairo_rectangle(cr, x - h * 0.03, ground - h * 0.1, h * 0.06, h * 0.1);
  SetColor(cr, c);
  // Preserving the path lets the edge stroke below reuse the same outline.
  cairo_fill_preserve(cr);
  // Moonlight catches the edges of the branches.
  SetColor(cr, Lighter(c, 0.3), 0.4);
  cairo_set_line_width(cr, std::max(1.0, h * 0.02));
  cairo_stroke(cr);
}

}  // namespace

// variant must not be negative, because variant % 3 indexes the colour tables. Its parity decides
// on the lake, so there are six combinations.
void PaintCampsite(cairo_t* cr, Rng& rng, int variant) {
  const int sky = variant % 3;  // deep blue, violet, green aurora
  static const Rgb kTop[3] = {{0.02, 0.04, 0.14}, {0.08, 0.03, 0.16}, {0.02, 0.06, 0.12}};
  static const Rgb kLow[3] = {{0.12, 0.2, 0.42}, {0.35, 0.18, 0.42}, {0.08, 0.3, 0.35}};
  const Rgb top = Jitter(rng, kTop[sky], 0.02), low = Jitter(rng, kLow[sky], 0.03);
  FillVertical(cr, 0, 0, 1000, 700, {top, Mix(top, low, 0.5), low});
  // The milky way: a band of soft glows and dense small stars.
  const double a0 = rng.Range(-0.5, 0.5);
  for (int i = 0; i < 26; ++i) {
    // The band is a line through (500, 320) with slope tan(a0), and the small stars below follow
    // the same line. Glows are 44 apart and at least 70 in radius, so they merge.
    const double t = i / 25.0, x = t * 1100 - 50, y = 320 + (x - 500) * std::tan(a0) + rng.Range(-40, 40);
    Glow(cr, x, y, rng.Range(70, 130), Hsv(0.65 + rng.Range(-0.1, 0.15), 0.25, 0.9), 0.13);
  }
  for (int i = 0; i < 500; ++i) {
    const double x = rng.Range(0, 1000), y = 320 + (x - 500) * std::tan(a0) + rng.Signed() * 90;
    Circle(cr, x, y, rng.Range(0.6, 1.8));
    SetColor(cr, {1, 1, 0.95}, rng.Range(0.3, 0.9));
    cairo_fill(cr);
  }
  if (sky == 2) {  // aurora curtains
    for (int k = 0; k < 3; ++k) {
      const Wave w = MakeWave(rng, rng.Range(120, 260), 50, 0.5);
      for (double x = 0; x < 1000; x += 7) {
        const double y = w.At(x);
        cairo_move_to(cr, x, y);
        // Strands are 7 apart and 4 wide, which leaves narrow gaps. One stroke per curtain keeps
        // its opacity even.
        cairo_line_to(cr, x, y + rng.Range(60, 140));
      }
      SetColor(cr, Hsv(0.38 + k * 0.06, 0.6, 0.9), 0.22);
      cairo_set_line_width(cr, 4);
      cairo_stroke(cr);
    }
  }
  StarField(cr, rng, 0, 620, 220);
  // One constellation per 250 wide column keeps the centres at least 120 apart.
  for (int i = 0; i < 4; ++i) Constellation(cr, rng, i * 250 + rng.Range(60, 190), rng.Range(70, 380), 80, rng.Int(4, 6));
  const double mx = rng.Range(100, 900), my = rng.Range(80, 200);
  Glow(cr, mx, my, 160, {0.9, 0.92, 1.0}, 0.3);
  Circle(cr, mx, my, 36);
  SetColor(cr, {0.98, 0.96, 0.86});
  cairo_fill(cr);
  // A disc in the upper sky colour bites out the crescent. It is offset by about 18 with a radius
  // of 32, so it reaches past the moon's rim of 36 and leaves the lit part at the lower left.
  Circle(cr, mx + 16, my - 8, 32);
  SetColor(cr, top);
  cairo_fill(cr);
  // Hills of pines, far to near.
  for (int layer = 0; layer < 3; ++layer) {
    // Nearer ridges sit lower, at 560, 650 and 740, and carry taller, more widely spaced trees.
    const double base = 560 + layer * 90;
    const Wave w = MakeWave(rng, base, 40, 0.5);
    const Rgb c = Mix(low, {0.02, 0.04, 0.06}, 0.45 + layer * 0.2);
    SetColor(cr, c);
    FillWave(cr, w, 1010);
    // Trees start 6 below the ridge line so that no gap shows under the trunks. The next hill is
    // painted over whatever reaches down to it.
    for (double x = rng.Range(-20, 10); x < 1020; x += rng.Range(18, 40) + layer * 10)
      Pine(cr, x, w.At(x) + 6, rng.Range(60, 120) * (1 + layer * 0.5), Lighter(c, rng.Range(0.0, 0.2)));
  }
  // The meadow in front with the camp.
  const Wave meadow = MakeWave(rng, 800, 20, 0.4);
  SetColor(cr, Mix(low, {0.05, 0.12, 0.08}, 0.7));
  FillWave(cr, meadow, 1010);
  const bool lake = variant % 2 == 1;
  if (lake) {  // a still lake with the stars in it
    Ellipse(cr, rng.Range(250, 750), 930, 260, 45);
    SetColor(cr, Mix(low, top, 0.4));
    cairo_fill(cr);
    for (int i = 0; i < 40; ++i) {
      cairo_move_to(cr, rng.Range(0, 1000), rng.Range(900, 960));
      cairo_rel_line_to(cr, rng.Range(10, 30), 0);
    }
    // All streaks share one stroke, so crossings do not become brighter.
    SetColor(cr, {0.9, 0.92, 1.0}, 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  // The base sits 110 below the meadow's edge at tx, which places the tent on the grass and not on
  // the skyline.
  const double tx = rng.Range(150, 450), ty = meadow.At(tx) + 110, tw = 190;
  Glow(cr, tx, ty - 60, 200, {1.0, 0.7, 0.3}, 0.3);
  cairo_move_to(cr, tx - tw / 2, ty);
  cairo_line_to(cr, tx, ty - 150);
  cairo_line_to(cr, tx + tw / 2, ty);
  cairo_close_path(cr);
  FillOutlined(cr, Hsv(rng.Range(0.0, 0.12), 0.7, 0.85), 2.5);
  cairo_move_to(cr, tx - 30, ty);
  cairo_line_to(cr, tx, ty - 120);
  cairo_line_to(cr, tx + 30, ty);
  cairo_close_path(cr);
  FillOutlined(cr, {1.0, 0.85, 0.5}, 2);
  // The campfire: logs, flames and sparks.
  const double fx = tx + rng.Range(220, 380), fy = meadow.At(fx) + 130;
  // The fire is at least 220 right of the tent's centre and the tent's half-width is 95, so the
  // logs, 55 to each side, stay clear of it.
  Glow(cr, fx, fy - 30, 260, {1.0, 0.55, 0.2}, 0.45);
  for (int i = 0; i < 2; ++i) {
    cairo_save(cr);
    cairo_translate(cr, fx, fy);
    cairo_rotate(cr, i ? 0.3 : -0.3);
    RoundedRect(cr, -55, -9, 110, 18, 8);
    FillOutlined(cr, {0.45, 0.28, 0.16}, 2);
    cairo_restore(cr);
  }
  for (int k = 0; k < 3; ++k) {
    // The flames nest from large to small at scales 1, 0.7 and 0.4, with tips 110, 77 and 44 high
    // over a shared base. The bright core has to be painted last.
    const double s = 1.0 - k * 0.3;
    cairo_move_to(cr, fx - 34 * s, fy - 6);
    cairo_curve_to(cr, fx - 40 * s, fy - 60 * s, fx - 5, fy - 70 * s, fx, fy - 110 * s);
    cairo_curve_to(cr, fx + 8, fy - 70 * s, fx + 40 * s, fy - 60 * s, fx + 34 * s, fy - 6);
    cairo_close_path(cr);
    SetColor(cr, k == 0 ? Rgb{0.95, 0.3, 0.1} : (k == 1 ? Rgb{1.0, 0.6, 0.15} : Rgb{1.0, 0.9, 0.5}));
    cairo_fill(cr);
  }
  for (int i = 0; i < 60; ++i) {  // fireflies and sparks
    // The first 14 points are sparks, starting 120 above the fire and so beyond the tallest flame;
    // the other 46 spread over the lower picture.
    const bool spark = i < 14;
    const double x = spark ? fx + rng.Range(-60, 60) : rng.Range(0, 1000);
    const double y = spark ? fy - rng.Range(120, 260) : rng.Range(620, 990);
    Glow(cr, x, y, 12, spark ? Rgb{1.0, 0.6, 0.2} : Rgb{0.8, 1.0, 0.4}, 0.6);
    Circle(cr, x, y, 2.4);
    SetColor(cr, spark ? Rgb{1.0, 0.85, 0.5} : Rgb{0.95, 1.0, 0.7});
    cairo_fill(cr);
  }
  // Grass tufts along the front.
  for (double x = 0; x < 1000; x += rng.Range(10, 24)) {
    const double y = rng.Range(960, 1005);
    cairo_move_to(cr, x - 6, y);
    cairo_line_to(cr, x, y - rng.Range(16, 34));
    cairo_line_to(cr, x + 6, y);
  }
  SetColor(cr, {0.03, 0.08, 0.05});
  // Filling closes each tuft's open path by itself, and one fill serves them all.
  cairo_fill(cr);
}

}  // namespace art::themes
