// Cities at night: stars and a moon over lit windows, glowing signs and their reflections in the water.
#include <cmath>

#include "art/PaintKit.h"
#include "art/themes/Skyline.h"
#include "art/themes/Themes.h"

namespace art::themes {

// Paints a city at night, working down from the sky to the water and then forward to a bridge. The
// moon's position and the skyline's window colour are kept and used again for the reflections, so
// the water agrees with what stands above it. The ground line separates the halves: signs stay
// above it, while reflections and bridge lie below. The parity of variant changes the lower sky
// colour and adds the bridge on even values, and variant % 3 decides between a full moon and a
// crescent.
void PaintCityNight(cairo_t* cr, Rng& rng, int variant) {
  const Rgb skyTop = Jitter(rng, {0.03, 0.04, 0.16}, 0.03);
  const Rgb skyLow = Jitter(rng, variant % 2 ? Rgb{0.35, 0.18, 0.4} : Rgb{0.12, 0.2, 0.42}, 0.05);
  FillVertical(cr, 0, 0, 1000, 800, {skyTop, Mix(skyTop, skyLow, 0.5), skyLow});
  for (int i = 0; i < 260; ++i) {
    Circle(cr, rng.Range(0, 1000), rng.Range(0, 600), rng.Range(0.7, 2.8));
    SetColor(cr, {1, 1, 0.9}, rng.Range(0.25, 1.0));
    cairo_fill(cr);
  }
  for (int i = 0; i < 30; ++i) {  // bright twinkling stars spread over the upper sky
    // One star falls in each cell of a grid of ten columns and three rows, which avoids clumps.
    // For i = 23 that is column 3, row 2: x from 300 to 400 and y from 230 to 330.
    const double x = (i % 10) * 100 + rng.Range(0, 100), y = (i / 10) * 110 + rng.Range(10, 110), r = rng.Range(2.5, 5);
    Glow(cr, x, y, r * 7, {0.85, 0.9, 1.0}, 0.45);
    Star(cr, x, y, r * 3, r * 0.6, 4, 0);
    SetColor(cr, {1, 1, 0.95}, 0.9);
    cairo_fill(cr);
  }
  // Thin night clouds and a milky haze give the dark sky some shape.
  for (int i = 0; i < 6; ++i)
    Cloud(cr, rng, i * 180 + rng.Range(0, 80), rng.Range(40, 420), rng.Range(160, 320), Mix(skyLow, {0.65, 0.65, 0.8}, 0.5), rng.Range(0.35, 0.6));
  for (int i = 0; i < 12; ++i)
    Glow(cr, i * 90 + rng.Range(0, 40), 80 + i * 30 + rng.Range(-40, 40), rng.Range(80, 140), Hsv(0.7 + rng.Range(-0.1, 0.1), 0.3, 0.9), 0.12);
  const double mx = rng.Range(120, 880), my = rng.Range(90, 260), mr = rng.Range(40, 70);
  Glow(cr, mx, my, mr * 5, {0.8, 0.85, 1.0}, 0.35);
  Circle(cr, mx, my, mr);
  SetColor(cr, {0.98, 0.96, 0.86});
  cairo_fill(cr);
  if (variant % 3 != 0) {  // crescent
    // The covering disc reaches past the moon's right edge, so only a sliver on the left stays
    // lit.
    Circle(cr, mx + mr * 0.45, my - mr * 0.2, mr * 0.9);
    SetColor(cr, Mix(skyTop, skyLow, 0.2));
    cairo_fill(cr);
  }
  for (int i = 0; i < 4; ++i) {
    // Even the farthest spot stays on the disc: its centre is at most 0.71 of the radius away and
    // its own size at most 0.18.
    Circle(cr, mx + rng.Range(-0.5, 0.3) * mr, my + rng.Range(-0.4, 0.5) * mr, mr * rng.Range(0.08, 0.18));
    SetColor(cr, {0.8, 0.78, 0.7}, 0.3);
    cairo_fill(cr);
  }
  const double ground = rng.Range(640, 740);
  SkylineStyle s;
  s.night = true;
  s.wall = Hsv(rng.Range(0.55, 0.75), 0.35, 0.28);
  s.haze = Mix(skyLow, skyTop, 0.2);
  s.window = Jitter(rng, {1.0, 0.82, 0.45}, 0.05);
  DrawSkyline(cr, rng, s, rng.Int(3, 4), ground);
  // Neon signs.
  for (int i = 0, n = rng.Int(3, 7); i < n; ++i) {
    // A sign is at most 30 high and starts at least 60 above the ground line, so none hangs over
    // the water.
    const double x = rng.Range(40, 900), y = rng.Range(ground - 300, ground - 60);
    const Rgb c = Hsv(rng.Range(0.75, 1.1), 0.8, 1.0);
    Glow(cr, x + 30, y + 12, 90, c, 0.35);
    RoundedRect(cr, x, y, rng.Range(40, 90), rng.Range(18, 30), 6);
    SetColor(cr, Lighter(c, 0.3));
    cairo_fill(cr);
  }
  // Water: dark gradient, then broken vertical reflections of the lights.
  FillVertical(cr, 0, ground, 1000, 1000 - ground, {Mix(skyLow, {0, 0, 0}, 0.4), {0.02, 0.03, 0.08}});
  cairo_set_line_width(cr, 4);
  for (int i = 0; i < 600; ++i) {
    const double x = rng.Range(0, 1000), t = rng.Unit(), y = ground + 5 + t * (1000 - ground);
    const double l = 6 + 40 * t;
    cairo_move_to(cr, x - l / 2, y);
    cairo_line_to(cr, x + l / 2, y);
    const Rgb c = rng.Chance(0.7) ? s.window : Hsv(rng.Range(0.75, 1.1), 0.7, 1.0);
    // Strokes lengthen towards the viewer but lose up to half their opacity, which keeps the
    // brightest reflections close to the city.
    SetColor(cr, c, rng.Range(0.15, 0.6) * (1.0 - t * 0.5));
    cairo_stroke(cr);
  }
  // The moon's mirror image is squeezed to 40% of its height above the water: ground 700 and my
  // 200 put it at y 900.
  Glow(cr, mx, ground + (ground - my) * 0.4, 140, {0.9, 0.9, 1.0}, 0.2);
  // A bridge with lamps across the water on some pictures.
  if (variant % 2 == 0) {
    const double by = ground + rng.Range(60, 140);
    cairo_set_line_width(cr, 14);
    cairo_move_to(cr, -10, by);
    // The deck runs 10 past both sides so that its ends are out of sight.
    cairo_line_to(cr, 1010, by);
    SetColor(cr, {0.08, 0.08, 0.12});
    cairo_stroke(cr);
    cairo_set_line_width(cr, 4);
    for (int k = 0; k < 3; ++k) {
      // Centres are 330 apart and each arch spans 165 to either side, so neighbours meet on the
      // deck, the first two at x 335.
      const double cx = 170 + k * 330;
      cairo_move_to(cr, cx - 165, by);
      cairo_curve_to(cr, cx - 80, by - 110, cx + 80, by - 110, cx + 165, by);
      cairo_stroke(cr);
    }
    for (double x = 20; x < 1000; x += 60) {
      // Lamps sit 16 above the deck's centre line, clear of its half-thickness of 7.
      Glow(cr, x, by - 16, 26, {1, 0.85, 0.5}, 0.7);
      Circle(cr, x, by - 16, 4);
      SetColor(cr, {1, 0.95, 0.8});
      cairo_fill(cr);
    }
  }
}

}  // namespace art::themes
