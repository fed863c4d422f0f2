// Abstract geometry: shaded triangle fields, concentric rings, a modernist grid of arcs, and overlapping glassy shapes.
#include <cmath>

#include "art/PaintKit.h"
#include "art/themes/Themes.h"

namespace art::themes {

// Chooses one of four abstract patterns by variant % 4, then draws pale curves over whichever was
// chosen. h0 and spread are drawn once, so all parts of a picture share one range of hues.
void PaintGeometry(cairo_t* cr, Rng& rng, int variant) {
  const int kind = variant % 4;
  const double h0 = rng.Unit(), spread = rng.Range(0.3, 0.7);
  // Turns a position into a colour. Hue moves from h0 at the top left to about h0 + spread at the
  // bottom right, and brightness falls from 0.95 at y = 0 to about 0.66 at y = 1000.
  auto field = [&](double x, double y) {  // smooth colour field over the square
    const double t = (x * 0.6 + y * 0.4) / 1000.0;
    return Hsv(h0 + spread * t + 0.05 * std::sin(y * 0.01), 0.55 + 0.3 * std::sin(x * 0.004), 0.55 + 0.4 * (1 - y / 1400.0));
  };
  if (kind == 0) {  // triangle field
    const int n = rng.Int(10, 16);
    const double c = 1000.0 / n;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const double x = i * c, y = j * c;
        const bool flip = ((i + j) % 2) == 0;
        for (int k = 0; k < 2; ++k) {
          cairo_new_path(cr);
          if (flip == (k == 0)) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + c, y);
            cairo_line_to(cr, x, y + c);
          } else {
            cairo_move_to(cr, x + c, y);
            cairo_line_to(cr, x + c, y + c);
            cairo_line_to(cr, x, y + c);
          }
          cairo_close_path(cr);
          // Each facet catches the light a little differently, and a pale edge cuts it from its neighbours.
          const Rgb f = Jitter(rng, field(x + c * (0.3 + k * 0.4), y + c * 0.5), 0.1);
          SetColor(cr, rng.Chance(0.5) ? Lighter(f, rng.Range(0.0, 0.3)) : Darker(f, rng.Range(0.0, 0.25)));
          // The path is preserved so that the stroke below can edge the same triangle.
          cairo_fill_preserve(cr);
          SetColor(cr, {1, 1, 1}, 0.35);
          cairo_set_line_width(cr, 2);
          cairo_stroke(cr);
        }
      }
    // A subject over the field: a low sun of rings or a mountain of darker triangles.
    const double sx = rng.Range(200, 800), sy = rng.Range(200, 800), sr = rng.Range(150, 280);
    for (int k = 0; k < 6; ++k) {
      // Radii step down from sr to 0.25sr. The discs are translucent and painted largest first, so
      // colour builds up towards the middle.
      Circle(cr, sx, sy, sr * (1.0 - k * 0.15));
      SetColor(cr, Hsv(h0 + 0.5 + k * 0.04, 0.7, 0.6 + k * 0.07), 0.55);
      cairo_fill_preserve(cr);
      SetColor(cr, k % 2 ? Rgb{1, 1, 1} : kInk, 0.45);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      for (int r = 0; r < 12; ++r) {
        // Twelve spokes stand pi / 6, about 0.52, apart. The turn of 0.26 per ring is half of
        // that, so spokes fall between those of the ring outside.
        const double a = r * kPi / 6 + k * 0.26;
        // A spoke spans just its own ring, from the next disc's edge to this one's. For k = 1 that
        // is 0.7sr to 0.85sr.
        cairo_move_to(cr, sx + std::cos(a) * sr * (0.85 - k * 0.15), sy + std::sin(a) * sr * (0.85 - k * 0.15));
        cairo_line_to(cr, sx + std::cos(a) * sr * (1.0 - k * 0.15), sy + std::sin(a) * sr * (1.0 - k * 0.15));
      }
      SetColor(cr, {1, 1, 1}, 0.5);
      cairo_set_line_width(cr, 2.5);
      cairo_stroke(cr);
    }
  } else if (kind == 1) {  // concentric rings around several centres
    for (int i = 0; i < 20; ++i) {  // diagonal bands under the rings
      // Each band leans 1000 to the right on its way down. Together the 20 bands cover x from
      // -1000 to 1000 at the top and 0 to 2000 at the bottom, so the square is filled corner to
      // corner.
      cairo_move_to(cr, i * 100 - 1000, 0);
      cairo_line_to(cr, i * 100 - 900, 0);
      cairo_line_to(cr, i * 100 + 100, 1000);
      cairo_line_to(cr, i * 100, 1000);
      cairo_close_path(cr);
      SetColor(cr, Jitter(rng, field(i * 50, 500), 0.1));
      cairo_fill(cr);
    }
    for (int k = 0, n = rng.Int(6, 9); k < n; ++k) {
      const double cx = rng.Range(0, 1000), cy = rng.Range(0, 1000), rmax = rng.Range(120, 380);
      int ring = 0;
      // Discs shrink by a random step and each covers the middle of the one before, leaving a
      // ring. The smallest start, 120, still gives at least three, as in 120, 80, 40.
      for (double r = rmax; r > 10; r -= rng.Range(18, 40), ++ring) {
        Circle(cr, cx, cy, r);
        // Alternate light and dark rings with a fine pale edge, so each ring reads on its own.
        const Rgb c = Jitter(rng, field(cx + r, cy - r * 0.5), 0.12);
        SetColor(cr, ring % 2 ? Lighter(c, 0.3) : Darker(c, 0.2), 0.9);
        cairo_fill_preserve(cr);
        SetColor(cr, {1, 1, 1}, 0.55);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
      }
    }
  } else if (kind == 2) {  // modernist grid: each square holds an arc, a half disc or a bar
    const int n = rng.Int(5, 7);
    const double c = 1000.0 / n;
    const Rgb pal[5] = {Hsv(h0, 0.8, 0.85), Hsv(h0 + 0.5, 0.7, 0.8), Hsv(h0 + 0.12, 0.7, 0.95), {0.96, 0.93, 0.86}, {0.15, 0.15, 0.2}};
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const double x = i * c, y = j * c;
        const int bg = rng.Int(0, 4);
        int fg = rng.Int(0, 4);
        // A clash moves two places on in the palette, so 4 becomes 1. The shape therefore never
        // takes the background's colour.
        if (fg == bg) fg = (fg + 2) % 5;
        cairo_rectangle(cr, x, y, c, c);
        SetColor(cr, pal[bg]);
        cairo_fill(cr);
        const int shape = rng.Int(0, 4), rot = rng.Int(0, 3);
        cairo_save(cr);
        // Turns the cell about its centre by quarter turns, then shifts back. The shapes below can
        // use plain coordinates from 0 to c and still land inside the cell.
        cairo_translate(cr, x + c / 2, y + c / 2);
        cairo_rotate(cr, rot * kPi / 2);
        cairo_translate(cr, -c / 2, -c / 2);
        SetColor(cr, pal[fg]);
        if (shape == 0) {
          cairo_move_to(cr, 0, 0);
          // Starting from the corner makes the arc add a straight edge to its first point, so the
          // closed path is a quarter disc of radius c.
          cairo_arc(cr, 0, 0, c, 0, kPi / 2);
          cairo_close_path(cr);
          cairo_fill(cr);
        } else if (shape == 1) {
          // The centre is the middle of the bottom edge, and pi to 2 pi is the upper half, so the
          // half disc stands on that edge before rotation.
          cairo_arc(cr, c / 2, c, c / 2, kPi, 2 * kPi);
          cairo_fill(cr);
        } else if (shape == 2) {
          Circle(cr, c / 2, c / 2, c * 0.32);
          cairo_fill(cr);
          Circle(cr, c / 2, c / 2, c * 0.14);
          // The hole is not cut out but painted over in the background colour, so it has to come
          // after the larger disc.
          SetColor(cr, pal[bg]);
          cairo_fill(cr);
        } else if (shape == 3) {
          cairo_move_to(cr, 0, 0);
          cairo_line_to(cr, c, c);
          cairo_line_to(cr, 0, c);
          cairo_close_path(cr);
          cairo_fill(cr);
        } else {
          for (int s = 0; s < 3; ++s) cairo_rectangle(cr, c * (0.15 + s * 0.27), c * 0.1, c * 0.14, c * 0.8);
          cairo_fill(cr);
        }
        // Drops the cell's rotation and shift. The next cell's x and y are measured from the whole
        // picture and would land wrongly without it.
        cairo_restore(cr);
      }
  } else {  // overlapping translucent shapes with soft gradients
    FillVertical(cr, 0, 0, 1000, 1000, {Hsv(h0, 0.3, 0.95), Hsv(h0 + spread, 0.4, 0.7)});
    for (int i = 0; i < 45; ++i) {
      const double x = rng.Range(-50, 1050), y = rng.Range(-50, 1050), s = rng.Range(60, 260);
      const int shape = rng.Int(0, 2);
      if (shape == 0) {
        Circle(cr, x, y, s / 2);
      } else if (shape == 1) {
        // The inner radius comes to about 0.33 of the outer. For s = 200 that is 100 and 33, where
        // straight sides would need 50, so the triangle's sides bend inwards.
        Star(cr, x, y, s / 2, s / 2 * std::cos(kPi / 3) / std::cos(kPi / 6) * 0.58, 3, rng.Range(0, kPi));
      } else {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rng.Range(0, kPi));
        cairo_rectangle(cr, -s / 2, -s / 4, s, s / 2);
        // The rectangle was turned as it was added to the path, so it keeps its angle here and
        // shares the fill and stroke below with the other shapes.
        cairo_restore(cr);
      }
      SetColor(cr, Hsv(h0 + rng.Range(-0.1, spread + 0.1), rng.Range(0.5, 0.9), rng.Range(0.5, 1.0)), rng.Range(0.35, 0.7));
      cairo_fill_preserve(cr);
      SetColor(cr, rng.Chance(0.5) ? Rgb{1, 1, 1} : kInk, 0.5);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
    }
  }
  // Fine lines across the whole field: they break any remaining flat area into distinguishable parts.
  cairo_set_line_width(cr, 2.5);
  for (int i = 0; i < 14; ++i) {
    const double y = rng.Range(0, 1000);
    cairo_move_to(cr, -10, y);
    // Curves start and end 10 outside the square, so no line ends show at its sides. The shifted
    // control points bend each one differently.
    cairo_curve_to(cr, 300, y + rng.Range(-200, 200), 700, y + rng.Range(-200, 200), 1010, y + rng.Range(-100, 100));
    SetColor(cr, {1, 1, 1}, 0.22);
    cairo_stroke(cr);
  }
}

}  // namespace art::themes
