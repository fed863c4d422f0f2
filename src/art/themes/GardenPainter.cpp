// Gardens and flowers: meadows, tulip rows and rose bushes with leaves, butterflies and soft light.
#include <cmath>

#include "art/PaintKit.h"
#include "art/themes/Themes.h"

namespace art::themes {

namespace {

// The leaf is built along the x axis from its base at the origin to its tip at len, then placed by
// the transform. angle is therefore the direction in which it grows from x, y.
void Leaf(cairo_t* cr, double x, double y, double len, double angle, const Rgb& c) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, len * 0.3, -len * 0.3, len * 0.7, -len * 0.25, len, 0);
  cairo_curve_to(cr, len * 0.7, len * 0.25, len * 0.3, len * 0.3, 0, 0);
  SetColor(cr, c);
  cairo_fill(cr);
  cairo_set_line_width(cr, len * 0.04);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, len * 0.9, 0);
  SetColor(cr, Darker(c, 0.3));
  cairo_stroke(cr);
  cairo_restore(cr);
}

// x, y is the centre of the head and r its rough radius; the caller draws the stem. A kind other
// than 0 or 1 gives a rose.
void Flower(cairo_t* cr, Rng& rng, double x, double y, double r, const Rgb& c, int kind) {
  if (kind == 0) {  // daisy-like: ring of petals
    const int petals = rng.Int(7, 14);
    const double rot = rng.Range(0, kPi);
    for (int i = 0; i < petals; ++i) {
      const double a = rot + i * 2 * kPi / petals;
      // A petal reaches from 0.05r to 1.05r along its own direction a. The disc of 0.28r drawn
      // afterwards hides the crowded inner ends.
      Ellipse(cr, x + std::cos(a) * r * 0.55, y + std::sin(a) * r * 0.55, r * 0.5, r * 0.2, a);
      SetColor(cr, Jitter(rng, c, 0.05));
      cairo_fill(cr);
    }
    Circle(cr, x, y, r * 0.28);
    SetColor(cr, {0.95, 0.75, 0.15});
    cairo_fill(cr);
    Circle(cr, x - r * 0.08, y - r * 0.08, r * 0.12);
    SetColor(cr, {1, 0.9, 0.5});
    cairo_fill(cr);
  } else if (kind == 1) {  // tulip cup
    cairo_move_to(cr, x - r * 0.6, y - r * 0.5);
    cairo_curve_to(cr, x - r * 0.7, y + r * 0.6, x + r * 0.7, y + r * 0.6, x + r * 0.6, y - r * 0.5);
    // These points cut the rim into three tips with two notches, going from right to left. y grows
    // downwards, so y - 0.6r is the highest point.
    cairo_line_to(cr, x + r * 0.3, y - r * 0.1);
    cairo_line_to(cr, x, y - r * 0.6);
    cairo_line_to(cr, x - r * 0.3, y - r * 0.1);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x - r, y, x + r, y);
    const Rgb l = Lighter(c, 0.3), d = Darker(c, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The source set on cr keeps its own reference, so this releases just the one held here.
    cairo_pattern_destroy(p);
  } else {  // rose: spiral of shaded rings
    for (int i = 0; i < 5; ++i) {
      // Radii shrink from r to 0.28r, so the largest disc must come first or it would cover the
      // rest. Dividing i by 4.0 moves the shade from dark outside to light inside.
      const double rr = r * (1.0 - i * 0.18);
      Circle(cr, x + rng.Range(-2, 2), y + rng.Range(-2, 2), rr);
      SetColor(cr, Mix(Darker(c, 0.3), Lighter(c, 0.3), i / 4.0));
      cairo_fill(cr);
      cairo_set_line_width(cr, r * 0.05);
      // The two random angles may come in either order: cairo adds full turns to the end angle
      // until it is past the start.
      cairo_arc(cr, x, y, rr * 0.85, rng.Range(0, 2 * kPi), rng.Range(0, 2 * kPi));
      SetColor(cr, Darker(c, 0.4), 0.6);
      cairo_stroke(cr);
    }
  }
}

void Butterfly(cairo_t* cr, Rng& rng, double x, double y, double s) {
  const Rgb c = Hsv(rng.Unit(), 0.7, 0.95);
  // side flips both the offsets and the tilts, so one set of numbers draws both wing pairs. The
  // body follows the loop to cover the place where they meet.
  for (int side = -1; side <= 1; side += 2) {
    Ellipse(cr, x + side * s * 0.5, y - s * 0.3, s * 0.55, s * 0.4, side * 0.5);
    SetColor(cr, c);
    cairo_fill(cr);
    Ellipse(cr, x + side * s * 0.4, y + s * 0.35, s * 0.35, s * 0.28, -side * 0.4);
    SetColor(cr, Darker(c, 0.2));
    cairo_fill(cr);
    Circle(cr, x + side * s * 0.55, y - s * 0.35, s * 0.14);
    SetColor(cr, {1, 1, 1}, 0.8);
    cairo_fill(cr);
  }
  Ellipse(cr, x, y, s * 0.08, s * 0.5);
  SetColor(cr, {0.15, 0.1, 0.1});
  cairo_fill(cr);
}

}  // namespace

// The flower type repeats every 3 variants and the background every 2, giving six combinations.
// Variant 4, for example, is tulips in the open scene.
void PaintGarden(cairo_t* cr, Rng& rng, int variant) {
  const int kind = variant % 3;
  // One base hue is shared by all flower heads, which holds the picture's palette together.
  const double hue = rng.Unit();
  // Background: a sky and a hedge, or a soft bokeh of green light for the close-ups.
  if (variant % 2 == 0) {
    FillVertical(cr, 0, 0, 1000, 420, {Jitter(rng, {0.55, 0.75, 0.95}, 0.05), {0.92, 0.95, 0.9}});
    for (int i = 0; i < 7; ++i) Cloud(cr, rng, i * 150 + rng.Range(0, 80), rng.Range(60, 300), rng.Range(120, 260), {1, 1, 1}, 0.8);
    Glow(cr, rng.Range(100, 900), rng.Range(60, 200), 250, {1, 0.95, 0.7}, 0.5);
    for (int i = 0; i < 10; ++i)  // small puffs between the big clouds
      Cloud(cr, rng, i * 100 + rng.Range(0, 60), rng.Range(40, 330), rng.Range(50, 110), {1, 1, 1}, 0.5);
    cairo_set_source_rgb(cr, 0.2, 0.45, 0.22);
    Ridge(cr, rng, 360, 25, 0.6, 1010);
    for (int i = 0; i < 220; ++i) {  // hedge leaves
      Circle(cr, rng.Range(0, 1000), rng.Range(340, 520), rng.Range(10, 26));
      SetColor(cr, Hsv(rng.Range(0.25, 0.38), 0.6, rng.Range(0.3, 0.6)), 0.7);
      cairo_fill(cr);
    }
    // The ground is laid over the hedge from y = 500, cutting off the ridge and leaf circles below
    // it in a straight edge.
    FillVertical(cr, 0, 500, 1000, 500, {{0.4, 0.65, 0.3}, {0.22, 0.45, 0.18}});
  } else {
    FillVertical(cr, 0, 0, 1000, 1000, {Hsv(0.3 + rng.Range(-0.05, 0.05), 0.5, 0.45), Hsv(0.25, 0.6, 0.25)});
    for (int i = 0; i < 40; ++i)
      Glow(cr, rng.Range(0, 1000), rng.Range(0, 1000), rng.Range(40, 140), Hsv(rng.Range(0.15, 0.35), 0.4, 1.0), rng.Range(0.15, 0.4));
  }
  // Grass blades all over the ground.
  cairo_set_line_width(cr, 3);
  for (int i = 0; i < 500; ++i) {
    // The upper limit for roots matches the background: below the hedge in the open scene,
    // anywhere in the close-up. The tests on variant % 2 below have to agree with it.
    const double x = rng.Range(0, 1000), y = rng.Range(variant % 2 == 0 ? 520 : 0, 1010), h = rng.Range(20, 60);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + rng.Range(-5, 5), y - h / 2, x + rng.Range(-15, 15), y - h * 0.8, x + rng.Range(-20, 20), y - h);
    SetColor(cr, Hsv(rng.Range(0.22, 0.36), 0.6, rng.Range(0.35, 0.8)), 0.8);
    cairo_stroke(cr);
  }
  // Flowers from back (small) to front (large), so nearer ones overlap farther ones.
  const int count = kind == 2 ? 26 : 40;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / count;
    // t runs from 0 to just under 1 and drives both position and size. In the open scene t = 0.5
    // gives y near 750 and r between 35.5 and 48.
    const double y = (variant % 2 == 0 ? 520 : 120) + t * (variant % 2 == 0 ? 460 : 860) + rng.Range(-20, 20);
    const double x = rng.Range(20, 980);
    const double r = (variant % 2 == 0 ? 18 : 34) + t * 50 * rng.Range(0.7, 1.2);
    const double stem = r * rng.Range(1.5, 3.0);
    cairo_set_line_width(cr, std::max(2.0, r * 0.12));
    cairo_move_to(cr, x, y + stem);
    cairo_curve_to(cr, x + rng.Range(-10, 10), y + stem / 2, x, y + stem / 3, x, y);
    SetColor(cr, {0.2, 0.45, 0.15});
    cairo_stroke(cr);
    // The two angles mirror each other: -0.6 points up to the right and pi + 0.6 up to the left.
    Leaf(cr, x, y + stem * 0.6, r * 1.1, rng.Chance(0.5) ? -0.6 : kPi + 0.6, Hsv(rng.Range(0.24, 0.34), 0.6, 0.6));
    // About one flower in four is shifted half way round the colour wheel for contrast. The sum
    // can leave the range 0 to 1, so this depends on Hsv accepting such hues.
    const Rgb c = Hsv(hue + rng.Range(-0.12, 0.12) + (rng.Chance(0.25) ? 0.5 : 0), rng.Range(0.5, 0.85), rng.Range(0.8, 1.0));
    // Kind 2 picks a form for each flower, while the other kinds repeat a single form. The head is
    // drawn last to cover the top of the stem.
    Flower(cr, rng, x, y, r, c, kind == 2 ? rng.Int(0, 2) : kind);
  }
  for (int i = 0, n = rng.Int(1, 3); i < n; ++i) Butterfly(cr, rng, rng.Range(100, 900), rng.Range(100, 500), rng.Range(30, 55));
}

}  // namespace art::themes
