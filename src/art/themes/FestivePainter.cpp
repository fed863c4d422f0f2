// Festive scenes: fireworks over a town, a decorated tree with gifts, paper lanterns, and balloons.
#include <cmath>

#include "art/PaintKit.h"
#include "art/themes/Themes.h"

namespace art::themes {

namespace {

// Draws a burst centred on x, y with r as the longest ray. The glow comes first so that rays and
// sparks lie on top of it.
void Firework(cairo_t* cr, Rng& rng, double x, double y, double r, const Rgb& c) {
  Glow(cr, x, y, r * 1.3, c, 0.3);
  const int rays = rng.Int(18, 30);
  // The round cap is not reset here, so it stays on cr for strokes made after this function
  // returns.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < rays; ++i) {
    // Rays are evenly spaced with a small wobble. Even with 30 rays the spacing is about 0.21
    // radians, more than the 0.1 two neighbours can close, so they never cross over.
    const double a = i * 2 * kPi / rays + rng.Range(-0.05, 0.05), l = r * rng.Range(0.7, 1.0);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, x + std::cos(a) * l * 0.2, y + std::sin(a) * l * 0.2);
    // The outer end sinks by 8% of the ray's length, as if pulled by gravity. A ray of 100 ends 8
    // lower, and the spark below repeats the same offset to sit on the tip.
    cairo_line_to(cr, x + std::cos(a) * l, y + std::sin(a) * l + l * 0.08);
    SetColor(cr, Lighter(c, 0.3), 0.8);
    cairo_stroke(cr);
    Circle(cr, x + std::cos(a) * l, y + std::sin(a) * l + l * 0.08, 4);
    SetColor(cr, {1, 1, 0.9});
    cairo_fill(cr);
  }
}

// x, y is the top left corner of the box. The bow rises above y, so it takes room beyond h.
void Gift(cairo_t* cr, Rng& rng, double x, double y, double w, double h) {
  const Rgb c = Hsv(rng.Unit(), 0.7, 0.85), ribbon = Hsv(rng.Unit(), 0.5, 1.0);
  cairo_rectangle(cr, x, y, w, h);
  SetColor(cr, c);
  cairo_fill(cr);
  cairo_rectangle(cr, x + w * 0.42, y, w * 0.16, h);
  cairo_rectangle(cr, x, y + h * 0.4, w, h * 0.16);
  SetColor(cr, ribbon);
  cairo_fill(cr);
  Ellipse(cr, x + w * 0.38, y - 8, w * 0.14, 10, 0.4);
  Ellipse(cr, x + w * 0.62, y - 8, w * 0.14, 10, -0.4);
  // The bow has no colour call of its own: it uses the ribbon colour still set from the fill
  // above.
  cairo_fill(cr);
}

}  // namespace

// Picks one of four scenes by variant % 4, paints it back to front, then scatters a shared top
// layer over it.
void PaintFestive(cairo_t* cr, Rng& rng, int variant) {
  const int kind = variant % 4;
  if (kind == 0) {  // fireworks over rooftops and their reflection in a harbour
    FillVertical(cr, 0, 0, 1000, 1000, {{0.03, 0.03, 0.12}, {0.12, 0.08, 0.25}, {0.25, 0.12, 0.3}});
    for (int i = 0; i < 150; ++i) {
      Circle(cr, rng.Range(0, 1000), rng.Range(0, 700), rng.Range(0.6, 2));
      SetColor(cr, {1, 1, 1}, rng.Range(0.3, 0.9));
      cairo_fill(cr);
    }
    // Bursts are dealt out over four columns 250 wide, so even the smallest count, 8, puts two in
    // each column and leaves no empty side.
    for (int i = 0, n = rng.Int(8, 11); i < n; ++i)
      Firework(cr, rng, (i % 4) * 250 + rng.Range(40, 210), rng.Range(60, 560), rng.Range(80, 180), Hsv(rng.Unit(), 0.8, 1.0));
    double x = 0;
    // Houses are laid edge to edge until the right border is passed, and the last may run beyond
    // it. A width of at least 50 guarantees that the loop ends.
    while (x < 1000) {
      const double w = rng.Range(50, 110), h = rng.Range(80, 200);
      // The extra 2 units reach below the waterline at 760, so no gap shows once the water is
      // painted over them.
      cairo_rectangle(cr, x, 760 - h, w, h + 2);
      SetColor(cr, Hsv(0.7, 0.3, rng.Range(0.1, 0.2)));
      cairo_fill(cr);
      for (double wy = 780 - h; wy < 740; wy += 30)
        for (double wx = x + 10; wx < x + w - 15; wx += 24)
          if (rng.Chance(0.5)) {
            cairo_rectangle(cr, wx, wy, 10, 14);
            SetColor(cr, {1, 0.8, 0.4});
            cairo_fill(cr);
          }
      x += w;
    }
    // Water is painted after the sky and houses because it also covers firework glow that can
    // reach down to 560 + 1.3 * 180 = 794.
    FillVertical(cr, 0, 760, 1000, 240, {{0.1, 0.06, 0.2}, {0.02, 0.02, 0.08}});
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 400; ++i) {
      const double wx = rng.Range(0, 1000), wy = rng.Range(765, 1000);
      cairo_move_to(cr, wx, wy);
      cairo_line_to(cr, wx + rng.Range(8, 40), wy);
      // Reflection colours are drawn at random and are not taken from the bursts above.
      SetColor(cr, Hsv(rng.Unit(), 0.6, 1.0), rng.Range(0.15, 0.5));
      cairo_stroke(cr);
    }
  } else if (kind == 1) {  // a decorated tree by the fire with gifts and falling snow
    const double wallHue = rng.Range(-0.05, 0.6);
    FillVertical(cr, 0, 0, 1000, 760, {Hsv(wallHue, 0.6, 0.35), Hsv(wallHue + 0.04, 0.5, 0.6)});
    for (int i = 0; i < 12; ++i) {  // wallpaper stripes
      cairo_rectangle(cr, i * 90, 0, 40, 760);
      SetColor(cr, {1, 0.9, 0.7}, 0.07);
      cairo_fill(cr);
    }
    FillVertical(cr, 0, 760, 1000, 240, {{0.5, 0.32, 0.2}, {0.3, 0.18, 0.1}});
    for (int i = 0; i < 8; ++i) {
      cairo_rectangle(cr, 0, 770 + i * 30, 1000, 3);
      SetColor(cr, {0, 0, 0}, 0.2);
      cairo_fill(cr);
    }
    // The middle range from 420 to 580 is left out, so the tree stands off centre and leaves wall
    // space for the window on the other side.
    const double tx = rng.Chance(0.5) ? rng.Range(300, 420) : rng.Range(580, 700);
    for (int i = 0; i < 5; ++i) {
      // Tiers are 200 tall but start 120 apart, so each overlaps the last by 80. Half widths grow
      // from 90 to 310, and the lowest tier ends at 800, where the trunk begins.
      const double top = 120 + i * 120, w = 90 + i * 55;
      cairo_move_to(cr, tx, top);
      cairo_line_to(cr, tx + w, top + 200);
      cairo_line_to(cr, tx - w, top + 200);
      cairo_close_path(cr);
      SetColor(cr, Hsv(0.36, 0.7, 0.35 + i * 0.05));
      cairo_fill(cr);
    }
    cairo_rectangle(cr, tx - 30, 800, 60, 60);
    SetColor(cr, {0.35, 0.2, 0.1});
    cairo_fill(cr);
    cairo_set_line_width(cr, 4);
    for (int i = 0; i < 4; ++i) {  // garlands
      const double y = 260 + i * 140;
      cairo_move_to(cr, tx - 80 - i * 50, y);
      cairo_curve_to(cr, tx - 30, y + 60, tx + 30, y + 60, tx + 80 + i * 50, y + 20);
      SetColor(cr, {1, 0.85, 0.3});
      cairo_stroke(cr);
    }
    for (int i = 0; i < 40; ++i) {
      // Baubles follow a cone that roughly matches the tiers: half is about 34 at y = 180 and 286
      // at y = 780.
      const double y = rng.Range(180, 780), half = (y - 100) * 0.42, x = tx + rng.Range(-half, half);
      const Rgb c = Hsv(rng.Unit(), 0.8, 1.0);
      Glow(cr, x, y, 22, c, 0.5);
      Circle(cr, x, y, rng.Range(8, 16));
      SetColor(cr, c);
      cairo_fill(cr);
    }
    Star(cr, tx, 115, 50, 20, 5);
    SetColor(cr, {1, 0.85, 0.2});
    cairo_fill(cr);
    Glow(cr, tx, 115, 120, {1, 0.9, 0.5}, 0.5);
    // The limits keep gifts in the picture: 860 + 140 and 900 + 100 both come to 1000.
    for (int i = 0; i < 6; ++i) Gift(cr, rng, rng.Range(40, 860), rng.Range(820, 900), rng.Range(80, 140), rng.Range(60, 100));
    // A window with snow on the wall.
    const double wx = tx < 500 ? 720 : 80;
    cairo_rectangle(cr, wx, 120, 220, 280);
    SetColor(cr, {0.08, 0.1, 0.25});
    cairo_fill(cr);
    for (int i = 0; i < 60; ++i) {
      Circle(cr, wx + rng.Range(0, 220), 120 + rng.Range(0, 280), rng.Range(1.5, 4));
      SetColor(cr, {1, 1, 1}, 0.9);
      cairo_fill(cr);
    }
    // The frame goes on after the snow. Flakes near the edge can stick out by up to 4, and the
    // inner and outer halves of this 12 wide stroke hide that.
    cairo_set_line_width(cr, 12);
    cairo_rectangle(cr, wx, 120, 220, 280);
    cairo_move_to(cr, wx + 110, 120);
    cairo_line_to(cr, wx + 110, 400);
    SetColor(cr, {0.95, 0.9, 0.8});
    cairo_stroke(cr);
  } else if (kind == 2) {  // paper lanterns on strings at dusk
    FillVertical(cr, 0, 0, 1000, 1000, {{0.1, 0.1, 0.3}, {0.45, 0.2, 0.4}, {0.9, 0.5, 0.35}});
    for (int row = 0; row < 4; ++row) {
      const double y0 = 120 + row * 220 + rng.Range(-30, 30);
      cairo_set_line_width(cr, 3);
      cairo_move_to(cr, -10, y0);
      cairo_curve_to(cr, 300, y0 + 80, 700, y0 + 80, 1010, y0);
      SetColor(cr, {0.15, 0.1, 0.1});
      cairo_stroke(cr);
      for (double x = 40 + rng.Range(0, 60); x < 1000; x += rng.Range(110, 170)) {
        // Follows the string's sag with t standing in for the curve parameter. At x = 500 the
        // string hangs 60 below y0 and the lantern centre about 110, so the lantern hangs beneath
        // it.
        const double t = x / 1000.0, y = y0 + 80 * 3 * t * (1 - t) * 1.33 + 30;
        const double w = rng.Range(40, 70);
        const Rgb c = Hsv(rng.Range(-0.05, 0.1), 0.8, 1.0);
        Glow(cr, x, y, w * 2.2, c, 0.45);
        Ellipse(cr, x, y, w, w * 1.15);
        SetColor(cr, c);
        cairo_fill(cr);
        cairo_set_line_width(cr, 2);
        // Nested ellipses of one height and half widths 0.2w, 0.4w and 0.6w look like ribs bending
        // round a globe.
        for (int k = -2; k <= 2; ++k) {
          Ellipse(cr, x, y, w * (0.2 + 0.2 * std::abs(k)), w * 1.15);
          SetColor(cr, Darker(c, 0.3), 0.6);
          cairo_stroke(cr);
        }
        // The caps overlap the body's ends, which lie at 1.15w, by 0.08w so that no gap shows.
        cairo_rectangle(cr, x - w * 0.4, y - w * 1.25, w * 0.8, w * 0.18);
        cairo_rectangle(cr, x - w * 0.4, y + w * 1.07, w * 0.8, w * 0.18);
        SetColor(cr, {0.2, 0.12, 0.08});
        cairo_fill(cr);
      }
    }
  } else {  // balloons rising over a park
    FillVertical(cr, 0, 0, 1000, 1000, {Jitter(rng, {0.4, 0.7, 0.95}, 0.05), {0.9, 0.95, 1.0}});
    for (int i = 0; i < 5; ++i) Cloud(cr, rng, rng.Range(0, 1000), rng.Range(80, 700), rng.Range(150, 300), {1, 1, 1}, 0.85);
    // Ridge takes no colour, so the source has to be set before the call.
    cairo_set_source_rgb(cr, 0.35, 0.65, 0.3);
    Ridge(cr, rng, 860, 30, 0.5, 1010);
    for (int i = 0; i < 30; ++i) {
      const double x = rng.Range(40, 960), y = rng.Range(80, 780), r = rng.Range(35, 70);
      cairo_set_line_width(cr, 2);
      cairo_move_to(cr, x, y + r * 1.2);
      cairo_curve_to(cr, x + 20, y + r * 2, x - 20, y + r * 2.6, x + 5, y + r * 3.2);
      SetColor(cr, {0.3, 0.3, 0.3}, 0.7);
      cairo_stroke(cr);
      Ellipse(cr, x, y, r, r * 1.2);
      // The inner circle is shifted up and left, which puts the highlight there and makes the
      // balloon look round. Creating the pattern leaves the ellipse path in place for the fill.
      cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.4, r * 0.1, x, y, r * 1.2);
      const Rgb c = Hsv(rng.Unit(), 0.75, 0.95), l = Lighter(c, 0.5), d = Darker(c, 0.3);
      cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
      cairo_pattern_add_color_stop_rgb(p, 0.5, c.r, c.g, c.b);
      cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      // cairo_set_source holds its own reference, so ours is dropped here. Without this each
      // balloon would leak a pattern.
      cairo_pattern_destroy(p);
    }
  }
  // Confetti or snow over everything.
  for (int i = 0; i < 160; ++i) {
    const double x = rng.Range(0, 1000), y = rng.Range(0, 1000);
    if (kind == 1) {
      Circle(cr, x, y, rng.Range(1.5, 4));
      SetColor(cr, {1, 1, 1}, 0.5);
    } else {
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_rotate(cr, rng.Range(0, kPi));
      cairo_rectangle(cr, -5, -2.5, 10, 5);
      // Path points are already transformed when added, so the confetti stays turned after the
      // restore, and the shared fill below can paint it.
      cairo_restore(cr);
      SetColor(cr, Hsv(rng.Unit(), 0.7, 1.0), 0.75);
    }
    cairo_fill(cr);
  }
}

}  // namespace art::themes
