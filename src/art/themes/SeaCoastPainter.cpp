// Seas and coasts: sky, a sun or moon with its glitter on the water, islands, waves, a beach, boats and a lighthouse.
#include <cmath>

#include "art/PaintKit.h"
#include "art/themes/Themes.h"

namespace art::themes {

namespace {

// Paints a coast or open sea back to front: sky, sun or moon, clouds, islands, water, then a
// beach, a cliff or boats, with gulls last outside the night. PaintSeaCoast first fixes the
// horizon, the light's position and the sky colours, and the water, islands and foreground are all
// placed or tinted from these. Boat and Lighthouse draw finished objects at the point and size
// they are given. All randomness comes from one source passed along by reference, so the order of
// the draws is part of the picture.
void Boat(cairo_t* cr, Rng& rng, double x, double y, double s) {
  const Rgb hull = Jitter(rng, {0.55, 0.2, 0.15}, 0.15);
  cairo_move_to(cr, x - s, y);
  cairo_line_to(cr, x + s, y);
  cairo_line_to(cr, x + s * 0.7, y + s * 0.3);
  cairo_line_to(cr, x - s * 0.7, y + s * 0.3);
  cairo_close_path(cr);
  SetColor(cr, hull);
  cairo_fill(cr);
  cairo_move_to(cr, x, y - s * 1.6);
  cairo_line_to(cr, x, y - s * 0.1);
  cairo_line_to(cr, x + s * 0.85, y - s * 0.15);
  cairo_close_path(cr);
  SetColor(cr, Jitter(rng, {0.97, 0.95, 0.9}, 0.05));
  cairo_fill(cr);
  cairo_move_to(cr, x - s * 0.08, y - s * 1.3);
  cairo_line_to(cr, x - s * 0.08, y - s * 0.15);
  cairo_line_to(cr, x - s * 0.7, y - s * 0.15);
  cairo_close_path(cr);
  SetColor(cr, Hsv(rng.Unit(), 0.5, 0.95));
  cairo_fill(cr);
}

void Lighthouse(cairo_t* cr, Rng& rng, double x, double base, double h, bool night) {
  const double w0 = h * 0.16, w1 = h * 0.1;
  for (int i = 0; i < 5; ++i) {
    const double y0 = base - h * i / 5.0, y1 = base - h * (i + 1) / 5.0;
    // Half-widths at the lower and upper edge of the band. The upper edge of one band equals the
    // lower edge of the next, so the tapering tower has no steps. With h = 250 it narrows from 40
    // to 25, and the first band goes from 40 to 37.
    const double a0 = w0 + (w1 - w0) * i / 5.0, a1 = w0 + (w1 - w0) * (i + 1) / 5.0;
    cairo_move_to(cr, x - a0, y0);
    cairo_line_to(cr, x + a0, y0);
    cairo_line_to(cr, x + a1, y1);
    cairo_line_to(cr, x - a1, y1);
    cairo_close_path(cr);
    SetColor(cr, i % 2 ? Rgb{0.95, 0.95, 0.92} : Rgb{0.8, 0.15, 0.15});
    cairo_fill(cr);
  }
  SetColor(cr, {0.2, 0.2, 0.25});
  cairo_rectangle(cr, x - w1 * 1.3, base - h - h * 0.05, w1 * 2.6, h * 0.05);
  cairo_fill(cr);
  const Rgb lamp = {1.0, 0.92, 0.5};
  SetColor(cr, lamp);
  cairo_rectangle(cr, x - w1 * 0.8, base - h - h * 0.17, w1 * 1.6, h * 0.12);
  cairo_fill(cr);
  cairo_move_to(cr, x - w1, base - h - h * 0.17);
  cairo_line_to(cr, x, base - h - h * 0.3);
  cairo_line_to(cr, x + w1, base - h - h * 0.17);
  SetColor(cr, {0.2, 0.2, 0.25});
  cairo_fill(cr);
  if (night) {
    // The glow and the tip of the beam sit at 1.11 h, the middle of the lamp room, which spans
    // 1.05 h to 1.17 h. Move them together if the lamp changes.
    Glow(cr, x, base - h - h * 0.11, h * 0.9, lamp, 0.5);
    const double dir = rng.Chance(0.5) ? 1 : -1;
    cairo_move_to(cr, x, base - h - h * 0.11);
    cairo_line_to(cr, x + dir * 700, base - h - h * 0.4);
    cairo_line_to(cr, x + dir * 700, base - h + h * 0.25);
    cairo_close_path(cr);
    SetColor(cr, lamp, 0.18);
    cairo_fill(cr);
  }
}

}  // namespace

void PaintSeaCoast(cairo_t* cr, Rng& rng, int variant) {
  const bool night = variant % 3 == 2;
  const bool sunset = variant % 3 == 1;
  // The conditional evaluates just the chosen branch, so night and sunset use fixed sky colours
  // and take no random numbers here, unlike a clear day.
  const Rgb skyTop = night ? Rgb{0.04, 0.06, 0.2} : (sunset ? Rgb{0.35, 0.2, 0.5} : Jitter(rng, {0.25, 0.55, 0.9}, 0.06));
  const Rgb skyLow = night ? Rgb{0.2, 0.25, 0.45} : (sunset ? Rgb{1.0, 0.6, 0.35} : Jitter(rng, {0.8, 0.92, 1.0}, 0.04));
  const double horizon = rng.Range(380, 520);
  FillVertical(cr, 0, 0, 1000, horizon, {skyTop, skyLow});
  // The smallest distance to the horizon, 60, exceeds the largest disc radius, 55, so the disc
  // stays clear of the waterline.
  const double sunX = rng.Range(200, 800), sunY = horizon - rng.Range(60, 230);
  const Rgb sunC = night ? Rgb{0.95, 0.95, 0.85} : (sunset ? Rgb{1.0, 0.5, 0.2} : Rgb{1.0, 0.97, 0.8});
  if (night) {
    for (int i = 0; i < 180; ++i) {
      Circle(cr, rng.Range(0, 1000), rng.Range(0, horizon), rng.Range(0.8, 2.8));
      SetColor(cr, {1, 1, 0.92}, rng.Range(0.3, 1.0));
      cairo_fill(cr);
    }
  }
  Glow(cr, sunX, sunY, rng.Range(200, 320), sunC, 0.6);
  Circle(cr, sunX, sunY, rng.Range(35, 55));
  SetColor(cr, Lighter(sunC, 0.3));
  cairo_fill(cr);
  // The count is drawn once, in the loop header's first part. In the condition it would be drawn
  // again on each pass and shift all later randomness.
  for (int i = 0, n = rng.Int(3, 7); i < n; ++i)
    Cloud(cr, rng, rng.Range(0, 1000), rng.Range(50, horizon - 40), rng.Range(120, 300),
          night ? Rgb{0.35, 0.38, 0.55} : Mix({1, 1, 1}, skyLow, 0.3), rng.Range(0.4, 0.85));
  // Distant islands on the horizon.
  for (int i = 0, n = rng.Int(1, 3); i < n; ++i) {
    const double cx = rng.Range(0, 1000), w = rng.Range(120, 320), h = rng.Range(30, 90);
    // The base reaches one unit below the horizon, and the sea painted afterwards covers that
    // strip. This hides any seam of sky under the island, but needs the islands to come first.
    cairo_move_to(cr, cx - w / 2, horizon + 1);
    cairo_curve_to(cr, cx - w / 4, horizon - h, cx + w / 5, horizon - h * 1.1, cx + w / 2, horizon + 1);
    SetColor(cr, Mix(skyLow, {0.15, 0.3, 0.3}, 0.55));
    cairo_fill(cr);
  }
  const Rgb seaTop = Mix(skyLow, {0.1, 0.45, 0.6}, 0.6), seaLow = night ? Rgb{0.02, 0.08, 0.2} : Rgb{0.03, 0.25, 0.45};
  FillVertical(cr, 0, horizon, 1000, 1000 - horizon, {seaTop, Mix(seaTop, seaLow, 0.5), seaLow});
  // Glitter column under the sun and wave strokes all over the water; strokes widen towards the viewer.
  for (int i = 0; i < 900; ++i) {
    const double t = rng.Unit();
    // Squaring t crowds the strokes towards the horizon, as perspective does: half of them fall in
    // the top quarter of the water. With the horizon at 400, t = 0.5 gives y = 554. The same t
    // also sets length, thickness and arch, so strokes grow as they come nearer.
    const double y = horizon + 4 + t * t * (1000 - horizon);
    const bool glitter = i < 260;
    const double x = glitter ? sunX + rng.Signed() * (30 + t * 160) : rng.Range(-20, 1020);
    const double len = 8 + t * 70 * rng.Range(0.5, 1.2);
    cairo_set_line_width(cr, 1.0 + t * 4.0);
    cairo_move_to(cr, x - len / 2, y);
    cairo_curve_to(cr, x - len / 4, y - 3 - t * 5, x + len / 4, y - 3 - t * 5, x + len / 2, y);
    if (glitter)
      SetColor(cr, Lighter(sunC, 0.3), rng.Range(0.4, 0.9));
    else
      SetColor(cr, rng.Chance(0.5) ? Lighter(seaTop, 0.35) : Darker(seaLow, 0.2), rng.Range(0.25, 0.6));
    cairo_stroke(cr);
  }
  // Dividing by 3 first keeps this choice independent of the time of day: variant 5 is night (5 %
  // 3 = 2) with the cliff (5 / 3 = 1).
  const int kind = (variant / 3) % 3;  // beach, cliff with lighthouse, open sea with boats
  if (kind == 0) {
    Wave shore = MakeWave(rng, rng.Range(760, 860), 40, 0.4);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 700, 0, 1000);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.96, 0.86, 0.62);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.82, 0.66, 0.42);
    cairo_set_source(cr, p);
    FillWave(cr, shore, 1010);
    // cairo_set_source holds its own reference, so this gives up the local one. Each created
    // pattern needs its matching destroy or it leaks.
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, -10, shore.At(-10));
    for (double x = -10; x <= 1010; x += 8) cairo_line_to(cr, x, shore.At(x) - 2);
    SetColor(cr, {1, 1, 1}, 0.8);
    cairo_stroke(cr);
    for (int i = 0; i < 400; ++i) {
      const double x = rng.Range(0, 1000), y = rng.Range(shore.At(x) + 8, 1000);
      Circle(cr, x, y, rng.Range(1, 3.2));
      SetColor(cr, rng.Chance(0.5) ? Rgb{0.7, 0.55, 0.35} : Rgb{1, 0.95, 0.85}, 0.6);
      cairo_fill(cr);
    }
    for (int i = 0, n = rng.Int(2, 5); i < n; ++i) {  // shells and starfish
      const double x = rng.Range(60, 940), y = rng.Range(shore.At(x) + 40, 980);
      Star(cr, x, y, rng.Range(14, 26), rng.Range(6, 10), 5, rng.Range(0, 1));
      SetColor(cr, Hsv(rng.Range(0.0, 0.1), 0.7, 0.95));
      cairo_fill(cr);
    }
    if (rng.Chance(0.7)) {  // a parasol
      const double x = rng.Range(150, 850), y = shore.At(x) + rng.Range(80, 120);
      cairo_set_line_width(cr, 6);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x - 10, y - 170);
      SetColor(cr, {0.4, 0.3, 0.2});
      cairo_stroke(cr);
      // Six wedges of 30 degrees fill the half circle from pi to 2 pi, which is the upper half
      // because y grows downwards. The three even wedges get random hues and the odd ones are
      // white.
      for (int k = 0; k < 6; ++k) {
        cairo_move_to(cr, x - 10, y - 175);
        cairo_arc(cr, x - 10, y - 175, 110, kPi + k * kPi / 6, kPi + (k + 1) * kPi / 6);
        cairo_close_path(cr);
        SetColor(cr, k % 2 ? Rgb{1, 1, 1} : Hsv(rng.Unit(), 0.7, 0.9));
        cairo_fill(cr);
      }
    }
  } else if (kind == 1) {
    const bool left = rng.Chance(0.5);
    const double edge = rng.Range(300, 450);
    cairo_move_to(cr, left ? -10 : 1010, horizon - rng.Range(60, 140));
    for (int i = 0; i <= 10; ++i) {
      const double t = i / 10.0;
      // The right-hand cliff mirrors the left one about the canvas. The face recedes as it
      // descends: with edge = 400 it lies near 400 at the top and 320 at the bottom, before the 20
      // units of roughness.
      const double x = left ? edge * (1 - t * 0.2) + rng.Range(-20, 20) : 1000 - edge * (1 - t * 0.2) + rng.Range(-20, 20);
      cairo_line_to(cr, x, horizon - 100 + t * (1010 - horizon + 100));
    }
    cairo_line_to(cr, left ? -10 : 1010, 1010);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, horizon - 150, 0, 1000);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.55, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 0.12, 0.5, 0.42, 0.35);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.25, 0.2, 0.18);
    cairo_set_source(cr, p);
    // Preserving the path lets the same outline become the clip for the strata. The save and
    // restore around that clip matter, since without them the lighthouse, boats and gulls would be
    // cut to the cliff as well.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 40; ++i) {  // rock strata
      const double y = horizon - 80 + i * 22;
      cairo_move_to(cr, 0, y);
      cairo_curve_to(cr, 300, y + rng.Range(-15, 15), 600, y + rng.Range(-15, 15), 1000, y);
      SetColor(cr, i % 2 ? Rgb{0.15, 0.1, 0.1} : Rgb{0.7, 0.6, 0.5}, 0.3);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
    Lighthouse(cr, rng, left ? edge * 0.45 : 1000 - edge * 0.45, horizon - 90, rng.Range(220, 300), night || sunset);
    for (int i = 0, n = rng.Int(0, 2); i < n; ++i)
      Boat(cr, rng, left ? rng.Range(550, 900) : rng.Range(100, 450), horizon + rng.Range(60, 250), rng.Range(25, 55));
  } else {
    for (int i = 0, n = rng.Int(2, 5); i < n; ++i) {
      const double y = horizon + rng.Range(30, 420);
      // Size follows the distance below the horizon: 30 units down gives about 23, 420 units down
      // about 94.
      Boat(cr, rng, rng.Range(80, 920), y, 18 + (y - horizon) * 0.18);
    }
  }
  // Gulls.
  if (!night) {
    cairo_set_line_width(cr, 4);
    for (int i = 0, n = rng.Int(2, 7); i < n; ++i) {
      const double x = rng.Range(50, 950), y = rng.Range(80, horizon - 60), s = rng.Range(10, 24);
      cairo_move_to(cr, x - s, y);
      cairo_curve_to(cr, x - s / 2, y - s * 0.6, x - s * 0.1, y - s * 0.4, x, y);
      cairo_curve_to(cr, x + s * 0.1, y - s * 0.4, x + s / 2, y - s * 0.6, x + s, y);
      SetColor(cr, {0.2, 0.2, 0.25}, 0.85);
      cairo_stroke(cr);
    }
  }
}

}  // namespace art::themes
