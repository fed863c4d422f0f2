// Animals drawn from simple shapes (cat, owl, fox, penguin, fish, bird), each in a fitting setting.
#include <cmath>

#include "art/PaintKit.h"
#include "art/themes/Themes.h"

namespace art::themes {

namespace {

// Stacks discs of shrinking size, so the order of the fills matters: white, iris, pupil, then a
// glint shifted up and left. The glint spans about 0.24r to 0.54r from the centre, so it crosses
// the pupil's edge at 0.35r but stays inside the iris at 0.65r.
void Eye(cairo_t* cr, double x, double y, double r, const Rgb& iris) {
  Circle(cr, x, y, r);
  SetColor(cr, {1, 1, 1});
  cairo_fill(cr);
  Circle(cr, x, y, r * 0.65);
  SetColor(cr, iris);
  cairo_fill(cr);
  Circle(cr, x, y, r * 0.35);
  SetColor(cr, {0.05, 0.05, 0.08});
  cairo_fill(cr);
  Circle(cr, x - r * 0.25, y - r * 0.3, r * 0.15);
  SetColor(cr, {1, 1, 1});
  cairo_fill(cr);
}

// Appends to the context's current path and then fills it, so callers must have filled or stroked
// their own path first; leftovers would be painted in this colour too.
void Tri(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2, const Rgb& c) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  cairo_close_path(cr);
  SetColor(cr, c);
  cairo_fill(cr);
}

// Paints back to front around (cx, cy), the middle of the figure, with s as the unit of length. Y
// grows downwards, so cy - s * 0.5 is near the top of the head and cy + s * 1.05 is the bottom of
// the body.
void Cat(cairo_t* cr, Rng& rng, double cx, double cy, double s) {
  const Rgb fur = Jitter(rng, rng.Chance(0.5) ? Rgb{0.9, 0.6, 0.3} : Rgb{0.45, 0.45, 0.5}, 0.08);
  // Tail, body, head, ears.
  cairo_set_line_width(cr, s * 0.12);
  // The cap stays set on the context, so the stripes and whiskers stroked further down get round
  // ends as well.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, cx + s * 0.5, cy + s * 0.9);
  cairo_curve_to(cr, cx + s * 1.2, cy + s * 0.9, cx + s * 1.1, cy + s * 0.1, cx + s * 0.9, cy - s * 0.1);
  SetColor(cr, Darker(fur, 0.1));
  cairo_stroke(cr);
  Ellipse(cr, cx, cy + s * 0.55, s * 0.6, s * 0.5);
  SetColor(cr, fur);
  cairo_fill(cr);
  Ellipse(cr, cx, cy + s * 0.65, s * 0.3, s * 0.35);
  SetColor(cr, Lighter(fur, 0.5));
  cairo_fill(cr);
  // Ears come before the head, whose ellipse then hides their inner lower corners and makes them
  // look attached.
  Tri(cr, cx - s * 0.5, cy - s * 0.2, cx - s * 0.42, cy - s * 0.75, cx - s * 0.1, cy - s * 0.4, fur);
  Tri(cr, cx + s * 0.5, cy - s * 0.2, cx + s * 0.42, cy - s * 0.75, cx + s * 0.1, cy - s * 0.4, fur);
  Tri(cr, cx - s * 0.43, cy - s * 0.3, cx - s * 0.4, cy - s * 0.62, cx - s * 0.2, cy - s * 0.42, {0.95, 0.65, 0.7});
  Tri(cr, cx + s * 0.43, cy - s * 0.3, cx + s * 0.4, cy - s * 0.62, cx + s * 0.2, cy - s * 0.42, {0.95, 0.65, 0.7});
  Ellipse(cr, cx, cy - s * 0.1, s * 0.5, s * 0.42);
  SetColor(cr, fur);
  cairo_fill(cr);
  cairo_set_line_width(cr, s * 0.04);
  for (int i = 0; i < 3; ++i) {  // stripes
    // The stripes fan out upwards: the tops are 0.12s apart and the lower ends 0.08s, so the left
    // one runs from -0.12s to -0.08s and the middle one is upright.
    cairo_move_to(cr, cx - s * 0.12 + i * s * 0.12, cy - s * 0.5);
    cairo_line_to(cr, cx - s * 0.08 + i * s * 0.08, cy - s * 0.32);
    SetColor(cr, Darker(fur, 0.3));
    cairo_stroke(cr);
  }
  Eye(cr, cx - s * 0.2, cy - s * 0.12, s * 0.1, {0.4, 0.75, 0.3});
  Eye(cr, cx + s * 0.2, cy - s * 0.12, s * 0.1, {0.4, 0.75, 0.3});
  Tri(cr, cx - s * 0.05, cy + s * 0.02, cx + s * 0.05, cy + s * 0.02, cx, cy + s * 0.08, {0.9, 0.45, 0.5});
  cairo_set_line_width(cr, s * 0.015);
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 3; ++i) {
      cairo_move_to(cr, cx + side * s * 0.12, cy + s * 0.08);
      // Three whiskers leave one point beside the nose and end at heights 0, 0.07s and 0.14s below
      // cy; side mirrors them.
      cairo_line_to(cr, cx + side * s * 0.55, cy + s * (0.0 + i * 0.07));
      SetColor(cr, {0.2, 0.2, 0.2});
      cairo_stroke(cr);
    }
}

// The body and belly go down first, then the feathers on the belly, and last the mirrored wings,
// tufts and eyes with the beak between them.
void Owl(cairo_t* cr, Rng& rng, double cx, double cy, double s) {
  const Rgb body = Jitter(rng, {0.55, 0.38, 0.25}, 0.08);
  Ellipse(cr, cx, cy + s * 0.2, s * 0.55, s * 0.75);
  SetColor(cr, body);
  cairo_fill(cr);
  Ellipse(cr, cx, cy + s * 0.4, s * 0.35, s * 0.45);
  SetColor(cr, Lighter(body, 0.45));
  cairo_fill(cr);
  for (int r = 0; r < 4; ++r)  // breast feathers
    for (int k = -2; k <= 2; ++k) {
      // With y growing downwards, an arc from 0 to pi is the lower half of the circle, a small U.
      // Odd rows shift by 0.06s, half the spacing, so the feathers interlock. Stroking inside the
      // loop empties the path; otherwise cairo_arc would join each feather to the previous one
      // with a line.
      cairo_arc(cr, cx + k * s * 0.12 + (r % 2) * s * 0.06, cy + s * (0.12 + r * 0.14), s * 0.05, 0, kPi);
      SetColor(cr, Darker(body, 0.1));
      cairo_set_line_width(cr, s * 0.02);
      cairo_stroke(cr);
    }
  for (int side = -1; side <= 1; side += 2) {
    // The tilt is multiplied by side like the x offset, which makes the two wings true mirror
    // images.
    Ellipse(cr, cx + side * s * 0.5, cy + s * 0.25, s * 0.18, s * 0.45, side * 0.2);
    SetColor(cr, Darker(body, 0.2));
    cairo_fill(cr);
    Tri(cr, cx + side * s * 0.15, cy - s * 0.5, cx + side * s * 0.5, cy - s * 0.85, cx + side * s * 0.45, cy - s * 0.35, Darker(body, 0.15));
    // The pale discs have radius 0.2s at 0.22s from the middle, so they leave a narrow gap of
    // 0.04s between them.
    Circle(cr, cx + side * s * 0.22, cy - s * 0.25, s * 0.2);
    SetColor(cr, Lighter(body, 0.6));
    cairo_fill(cr);
    Eye(cr, cx + side * s * 0.22, cy - s * 0.25, s * 0.14, {0.95, 0.7, 0.1});
  }
  Tri(cr, cx - s * 0.06, cy - s * 0.12, cx + s * 0.06, cy - s * 0.12, cx, cy + s * 0.02, {0.95, 0.65, 0.2});
}

// Tail, body, ears and face are layered in that order, so the head overlaps the ears and the body.
// The face is a downward triangle, with two pale cheek triangles meeting at its tip.
void Fox(cairo_t* cr, Rng& rng, double cx, double cy, double s) {
  const Rgb fur = Jitter(rng, {0.9, 0.45, 0.15}, 0.06);
  // The outline is left open at its root; cairo_fill closes it with a straight edge from (0.4s,
  // 0.6s) back to (0.4s, 0.8s).
  cairo_move_to(cr, cx + s * 0.4, cy + s * 0.8);
  cairo_curve_to(cr, cx + s * 1.3, cy + s * 1.0, cx + s * 1.3, cy + s * 0.1, cx + s * 0.9, cy + s * 0.2);
  cairo_curve_to(cr, cx + s * 1.0, cy + s * 0.6, cx + s * 0.7, cy + s * 0.7, cx + s * 0.4, cy + s * 0.6);
  SetColor(cr, fur);
  cairo_fill(cr);
  Circle(cr, cx + s * 0.98, cy + s * 0.3, s * 0.12);
  SetColor(cr, {1, 1, 1});
  cairo_fill(cr);
  Ellipse(cr, cx, cy + s * 0.55, s * 0.45, s * 0.45);
  SetColor(cr, fur);
  cairo_fill(cr);
  Ellipse(cr, cx, cy + s * 0.6, s * 0.22, s * 0.32);
  SetColor(cr, {0.98, 0.95, 0.9});
  cairo_fill(cr);
  Tri(cr, cx - s * 0.45, cy - s * 0.2, cx - s * 0.35, cy - s * 0.8, cx - s * 0.05, cy - s * 0.35, fur);
  Tri(cr, cx + s * 0.45, cy - s * 0.2, cx + s * 0.35, cy - s * 0.8, cx + s * 0.05, cy - s * 0.35, fur);
  Tri(cr, cx - s * 0.38, cy - s * 0.3, cx - s * 0.34, cy - s * 0.65, cx - s * 0.15, cy - s * 0.38, {0.2, 0.12, 0.1});
  Tri(cr, cx + s * 0.38, cy - s * 0.3, cx + s * 0.34, cy - s * 0.65, cx + s * 0.15, cy - s * 0.38, {0.2, 0.12, 0.1});
  cairo_move_to(cr, cx - s * 0.55, cy - s * 0.25);
  cairo_line_to(cr, cx + s * 0.55, cy - s * 0.25);
  cairo_line_to(cr, cx, cy + s * 0.28);
  cairo_close_path(cr);
  SetColor(cr, fur);
  cairo_fill(cr);
  Tri(cr, cx - s * 0.5, cy - s * 0.1, cx - s * 0.05, cy + s * 0.05, cx, cy + s * 0.28, {0.98, 0.95, 0.9});
  Tri(cr, cx + s * 0.5, cy - s * 0.1, cx + s * 0.05, cy + s * 0.05, cx, cy + s * 0.28, {0.98, 0.95, 0.9});
  Circle(cr, cx, cy + s * 0.25, s * 0.05);
  SetColor(cr, {0.1, 0.08, 0.08});
  cairo_fill(cr);
  // No colour is set for the eyes: they use the near-black still in force from the nose, so a
  // colour change between the two would show here.
  Ellipse(cr, cx - s * 0.2, cy - s * 0.12, s * 0.06, s * 0.045);
  Ellipse(cr, cx + s * 0.2, cy - s * 0.12, s * 0.06, s * 0.045);
  cairo_fill(cr);
}

// The dark body reaches down to cy + s, exactly the height of the feet's centres, so the feet
// stick out half below it.
void Penguin(cairo_t* cr, Rng& rng, double cx, double cy, double s) {
  Ellipse(cr, cx, cy + s * 0.2, s * 0.5, s * 0.8);
  SetColor(cr, {0.12, 0.14, 0.2});
  cairo_fill(cr);
  Ellipse(cr, cx, cy + s * 0.3, s * 0.34, s * 0.62);
  SetColor(cr, {0.97, 0.97, 0.95});
  cairo_fill(cr);
  for (int side = -1; side <= 1; side += 2) {
    // The minus sign turns the flippers the opposite way to the owl's wings, mirrored by side.
    Ellipse(cr, cx + side * s * 0.5, cy + s * 0.25, s * 0.12, s * 0.42, -side * 0.35);
    SetColor(cr, {0.12, 0.14, 0.2});
    cairo_fill(cr);
    Ellipse(cr, cx + side * s * 0.18, cy + s * 1.0, s * 0.16, s * 0.07);
    SetColor(cr, {0.95, 0.6, 0.15});
    cairo_fill(cr);
    Eye(cr, cx + side * s * 0.14, cy - s * 0.3, s * 0.07, {0.3, 0.2, 0.1});
    Circle(cr, cx + side * s * 0.25, cy - s * 0.1, s * 0.07);
    SetColor(cr, {1.0, 0.6, 0.6}, 0.6);
    cairo_fill(cr);
  }
  Tri(cr, cx - s * 0.08, cy - s * 0.18, cx + s * 0.08, cy - s * 0.18, cx, cy - s * 0.05, {0.95, 0.6, 0.15});
  // The band starts at cy - 0.02s, just under the beak's tip at cy - 0.05s. Band and hanging end
  // share one path and one fill, so they get the same random hue.
  if (rng.Chance(0.6)) {  // a scarf
    RoundedRect(cr, cx - s * 0.4, cy - s * 0.02, s * 0.8, s * 0.12, s * 0.05);
    RoundedRect(cr, cx + s * 0.1, cy, s * 0.12, s * 0.4, s * 0.05);
    SetColor(cr, Hsv(rng.Unit(), 0.7, 0.85));
    cairo_fill(cr);
  }
}

// The fish faces left, with its tail on the right. The caller picks the hue, so a main fish and
// its small companions can be coloured by different rules.
void Fish(cairo_t* cr, Rng& rng, double cx, double cy, double s, double hue) {
  const Rgb c = Hsv(hue, 0.75, 0.95);
  // The tail's point at 0.6s lies inside the body's 0.7s radius, so the body painted next covers
  // the joint.
  cairo_move_to(cr, cx + s * 0.6, cy);
  cairo_line_to(cr, cx + s * 1.0, cy - s * 0.35);
  cairo_line_to(cr, cx + s * 1.0, cy + s * 0.35);
  cairo_close_path(cr);
  SetColor(cr, Darker(c, 0.15));
  cairo_fill(cr);
  Ellipse(cr, cx, cy, s * 0.7, s * 0.45);
  SetColor(cr, c);
  cairo_fill(cr);
  // A cairo clip can only shrink until the state is restored. Without this save and its restore,
  // the eye and whatever is painted later would be cut to this fish's outline.
  cairo_save(cr);
  // The body's ellipse is built again because the fill above emptied the path.
  Ellipse(cr, cx, cy, s * 0.7, s * 0.45);
  cairo_clip(cr);
  for (int i = 0; i < 3; ++i) {
    // Bars cover -0.35s to -0.25s, -0.05s to 0.05s and 0.25s to 0.35s. They are taller than the
    // body, 0.5s against 0.45s each way, and the clip trims them to its curve.
    cairo_rectangle(cr, cx - s * 0.35 + i * s * 0.3, cy - s * 0.5, s * 0.1, s);
    SetColor(cr, {1, 1, 1}, 0.85);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // Painted after the stripes because the eye, from -0.5s to -0.3s, overlaps the first one.
  Eye(cr, cx - s * 0.4, cy - s * 0.08, s * 0.1, {0.1, 0.1, 0.1});
  (void)rng;
}

// The bird faces left: beak and eye are at negative offsets, the tail at positive ones. The wing
// goes over the belly and the body, and the tail over the wing's end.
void Bird(cairo_t* cr, Rng& rng, double cx, double cy, double s) {
  const Rgb c = Hsv(rng.Range(0.5, 0.65), 0.7, 0.85);
  Ellipse(cr, cx, cy + s * 0.1, s * 0.55, s * 0.45);
  SetColor(cr, c);
  cairo_fill(cr);
  Ellipse(cr, cx - s * 0.05, cy + s * 0.25, s * 0.35, s * 0.25);
  SetColor(cr, {0.98, 0.85, 0.6});
  cairo_fill(cr);
  Ellipse(cr, cx + s * 0.25, cy + s * 0.05, s * 0.35, s * 0.2, 0.5);
  SetColor(cr, Darker(c, 0.25));
  cairo_fill(cr);
  Tri(cr, cx + s * 0.5, cy, cx + s * 1.0, cy - s * 0.15, cx + s * 0.95, cy + s * 0.2, Darker(c, 0.3));
  Tri(cr, cx - s * 0.5, cy - s * 0.05, cx - s * 0.75, cy + s * 0.03, cx - s * 0.5, cy + s * 0.1, {0.95, 0.65, 0.15});
  Eye(cr, cx - s * 0.28, cy - s * 0.1, s * 0.08, {0.1, 0.1, 0.1});
}

}  // namespace

// The table's order must match the kind branches in PaintAnimal, or a picture is filed under the
// wrong setting. Variant 9 gives 9 % 6 = 3, the penguin, hence Winter. The variant must not be
// negative, since % keeps the sign and the result is an index.
Setting AnimalSetting(int variant) {
  static constexpr Setting kByKind[6] = {Setting::Indoor, Setting::Night,      Setting::Outdoor,
                                         Setting::Winter, Setting::Underwater, Setting::Outdoor};
  return kByKind[variant % 6];
}

// Paints one picture in a 1000 x 1000 coordinate space, back to front: background, props, then the
// animal. The branches build their scenery around cx, cy and s, so the animal appears to sit on
// its cushion, branch or ice.
void PaintAnimal(cairo_t* cr, Rng& rng, int variant) {
  const int kind = variant % 6;
  // These values are drawn before any branch, and each draw advances the shared generator. Adding,
  // removing or reordering a draw changes what is painted after it for the same generator state.
  const double s = rng.Range(290, 360);
  const double cx = rng.Range(360, 640), cy = rng.Range(380, 470);
  const double bgHue = rng.Unit();
  if (kind == 0) {  // cat on a cushion by a patterned wall
    const Rgb wall = Hsv(bgHue, 0.35, 0.8);
    FillVertical(cr, 0, 0, 1000, 1000, {Lighter(wall, 0.15), Darker(wall, 0.3)});
    for (int x = 0; x < 10; ++x) {  // striped wallpaper with a motif of varied colours
      cairo_rectangle(cr, x * 100, 0, 45, 1000);
      SetColor(cr, Darker(wall, 0.12), 0.6);
      cairo_fill(cr);
    }
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        // Odd rows move right by 50, half a step, so their last star is centred on the right edge
        // at x = 1000.
        Star(cr, 50 + x * 100 + (y % 2) * 50, 50 + y * 100, 22, 9, 4 + (x + y) % 3, 0.3 * (x + y));
        // The factor x * 3 + y, taken modulo 5, changes by 3 along a row and by 1 down a column,
        // so stars next to each other in the grid never get the same hue step. Row 0 starts with
        // 0, 3, 1, 4, 2.
        SetColor(cr, Hsv(bgHue + 0.1 * ((x * 3 + y) % 5), 0.5, 0.95), 0.8);
        cairo_fill(cr);
      }
    // The floor is painted over the lower end of the wallpaper and its stars, so those loops need
    // not stop at 820.
    FillVertical(cr, 0, 820, 1000, 180, {{0.55, 0.38, 0.25}, {0.35, 0.22, 0.14}});
    for (int i = 0; i < 6; ++i) {
      cairo_rectangle(cr, 0, 830 + i * 30, 1000, 4);
      SetColor(cr, {0, 0, 0}, 0.25);
      cairo_fill(cr);
    }
    // The cushion's centre is at cy + 1.05s, where the cat's body ends, so the cat sinks into its
    // middle.
    Ellipse(cr, cx, cy + s * 1.05, s * 1.2, s * 0.35);
    SetColor(cr, Hsv(rng.Unit(), 0.6, 0.75));
    cairo_fill(cr);
    Cat(cr, rng, cx, cy, s);
  } else if (kind == 1) {  // owl on a branch at night
    FillVertical(cr, 0, 0, 1000, 1000, {Hsv(0.6 + bgHue * 0.15, 0.7, 0.2), Hsv(0.7 + bgHue * 0.1, 0.5, 0.4)});
    for (int i = 0; i < 30; ++i)  // fireflies
      Glow(cr, rng.Range(0, 1000), rng.Range(0, 1000), rng.Range(20, 40), {1, 0.95, 0.5}, 0.7);
    for (int i = 0; i < 400; ++i) {
      Circle(cr, rng.Range(0, 1000), rng.Range(0, 1000), rng.Range(0.8, 3.5));
      SetColor(cr, {1, 1, 0.9}, rng.Range(0.3, 1));
      cairo_fill(cr);
    }
    const double moonX = rng.Range(150, 850), moonY = rng.Range(100, 250);
    // The halo comes first so that the moon's disc keeps a sharp edge on top of it.
    Glow(cr, moonX, moonY, 320, {1, 0.95, 0.8}, 0.6);
    Circle(cr, moonX, moonY, 55);
    SetColor(cr, {1, 0.97, 0.85});
    cairo_fill(cr);
    for (int i = 0; i < 8; ++i)  // distant trees
      Tree(cr, rng, i * 130 + rng.Range(0, 60), 1000, rng.Range(300, 650), Hsv(0.45, 0.5, 0.2 + bgHue * 0.1), true);
    cairo_set_line_width(cr, 50);
    // The branch starts and ends 10 units outside the picture, so its ends are not seen. It runs
    // near cy + s, just under the owl's body, which ends at cy + 0.95s.
    cairo_move_to(cr, -10, cy + s * 1.0);
    cairo_curve_to(cr, 300, cy + s * 0.9, 700, cy + s * 1.1, 1010, cy + s * 0.95);
    SetColor(cr, {0.3, 0.2, 0.12});
    cairo_stroke(cr);
    for (int i = 0; i < 24; ++i) {
      // The lower bound is at most about 470 + 0.7 * 360 = 722, so the range up to 1000 stays the
      // right way round.
      const double x = rng.Range(0, 1000), y = rng.Range(cy + s * 0.7, 1000);
      Ellipse(cr, x, y, 40, 16, rng.Range(-1, 1));
      SetColor(cr, Hsv(rng.Range(0.25, 0.4), 0.6, 0.5));
      cairo_fill(cr);
    }
    Owl(cr, rng, cx, cy, s);
  } else if (kind == 2) {  // fox in an autumn wood
    FillVertical(cr, 0, 0, 1000, 1000, {Hsv(0.08 + bgHue * 0.06, 0.45, 0.95), Hsv(0.03, 0.7, 0.6)});
    for (int i = 0; i < 9; ++i) {  // trunks, far ones paler, each with its bark
      const double x = rng.Range(0, 1000), w = rng.Range(20, 60), far = rng.Range(0.0, 0.5);
      cairo_rectangle(cr, x, -10, w, 1020);
      FillOutlined(cr, Mix({0.45, 0.3, 0.2}, {0.95, 0.75, 0.55}, far), 2.5);
      // The marks keep between a quarter and three quarters of the trunk's width and gather in one
      // path, stroked once after the loop. The step is at least 50, so the loop ends.
      for (double by = rng.Range(20, 80); by < 1000; by += rng.Range(50, 110)) {
        cairo_move_to(cr, x + w * 0.25, by);
        cairo_curve_to(cr, x + w * 0.4, by + 12, x + w * 0.6, by - 12, x + w * 0.75, by);
      }
      SetColor(cr, kInk, 0.45);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
    // Toadstools among the fallen leaves.
    for (int i = 0, n = rng.Int(4, 7); i < n; ++i) {
      const double x = rng.Range(30, 970), y = rng.Range(820, 980), m = rng.Range(16, 28);
      cairo_rectangle(cr, x - m * 0.25, y - m, m * 0.5, m);
      FillOutlined(cr, {0.97, 0.93, 0.85}, 2);
      // From pi to 2 pi is the upper half of the circle; closing the path draws the cap's flat
      // underside.
      cairo_arc(cr, x, y - m, m, kPi, 2 * kPi);
      cairo_close_path(cr);
      FillOutlined(cr, {0.85, 0.15, 0.1}, 2);
      // The three spots sit at -0.45m, 0 and 0.45m, the middle one 0.2m higher, and share the fill
      // below.
      for (int k = 0; k < 3; ++k) Circle(cr, x + (k - 1) * m * 0.45, y - m * (1.35 + (k % 2) * 0.2), m * 0.12);
      SetColor(cr, {1, 1, 1});
      cairo_fill(cr);
    }
    for (int i = 0; i < 260; ++i) {
      Ellipse(cr, rng.Range(0, 1000), rng.Range(0, 1000), rng.Range(8, 18), rng.Range(4, 8), rng.Range(0, kPi));
      SetColor(cr, Hsv(rng.Range(0.0, 0.13), 0.8, rng.Range(0.6, 1.0)), 0.85);
      // One leaf in four gets an ink outline, 65 of the 260. The fill must preserve the path here,
      // because a plain fill empties it and leaves the stroke nothing to draw.
      if (i % 4 == 0) {
        cairo_fill_preserve(cr);
        SetColor(cr, kInk, 0.6);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
      } else {
        cairo_fill(cr);
      }
    }
    // The shift left makes room for the tail. With cx = 640 and s = 360 its white tip would reach
    // 640 + 1.1 * 360 = 1036; moved by 72 it ends at 964.
    Fox(cr, rng, cx - s * 0.2, cy, s);
  } else if (kind == 3) {  // penguin on the ice
    // Dividing by 6 first makes the sky change once per full round of animals: variants 3, 9 and
    // 15 give skies 0, 1 and 2, and 21 starts again at 0.
    const int sky = variant / 6 % 3;
    if (sky == 0) FillVertical(cr, 0, 0, 1000, 620, {{0.3, 0.6, 0.95}, {0.85, 0.95, 1.0}});
    if (sky == 1) FillVertical(cr, 0, 0, 1000, 620, {{0.35, 0.3, 0.6}, {1.0, 0.7, 0.55}});
    if (sky == 2) {  // night with an aurora
      FillVertical(cr, 0, 0, 1000, 620, {{0.02, 0.05, 0.15}, {0.1, 0.2, 0.35}});
      // The glows are 35 apart but at least 70 in size, so they merge into one band that waves
      // between y = 110 and 290; bgHue shifts the wave's phase.
      for (int i = 0; i < 30; ++i)
        Glow(cr, i * 35 + rng.Range(-10, 10), 200 + std::sin(i * 0.4 + bgHue * 6) * 90, rng.Range(70, 130),
             Hsv(0.35 + rng.Range(-0.05, 0.1), 0.7, 1.0), 0.3);
    }
    for (int i = 0; i < 5; ++i) {  // icebergs with a shaded side
      const double x = rng.Range(0, 1000), h = rng.Range(80, 220);
      cairo_move_to(cr, x - h, 620);
      cairo_line_to(cr, x - h * 0.3, 620 - h * 0.7);
      cairo_line_to(cr, x, 620 - h);
      cairo_line_to(cr, x + h * 0.35, 620 - h * 0.55);
      cairo_line_to(cr, x + h * 0.8, 620);
      cairo_close_path(cr);
      FillOutlined(cr, Hsv(0.55, rng.Range(0.05, 0.2), rng.Range(0.85, 1.0)), 2.5);
      // The shaded side reuses the berg's right-hand outline from the peak down, then returns
      // along a line inside it.
      cairo_move_to(cr, x, 620 - h);
      cairo_line_to(cr, x + h * 0.35, 620 - h * 0.55);
      cairo_line_to(cr, x + h * 0.8, 620);
      cairo_line_to(cr, x + h * 0.1, 620);
      cairo_close_path(cr);
      SetColor(cr, {0.55, 0.7, 0.9}, 0.45);
      cairo_fill(cr);
    }
    // The snow starts at 600, above the sky's lower edge and the bergs' feet at 620, so it hides
    // both.
    FillVertical(cr, 0, 600, 1000, 400, {{0.92, 0.96, 1.0}, {0.7, 0.82, 0.92}});
    for (int i = 0; i < 7; ++i) {  // snow drifts with blue shadows
      const double y = 640 + i * 55;
      cairo_move_to(cr, -10, y);
      cairo_curve_to(cr, 300, y - rng.Range(10, 50), 650, y + rng.Range(-20, 40), 1010, y - rng.Range(0, 30));
      cairo_line_to(cr, 1010, y + 30);
      cairo_line_to(cr, -10, y + 30);
      cairo_close_path(cr);
      SetColor(cr, Hsv(0.58, rng.Range(0.1, 0.3), rng.Range(0.75, 0.95)), 0.6);
      cairo_fill(cr);
    }
    for (int i = 0; i < 300; ++i) {
      Circle(cr, rng.Range(0, 1000), rng.Range(0, 1000), rng.Range(1.5, 5));
      SetColor(cr, {1, 1, 1}, rng.Range(0.5, 0.95));
      cairo_fill(cr);
    }
    // An igloo of snow blocks.
    const double ix = cx > 500 ? rng.Range(90, 260) : rng.Range(740, 910), iy = rng.Range(700, 760), ir = rng.Range(70, 100);
    // The igloo stands on the side away from the penguin: a cx above 500 puts ix between 90 and
    // 260, otherwise between 740 and 910.
    cairo_arc(cr, ix, iy, ir, kPi, 2 * kPi);
    cairo_close_path(cr);
    FillOutlined(cr, {0.96, 0.98, 1.0}, 2.5);
    for (int r = 1; r < 4; ++r) {
      // Half the dome's width at this height, by Pythagoras: with ir = 80 and r = 2 the line is 40
      // above the base and half is sqrt(6400 - 1600), about 69.
      const double yy = iy - ir * r / 4.0, half = std::sqrt(ir * ir - (iy - yy) * (iy - yy));
      cairo_move_to(cr, ix - half, yy);
      cairo_line_to(cr, ix + half, yy);
      // Joints are 40 apart and start 20 further in on odd courses, like brickwork. They hang down
      // from the line into the wider part of the dome.
      for (double bx = ix - half + (r % 2) * 20; bx < ix + half; bx += 40) {
        cairo_move_to(cr, bx, yy);
        cairo_line_to(cr, bx, yy + ir / 4.0);
      }
    }
    SetColor(cr, {0.5, 0.62, 0.8}, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The doorway is painted after the block lines so that it covers them.
    cairo_arc(cr, ix, iy, ir * 0.32, kPi, 2 * kPi);
    cairo_close_path(cr);
    FillOutlined(cr, {0.25, 0.32, 0.45}, 2.5);
    // The feet land at cy + 40 + 0.85s, at least about 380 + 40 + 246 = 666, so they stay below
    // the snow's edge at 600.
    Penguin(cr, rng, cx, cy + 40, s * 0.85);
  } else if (kind == 4) {  // fish in a reef
    FillVertical(cr, 0, 0, 1000, 1000, {{0.15, 0.55, 0.75}, {0.03, 0.2, 0.4}});
    for (int i = 0; i < 60; ++i) {
      Circle(cr, rng.Range(0, 1000), rng.Range(0, 1000), rng.Range(3, 14));
      cairo_set_line_width(cr, 2);
      SetColor(cr, {0.9, 1, 1}, 0.5);
      cairo_stroke(cr);
    }
    for (int i = 0; i < 12; ++i) {
      const double x = rng.Range(0, 1000);
      cairo_set_line_width(cr, rng.Range(10, 22));
      cairo_move_to(cr, x, 1010);
      cairo_curve_to(cr, x + rng.Range(-60, 60), 900, x + rng.Range(-60, 60), 800, x + rng.Range(-40, 40), rng.Range(650, 820));
      SetColor(cr, Hsv(rng.Range(0.9, 1.1), 0.6, 0.8));
      cairo_stroke(cr);
    }
    const double hue = rng.Range(0.02, 0.14);
    Fish(cr, rng, cx, cy, s * 0.9, hue);
    // The small fish come after the large one and may swim in front of it; their hue is free,
    // while the large one keeps to a narrow range.
    for (int i = 0; i < 7; ++i) Fish(cr, rng, rng.Range(60, 940), rng.Range(80, 900), rng.Range(30, 60), rng.Unit());
  } else {  // bird on a blossom branch
    FillVertical(cr, 0, 0, 1000, 1000, {Hsv(bgHue, 0.2, 0.98), Hsv(bgHue + 0.4, 0.3, 0.85)});
    for (int i = 0; i < 5; ++i) Cloud(cr, rng, rng.Range(0, 1000), rng.Range(80, 900), rng.Range(150, 300), {1, 1, 1}, 0.6);
    // Spring hills far below the branch, dotted with trees.
    for (int layer = 0; layer < 2; ++layer) {
      // The second layer starts 110 lower and is painted over the first, including the feet of the
      // first layer's trees, which gives depth.
      const Wave w = MakeWave(rng, 760 + layer * 110, 40, 0.5);
      SetColor(cr, Hsv(0.28 + layer * 0.03, 0.35 + layer * 0.15, 0.85 - layer * 0.12));
      FillWave(cr, w, 1010);
      for (int i = 0; i < 8; ++i) {
        const double x = rng.Range(0, 1000);
        // Each tree is rooted 5 below the hill's crest at its x so that no gap shows, and the
        // nearer layer's trees are half as large again.
        Tree(cr, rng, x, w.At(x) + 5, rng.Range(40, 70) * (1 + layer * 0.5), Hsv(rng.Chance(0.5) ? 0.95 : 0.3, 0.35, 0.9), false);
      }
    }
    cairo_set_line_width(cr, 30);
    cairo_move_to(cr, -10, cy + s * 0.55);
    cairo_curve_to(cr, 300, cy + s * 0.6, 600, cy + s * 0.45, 1010, cy + s * 0.8);
    SetColor(cr, {0.35, 0.22, 0.15});
    cairo_stroke(cr);
    // Twigs from the branch and from the picture's edges, blossoming along their length.
    for (int t = 0; t < 7; ++t) {
      // Twigs 0 to 3 start on the branch; 5 starts beyond the left edge, 4 and 6 beyond the right
      // one.
      const double x0 = t < 4 ? rng.Range(0, 1000) : (t % 2 ? -10 : 1010);
      // A straight line stands in for the branch's curve: it meets it at both ends, cy + 0.55s on
      // the left and cy + 0.8s on the right.
      const double y0 = t < 4 ? cy + s * 0.55 + (x0 / 1000.0) * s * 0.25 : rng.Range(80, 900);
      // Edge twigs get 300 towards the middle, more than the random 260, so their tips land
      // inside: from the left at about 30 to 550. Subtracting from y0 makes twigs grow upwards.
      const double x1 = x0 + rng.Range(-260, 260) + (t >= 4 ? (t % 2 ? 300 : -300) : 0), y1 = y0 - rng.Range(120, 380);
      cairo_move_to(cr, x0, y0);
      cairo_curve_to(cr, x0, (y0 + y1) / 2, (x0 + x1) / 2, y1, x1, y1);
      SetColor(cr, {0.35, 0.22, 0.15});
      cairo_set_line_width(cr, 9);
      cairo_stroke(cr);
      for (int b = 1; b <= 6; ++b) {
        // Blossoms follow the straight line from root to tip, not the curve, and the random 12
        // loosens them. As b starts at 1, none sits at the root and the last is by the tip.
        const double u = b / 6.0, bx = x0 + (x1 - x0) * u + rng.Range(-12, 12), by = y0 + (y1 - y0) * u + rng.Range(-12, 12);
        // 1.2566 is a fifth of a full turn, so the five petals are evenly spaced. They are
        // gathered in one path to be filled and outlined together.
        for (int p = 0; p < 5; ++p) Circle(cr, bx + std::cos(p * 1.2566) * 10, by + std::sin(p * 1.2566) * 10, 9);
        FillOutlined(cr, Hsv(0.95, rng.Range(0.15, 0.45), 1.0), 1.6);
        Circle(cr, bx, by, 4);
        SetColor(cr, {0.9, 0.6, 0.2});
        cairo_fill(cr);
      }
    }
    for (int i = 0; i < 50; ++i) {
      const double x = rng.Range(0, 1000), y = rng.Range(0, 1000);
      // Unlike the twigs' blossoms, these petals are filled one by one, each with its own
      // saturation and no outline.
      for (int p = 0; p < 5; ++p) {
        Circle(cr, x + std::cos(p * 1.2566) * 9, y + std::sin(p * 1.2566) * 9, 8);
        SetColor(cr, Hsv(0.95, rng.Range(0.2, 0.5), 1.0), 0.9);
        cairo_fill(cr);
      }
      Circle(cr, x, y, 4);
      SetColor(cr, {0.9, 0.6, 0.2});
      cairo_fill(cr);
    }
    // Painted last, so no blossom covers the bird. At 0.9 of s its body ends near cy + 0.5s, on
    // the branch.
    Bird(cr, rng, cx, cy, s * 0.9);
  }
}

}  // namespace art::themes
