// Under the sea: light shafts, a sandy floor with coral and weed, schools of fish, jellyfish and bubbles.
#include <cmath>

#include "art/PaintKit.h"
#include "art/themes/Themes.h"

namespace art::themes {

// Paints an undersea scene in layers, from the water gradient and light shafts to the sand,
// plants, fish, a main subject and bubbles. The wave made for the sea floor is kept and queried
// again, so that grains, pebbles, weed and coral follow the same sand line that was filled. Parity
// of variant chooses between jellyfish and a turtle, and variant also shifts the curve of the fish
// school. Later layers cover earlier ones, so moving a block changes what is hidden.
void PaintUnderwater(cairo_t* cr, Rng& rng, int variant) {
  const double hue = 0.5 + rng.Range(-0.04, 0.06);
  FillVertical(cr, 0, 0, 1000, 1000, {Hsv(hue, 0.6, 0.85), Hsv(hue + 0.04, 0.8, 0.45), Hsv(hue + 0.08, 0.9, 0.18)});
  // Light shafts from the surface.
  for (int i = 0; i < 7; ++i) {
    const double x = rng.Range(-100, 1100), w = rng.Range(30, 110), lean = rng.Range(-200, 200);
    // The gradient fades from 0.35 opacity at the surface to nothing at 900, exactly where the
    // shape ends, so a shaft has no visible lower edge. The shape also doubles in width on the way
    // down.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 900);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.9, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 0.9, 0);
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x + w, 0);
    cairo_line_to(cr, x + w * 2 + lean, 900);
    cairo_line_to(cr, x + lean, 900);
    cairo_close_path(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the source, so this only releases the one made in
    // this pass.
    cairo_pattern_destroy(p);
  }
  // Ripple pattern near the surface.
  cairo_set_line_width(cr, 2);
  for (int i = 0; i < 90; ++i) {
    const double x = rng.Range(0, 1000), y = rng.Range(0, 220);
    Ellipse(cr, x, y, rng.Range(20, 50), rng.Range(5, 10));
    SetColor(cr, {1, 1, 1}, 0.18);
    cairo_stroke(cr);
  }
  Wave floor = MakeWave(rng, rng.Range(780, 860), 40, 0.5);
  cairo_set_source_rgb(cr, 0.85, 0.75, 0.5);
  FillWave(cr, floor, 1010);
  for (int i = 0; i < 300; ++i) {
    // Taking the sand height at this x as the lower limit keeps the grains out of the water.
    const double x = rng.Range(0, 1000), y = rng.Range(floor.At(x), 1000);
    Circle(cr, x, y, rng.Range(1, 4));
    SetColor(cr, rng.Chance(0.5) ? Rgb{0.65, 0.55, 0.35} : Rgb{0.98, 0.9, 0.7}, 0.6);
    cairo_fill(cr);
  }
  for (int i = 0; i < 40; ++i) {  // pebbles and shells of many colours
    const double x = rng.Range(0, 1000), y = rng.Range(floor.At(x) + 10, 1000);
    Ellipse(cr, x, y, rng.Range(8, 22), rng.Range(5, 12), rng.Range(-0.5, 0.5));
    SetColor(cr, Hsv(rng.Range(0.0, 0.15), rng.Range(0.2, 0.6), rng.Range(0.4, 0.95)));
    cairo_fill(cr);
  }
  cairo_set_line_width(cr, 3);
  for (int i = 0; i < 10; ++i) {  // sand ripples
    const double y = floor.base + 30 + i * 22;
    cairo_move_to(cr, -10, y);
    // Adding i to the phase offsets each ripple from the one above, so the lines do not run
    // parallel.
    for (double x = -10; x <= 1010; x += 25) cairo_line_to(cr, x, y + std::sin(x * 0.03 + i) * 6);
    SetColor(cr, {0.6, 0.5, 0.3}, 0.35);
    cairo_stroke(cr);
  }
  // Weed and branching coral.
  for (int i = 0; i < 14; ++i) {
    const double x = rng.Range(0, 1000), base = floor.At(x) + 10, h = rng.Range(150, 380);
    cairo_set_line_width(cr, rng.Range(8, 16));
    // The round cap is never reset, so later strokes such as the jellyfish tentacles have round
    // ends too.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x, base);
    // The sway is multiplied by t, so the root stays at x while the tip can swing by up to 25.
    for (double t = 0; t <= 1.0; t += 0.1) cairo_line_to(cr, x + std::sin(t * 6 + i) * 25 * t, base - h * t);
    SetColor(cr, Hsv(rng.Range(0.25, 0.4), 0.7, rng.Range(0.35, 0.6)));
    cairo_stroke(cr);
  }
  for (int i = 0, n = rng.Int(3, 6); i < n; ++i) {
    const double x = rng.Range(60, 940), base = floor.At(x) + 20;
    const Rgb c = Hsv(rng.Range(0.9, 1.08), 0.65, 0.95);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int b = 0; b < 7; ++b) {
      // All seven branches leave the same point, within 0.9 radians of straight up, and look like
      // one plant.
      const double a = -kPi / 2 + rng.Range(-0.9, 0.9), l = rng.Range(60, 160);
      cairo_set_line_width(cr, rng.Range(10, 18));
      cairo_move_to(cr, x, base);
      cairo_line_to(cr, x + std::cos(a) * l, base + std::sin(a) * l);
      SetColor(cr, Jitter(rng, c, 0.06));
      cairo_stroke(cr);
      Circle(cr, x + std::cos(a) * l, base + std::sin(a) * l, 12);
      SetColor(cr, Lighter(c, 0.3));
      cairo_fill(cr);
    }
  }
  // A school of fish following a curve.
  const Rgb fishC = Hsv(rng.Range(0.05, 0.16), 0.8, 1.0);
  const double sy = rng.Range(250, 600), dir = rng.Chance(0.5) ? 1 : -1;
  for (int i = 0; i < 40; ++i) {
    const double t = rng.Unit();
    // The same t gives both x and the phase of the sine, so the fish line up along a curve, with a
    // scatter of up to 60 up or down.
    const double x = t * 1000, y = sy + std::sin(t * 5 + variant) * 120 + rng.Range(-60, 60);
    const double s = rng.Range(14, 26);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The mirroring comes after the move to the fish's centre, so it flips the fish in place.
    // Since dir is drawn once, the whole school faces one way.
    cairo_scale(cr, dir, 1);
    Ellipse(cr, 0, 0, s, s * 0.45);
    cairo_move_to(cr, -s * 0.8, 0);
    cairo_line_to(cr, -s * 1.5, -s * 0.45);
    cairo_line_to(cr, -s * 1.5, s * 0.45);
    cairo_close_path(cr);
    SetColor(cr, Jitter(rng, fishC, 0.08));
    cairo_fill(cr);
    Circle(cr, s * 0.5, -s * 0.1, s * 0.12);
    SetColor(cr, {0.05, 0.05, 0.05});
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // Jellyfish or a turtle as the subject.
  if (variant % 2 == 0) {
    for (int i = 0, n = rng.Int(2, 4); i < n; ++i) {
      const double x = rng.Range(120, 880), y = rng.Range(150, 550), r = rng.Range(50, 95);
      const Rgb c = Hsv(rng.Range(0.75, 0.95), 0.4, 1.0);
      cairo_set_line_width(cr, 3);
      for (int k = 0; k < 6; ++k) {
        const double tx = x - r * 0.7 + k * r * 0.28;
        cairo_move_to(cr, tx, y);
        cairo_curve_to(cr, tx + 20, y + r, tx - 20, y + r * 1.6, tx + 10, y + r * 2.4);
        SetColor(cr, c, 0.6);
        cairo_stroke(cr);
      }
      // With y pointing down, the arc from pi to 2 pi is the upper half, and closing the path
      // gives the bell its flat underside. It is painted over the tops of the tentacles.
      cairo_arc(cr, x, y, r, kPi, 2 * kPi);
      cairo_close_path(cr);
      SetColor(cr, c, 0.75);
      cairo_fill(cr);
      Glow(cr, x, y - r * 0.4, r * 1.3, c, 0.3);
    }
  } else {
    const double x = rng.Range(300, 700), y = rng.Range(300, 520), r = rng.Range(110, 150);
    const Rgb shell = {0.35, 0.5, 0.25};
    for (int k = 0; k < 4; ++k) {
      // The flippers sit at about 0.6, 2.17, 4.04 and 5.61 radians, and the extra 0.3 turns the
      // last two further round. Flippers and head come before the shell, which covers where they
      // join.
      const double a = 0.6 + k * 1.57 + (k >= 2 ? 0.3 : 0);
      Ellipse(cr, x + std::cos(a) * r, y + std::sin(a) * r * 0.8, r * 0.45, r * 0.18, a);
      SetColor(cr, {0.55, 0.65, 0.4});
      cairo_fill(cr);
    }
    Circle(cr, x + r * 1.15, y, r * 0.3);
    SetColor(cr, {0.55, 0.65, 0.4});
    cairo_fill(cr);
    Circle(cr, x + r * 1.25, y - r * 0.08, r * 0.06);
    SetColor(cr, {0.05, 0.05, 0.05});
    cairo_fill(cr);
    Ellipse(cr, x, y, r, r * 0.75);
    SetColor(cr, shell);
    cairo_fill(cr);
    for (int k = 0; k < 7; ++k) {  // shell plates
      const double a = k * 2 * kPi / 6;
      // Plates 0 to 5 form a ring at steps of 60 degrees, flattened like the shell, and plate 6
      // fills the centre.
      const double px = k == 6 ? x : x + std::cos(a) * r * 0.55, py = k == 6 ? y : y + std::sin(a) * r * 0.42;
      Star(cr, px, py, r * 0.25, r * 0.22, 6, 0);
      SetColor(cr, Mix(shell, {0.75, 0.6, 0.3}, 0.5));
      cairo_fill(cr);
    }
  }
  for (int i = 0; i < 80; ++i) {
    const double x = rng.Range(0, 1000), y = rng.Range(0, 900), r = rng.Range(3, 12);
    Circle(cr, x, y, r);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, {0.9, 1, 1}, 0.55);
    cairo_stroke(cr);
    // The highlight is offset towards the upper left and reaches about 0.67 r from the centre, so
    // it stays inside the bubble.
    Circle(cr, x - r * 0.3, y - r * 0.3, r * 0.25);
    SetColor(cr, {1, 1, 1}, 0.6);
    cairo_fill(cr);
  }
}

}  // namespace art::themes
