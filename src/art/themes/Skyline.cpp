// Buildings with roofs, windows and antennas, in layers fading into the haze.
#include "art/themes/Skyline.h"

#include <algorithm>

namespace art::themes {

namespace {

// Fills a city skyline with rows of buildings, far rows first so that nearer ones cover them.
// DrawSkyline gives each row a depth from 1 (farthest) to 0 (nearest) and walks from left to
// right, handing Building the position, size and depth of each block. Building turns that depth
// into haze, thinner outlines and fainter windows, and chooses roof, antenna and window pattern at
// random. The style is read but not changed, so one style serves the whole skyline.
void Building(cairo_t* cr, Rng& rng, const SkylineStyle& s, double x, double w, double top, double ground, double depth) {
  const Rgb wall = Mix(Jitter(rng, s.wall, 0.12), s.haze, depth * 0.75);
  cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, Lighter(wall, 0.12).r, Lighter(wall, 0.12).g, Lighter(wall, 0.12).b);
  cairo_pattern_add_color_stop_rgb(p, 1, Darker(wall, 0.18).r, Darker(wall, 0.18).g, Darker(wall, 0.18).b);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, x, top, w, ground - top);
  // The path is kept because the outline below strokes this same rectangle. Starting another path
  // in between would outline the wrong shape.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  // An outline, fading with distance, keeps each building apart from its neighbours.
  SetColor(cr, s.night ? Darker(wall, 0.6) : kInk, (1.0 - depth) * 0.75 + 0.1);
  cairo_set_line_width(cr, 2.5 - depth * 1.5);
  cairo_stroke(cr);
  const int roof = rng.Int(0, 4);
  SetColor(cr, Darker(wall, 0.1));
  if (roof == 1) {  // pointed
    cairo_move_to(cr, x - 2, top);
    cairo_line_to(cr, x + w / 2, top - w * rng.Range(0.3, 0.6));
    cairo_line_to(cr, x + w + 2, top);
    cairo_fill(cr);
  } else if (roof == 2) {  // stepped crown
    cairo_rectangle(cr, x + w * 0.15, top - w * 0.15, w * 0.7, w * 0.15);
    cairo_rectangle(cr, x + w * 0.3, top - w * 0.3, w * 0.4, w * 0.15);
    cairo_fill(cr);
  } else if (roof == 3) {  // dome
    cairo_arc(cr, x + w / 2, top, w * 0.35, kPi, 2 * kPi);
    cairo_fill(cr);
  }
  if (rng.Chance(0.35)) {  // antenna
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, x + w * 0.5, top - (roof == 1 ? w * 0.4 : 0));
    cairo_line_to(cr, x + w * 0.5, top - w * 0.8);
    cairo_stroke(cr);
    if (s.night) {
      Circle(cr, x + w * 0.5, top - w * 0.8, 4);
      SetColor(cr, {1, 0.2, 0.2});
      cairo_fill(cr);
    }
  }
  // Windows: a grid with per-window variation; at night some are lit in warm or cool light.
  const double ww = std::clamp(w / rng.Int(4, 8), 6.0, 26.0);
  const double wh = ww * rng.Range(1.0, 1.6);
  const double gap = ww * 0.45;
  const bool bands = rng.Chance(0.25);
  for (double wy = top + gap * 1.5; wy + wh < ground - gap; wy += wh + gap) {
    if (bands) {
      cairo_rectangle(cr, x + gap, wy, w - 2 * gap, wh);
      SetColor(cr, s.night ? Mix(s.window, wall, rng.Range(0.2, 0.9)) : Mix(s.window, wall, rng.Range(0.1, 0.5)),
               1.0 - depth * 0.5);
      cairo_fill(cr);
      continue;
    }
    for (double wx = x + gap; wx + ww <= x + w - gap * 0.5; wx += ww + gap) {
      cairo_rectangle(cr, wx, wy, ww, wh);
      if (s.night) {
        const bool lit = rng.Chance(0.45);
        const Rgb c = lit ? Jitter(rng, rng.Chance(0.8) ? s.window : Rgb{0.7, 0.85, 1.0}, 0.08) : Darker(wall, 0.3);
        SetColor(cr, c, 1.0 - depth * 0.4);
      } else {
        SetColor(cr, Mix(Jitter(rng, s.window, 0.08), wall, 0.2 + depth * 0.5));
      }
      cairo_fill(cr);
      if (!s.night && depth < 0.5) {  // a sill under each near window
        cairo_rectangle(cr, wx - 1, wy + wh, ww + 2, std::max(1.5, wh * 0.12));
        SetColor(cr, Darker(wall, 0.35));
        cairo_fill(cr);
      }
    }
  }
}

}  // namespace

void DrawSkyline(cairo_t* cr, Rng& rng, const SkylineStyle& style, int layers, double ground) {
  for (int l = 0; l < layers; ++l) {
    // Three layers give depths 1, 0.5 and 0. The test for a single layer avoids dividing by zero
    // and treats that layer as the nearest; with zero layers nothing is drawn.
    const double depth = layers > 1 ? 1.0 - static_cast<double>(l) / (layers - 1) : 0.0;
    const double maxH = 260 + 240 * (1.0 - depth) + rng.Range(-40, 40);
    double x = rng.Range(-80, 0);
    const double layerGround = ground - depth * 40;
    while (x < 1000) {
      const double w = rng.Range(50, 140) * (1.0 - depth * 0.3);
      const double h = rng.Range(0.35, 1.0) * maxH;
      Building(cr, rng, style, x, w, layerGround - h, layerGround + 2, depth);
      // Neighbours overlap by up to 10 or leave a gap of up to 12. The narrowest building is about
      // 35 wide, so x still advances and the loop ends.
      x += w + rng.Range(-10, 12);
    }
  }
}

}  // namespace art::themes
