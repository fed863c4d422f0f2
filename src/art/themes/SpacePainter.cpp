// Space: nebulae, star fields, ringed planets and moons, sometimes a spiral galaxy or a comet.
#include <cmath>

#include "art/PaintKit.h"
#include "art/themes/Themes.h"

namespace art::themes {

namespace {

// Builds a space picture from back to front: a coloured gradient, soft dust and nebula glows,
// stars, an optional galaxy, one large planet with its moons, and sometimes a comet. PaintSpace
// picks two related hues that tint the background and the galaxy, and one light angle that it
// passes to each Planet call so that all bodies are shaded from the same side. Planet brackets its
// clips and transforms with save and restore, leaving the caller's coordinates as they were.
void Planet(cairo_t* cr, Rng& rng, double x, double y, double r, double hue, bool ring, double lightAngle) {
  const Rgb base = Hsv(hue, rng.Range(0.35, 0.75), rng.Range(0.6, 0.95));
  if (ring) {  // back half of the ring
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rng.Range(-0.5, 0.5));
    cairo_scale(cr, 1.0, 0.28);
    // The product comes to 0.5 r, the same width as the front half uses. Cairo applies the scale
    // to the pen too, so the ring gets thin where it crosses the planet. With r = 200 it reaches
    // from 280 to 380 sideways, but just 78 to 106 vertically.
    cairo_set_line_width(cr, r * 0.35 / 0.28 * 0.4);
    cairo_arc(cr, 0, 0, r * 1.65, kPi, 2 * kPi);
    SetColor(cr, Lighter(Hsv(hue + 0.08, 0.3, 0.9), 0.2), 0.7);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  cairo_save(cr);
  Circle(cr, x, y, r);
  cairo_clip(cr);
  const int bands = rng.Int(5, 12);
  for (int i = 0; i < bands; ++i) {
    const double y0 = y - r + 2 * r * i / bands;
    cairo_move_to(cr, x - r, y0);
    cairo_curve_to(cr, x - r / 3, y0 + rng.Range(-r, r) * 0.15, x + r / 3, y0 + rng.Range(-r, r) * 0.15, x + r, y0);
    cairo_line_to(cr, x + r, y0 + 2 * r / bands + 2);
    cairo_line_to(cr, x - r, y0 + 2 * r / bands + 2);
    cairo_close_path(cr);
    SetColor(cr, Jitter(rng, Mix(base, Hsv(hue + 0.06, 0.5, 0.8), (i % 3) / 2.0), 0.06));
    cairo_fill(cr);
  }
  const double lx = x + std::cos(lightAngle) * r * 0.5, ly = y + std::sin(lightAngle) * r * 0.5;
  // The inner circle sits half a radius towards the light and the outer one just beyond the rim,
  // so the shading runs from a faint white highlight to a dark far edge. The paint call below
  // would cover the whole canvas but for the clip to the disc.
  cairo_pattern_t* p = cairo_pattern_create_radial(lx, ly, r * 0.1, x, y, r * 1.05);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.25);
  cairo_pattern_add_color_stop_rgba(p, 0.6, 0, 0, 0, 0.05);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0.05, 0.75);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
  if (ring) {  // front half
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1.0, 0.28);
    cairo_set_line_width(cr, r * 0.5);
    // From 0 to pi is the lower half, since y grows downwards. It has to follow the disc to pass
    // in front of it, just as the upper half has to precede it.
    cairo_arc(cr, 0, 0, r * 1.65, 0, kPi);
    SetColor(cr, Lighter(Hsv(hue + 0.08, 0.3, 0.9), 0.3), 0.75);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
}

}  // namespace

void PaintSpace(cairo_t* cr, Rng& rng, int variant) {
  const double hueA = rng.Unit(), hueB = hueA + rng.Range(0.15, 0.45);
  FillVertical(cr, 0, 0, 1000, 1000, {Hsv(hueA, 0.7, 0.3), Hsv(hueB, 0.6, 0.16), Hsv(hueA + 0.5, 0.6, 0.26)});
  // Faint dust everywhere, so that no stretch of sky is an empty black.
  for (int i = 0; i < 36; ++i)
    Glow(cr, (i % 6) * 190 + rng.Range(-40, 80), (i / 6) * 190 + rng.Range(-40, 80), rng.Range(120, 220),
         Hsv(rng.Chance(0.5) ? hueA : hueB + 0.1, 0.6, 0.8), rng.Range(0.12, 0.24));
  // Nebula: many soft glows along a wandering band.
  const double a0 = rng.Range(0, kPi);
  double nx = 500 + std::cos(a0) * 500, ny = 500 + std::sin(a0) * 500;
  // Twenty steps lead from the rim to the centre, forty to the opposite side, and the last five
  // run beyond it. From (1000, 500) dx is -25, so nx ends near -125 before the random offsets,
  // which add up and make the band wander.
  const double dx = (500 - nx) / 20, dy = (500 - ny) / 20;
  for (int i = 0; i < 45; ++i) {
    nx += dx + rng.Range(-30, 30);
    ny += dy + rng.Range(-30, 30);
    Glow(cr, nx, ny, rng.Range(80, 260), Hsv(rng.Chance(0.5) ? hueA : hueB, 0.7, 0.95), rng.Range(0.18, 0.38));
  }
  for (int i = 0; i < 24; ++i)  // a second, fainter band of dust across the other diagonal
    Glow(cr, i * 45 + rng.Range(-30, 30), 1000 - i * 45 * rng.Range(0.6, 1.0), rng.Range(60, 160),
         Hsv(hueB + 0.15, 0.6, 0.9), rng.Range(0.12, 0.25));
  for (int i = 0; i < 700; ++i) {
    const double r = rng.Chance(0.85) ? rng.Range(0.8, 2.2) : rng.Range(2.2, 4.0);
    const double x = rng.Range(0, 1000), y = rng.Range(0, 1000);
    Circle(cr, x, y, r);
    SetColor(cr, Hsv(rng.Range(0.5, 0.7), rng.Range(0, 0.3), 1.0), rng.Range(0.3, 1.0));
    cairo_fill(cr);
    if (r > 3) {
      Glow(cr, x, y, r * 6, {0.9, 0.95, 1}, 0.35);
      cairo_set_line_width(cr, 1.2);
      cairo_move_to(cr, x - r * 5, y);
      cairo_line_to(cr, x + r * 5, y);
      cairo_move_to(cr, x, y - r * 5);
      cairo_line_to(cr, x, y + r * 5);
      SetColor(cr, {1, 1, 1}, 0.5);
      cairo_stroke(cr);
    }
  }
  // Such variants are odd, so the large planet has no ring whenever the galaxy is drawn.
  if (variant % 4 == 3) {  // spiral galaxy
    const double gx = rng.Range(250, 750), gy = rng.Range(250, 750), tilt = rng.Range(0.3, 0.7);
    for (int i = 0; i < 24; ++i)  // a second, fainter band of dust across the other diagonal
    Glow(cr, i * 45 + rng.Range(-30, 30), 1000 - i * 45 * rng.Range(0.6, 1.0), rng.Range(60, 160),
         Hsv(hueB + 0.15, 0.6, 0.9), rng.Range(0.12, 0.25));
  for (int i = 0; i < 700; ++i) {
      // Adding 0 or pi splits the stars between two opposite arms. Angle and radius both grow with
      // t, which winds each arm: t = 4 gives 8.8 radians, about 1.4 turns, at radius 300.
      const double t = rng.Unit() * 4.0, arm = rng.Chance(0.5) ? 0 : kPi;
      const double a = t * 2.2 + arm + rng.Range(-0.25, 0.25), r = 20 + t * 70;
      Circle(cr, gx + std::cos(a) * r, gy + std::sin(a) * r * tilt, rng.Range(1, 3.5));
      SetColor(cr, Hsv(hueB + rng.Range(-0.05, 0.05), 0.4, 1.0), rng.Range(0.3, 0.8));
      cairo_fill(cr);
    }
    Glow(cr, gx, gy, 120, {1, 0.95, 0.85}, 0.8);
  }
  const double lightAngle = rng.Range(0, 2 * kPi);
  const double px = rng.Range(250, 750), py = rng.Range(300, 700), pr = rng.Range(170, 280);
  Planet(cr, rng, px, py, pr, rng.Unit(), variant % 2 == 0, lightAngle);
  for (int i = 0, n = rng.Int(1, 3); i < n; ++i) {
    // A moon's centre lies at least 120 beyond the planet's rim and its radius is at most 70, so
    // the two discs stay at least 50 apart.
    const double a = rng.Range(0, 2 * kPi), d = pr + rng.Range(120, 260);
    Planet(cr, rng, px + std::cos(a) * d, py + std::sin(a) * d, rng.Range(25, 70), rng.Unit(), false, lightAngle);
  }
  if (rng.Chance(0.5)) {  // comet
    const double cx = rng.Range(100, 900), cy = rng.Range(80, 300), ang = rng.Range(0.3, 1.2);
    // The gradient follows the tail, from nearly opaque at the head to fully transparent 300 units
    // behind it. The triangle below uses the same end point, so its tip fades out without a
    // visible edge.
    cairo_pattern_t* p = cairo_pattern_create_linear(cx, cy, cx - std::cos(ang) * 300, cy - std::sin(ang) * 300);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.6, 0.8, 1, 0);
    cairo_set_source(cr, p);
    cairo_move_to(cr, cx + std::sin(ang) * 8, cy - std::cos(ang) * 8);
    cairo_line_to(cr, cx - std::cos(ang) * 300, cy - std::sin(ang) * 300);
    cairo_line_to(cr, cx - std::sin(ang) * 8, cy + std::cos(ang) * 8);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Glow(cr, cx, cy, 30, {1, 1, 1}, 0.9);
  }
}

}  // namespace art::themes
