// Still lifes: a vase of flowers, fruit and a bowl on a patterned cloth against a papered wall.
#include <algorithm>
#include <cmath>

#include "art/PaintKit.h"
#include "art/PictureGenerator.h"
#include "art/themes/Themes.h"

namespace art::themes {

namespace {

// Builds a still life from back to front by painting over what is already there, so the order of
// the steps decides what hides what. PaintStillLife picks one height, table, where wall meets
// cloth, and measures the vase, fruit and bowl from it. Fruit draws one piece from an outline plus
// a call to Shaded. Shaded needs a finished path on the context: it fills that path with a radial
// gradient lit from the upper left, then strokes it in ink, which consumes the path. The random
// choices come from the one Rng, so an added draw shifts those after it.
void Shaded(cairo_t* cr, double x, double y, double r, const Rgb& c) {
  cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.35, r * 0.05, x, y, r);
  const Rgb l = Lighter(c, 0.5), d = Darker(c, 0.4);
  cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
  cairo_pattern_add_color_stop_rgb(p, 0.5, c.r, c.g, c.b);
  cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColor(cr, kInk, 0.8);
  cairo_set_line_width(cr, std::clamp(r * 0.05, 1.0, 2.5));
  cairo_stroke(cr);
}

void Fruit(cairo_t* cr, Rng& rng, double x, double y, double r) {
  // Each kind makes a different number of further draws, so changing one kind also changes what is
  // painted after it. The last branch takes whatever value the first three tests leave over.
  const int kind = rng.Int(0, 3);
  if (kind == 0) {  // apple
    Circle(cr, x, y, r);
    Shaded(cr, x, y, r, Jitter(rng, {0.8, 0.15, 0.12}, 0.08));
    cairo_set_line_width(cr, r * 0.08);
    cairo_move_to(cr, x, y - r * 0.8);
    cairo_line_to(cr, x + r * 0.1, y - r * 1.2);
    SetColor(cr, {0.35, 0.22, 0.1});
    cairo_stroke(cr);
  } else if (kind == 1) {  // orange
    Circle(cr, x, y, r);
    Shaded(cr, x, y, r, Jitter(rng, {0.98, 0.6, 0.1}, 0.05));
    // A speck offset by 0.7 r on both axes has its centre 0.99 r from the middle, so offsets up to
    // that size keep speck centres within the outline.
    for (int i = 0; i < 30; ++i) {
      Circle(cr, x + rng.Signed() * r * 0.7, y + rng.Signed() * r * 0.7, r * 0.03);
      SetColor(cr, {0.8, 0.45, 0.05}, 0.5);
      cairo_fill(cr);
    }
  } else if (kind == 2) {  // pear
    Circle(cr, x, y + r * 0.2, r * 0.85);
    Circle(cr, x, y - r * 0.5, r * 0.5);
    // The gradient radius is 1.1 r because the lower circle reaches down to y + 1.05 r and the
    // upper one up to y - r, so both fit inside it.
    Shaded(cr, x, y, r * 1.1, Jitter(rng, {0.75, 0.8, 0.25}, 0.06));
  } else {  // grapes
    for (int row = 0; row < 4; ++row)
      for (int k = 0; k <= 3 - row; ++k) {
        // Subtracting half of (3 - row) centres each row on x. Row 0 puts four grapes at -0.75 r
        // to 0.75 r and row 3 puts one at x, ten in all. The 0.5 r spacing is less than the 0.56 r
        // diameter, so neighbours overlap into a bunch, with lower rows on top.
        const double gx = x + (k - (3 - row) / 2.0) * r * 0.5, gy = y - r * 0.6 + row * r * 0.45;
        Circle(cr, gx, gy, r * 0.28);
        Shaded(cr, gx, gy, r * 0.28, Jitter(rng, {0.45, 0.2, 0.5}, 0.06));
      }
  }
}

}  // namespace

// Parity of variant picks the wallpaper and whether there is a bowl, and the remainder by three
// picks window or framed picture, so the combinations repeat after six. Variant 3, for example,
// gets the ellipse grid, the window and the bowl.
void PaintStillLife(cairo_t* cr, Rng& rng, int variant) {
  const double table = rng.Range(560, 650);
  const Rgb wall = Hsv(rng.Unit(), rng.Range(0.2, 0.45), rng.Range(0.55, 0.8));
  FillVertical(cr, 0, 0, 1000, table, {Lighter(wall, 0.1), Darker(wall, 0.25)});
  // Wallpaper: stripes with a small motif, or a damask grid.
  const double motifHue = rng.Unit();
  if (variant % 2 == 0) {
    int col = 0;
    for (double x = 0; x < 1000; x += 80, ++col) {
      cairo_rectangle(cr, x, 0, 30, table);
      SetColor(cr, Lighter(wall, 0.3), 0.5);
      cairo_fill(cr);
      // Odd columns sit 45 lower, half the step of 90. With table at 600 the last y is 580 and an
      // odd column draws at 625, below the wall; the cloth painted later covers that.
      for (double y = 40; y < table; y += 90) {
        Star(cr, x + 55, y + (col % 2) * 45, 16, 6, 4 + col % 3);
        SetColor(cr, Hsv(motifHue + 0.08 * (col % 4), 0.55, 0.7), 0.9);
        cairo_fill_preserve(cr);
        SetColor(cr, kInk, 0.45);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
      }
    }
  } else {
    int row = 0;
    for (double y = 30; y < table; y += 70, ++row)
      for (double x = 30 + (row % 2) * 35; x < 1000; x += 70) {
        Ellipse(cr, x, y, 14, 22);
        // The remainder is zero for every third ellipse, which gets the darker 0.6. In row 0, x =
        // 30 gives 0 and is dark, 100 and 170 give 1 and 2 and are light, and 240 is dark again.
        // Adding row moves the pattern along from row to row.
        SetColor(cr, Hsv(motifHue + 0.06 * (row % 5), 0.45, (row + static_cast<int>(x / 70)) % 3 ? 0.9 : 0.6), 0.75);
        cairo_fill(cr);
      }
  }
  // A framed picture on the wall: one of the other generated landscapes or seas, small.
  if (variant % 3 != 0) {
    const double fw = rng.Range(200, 260), fx = rng.Chance(0.5) ? rng.Range(40, 120) : rng.Range(880 - fw, 960 - fw);
    const double fy = rng.Range(50, 110);
    cairo_rectangle(cr, fx - 18, fy - 18, fw + 36, fw * 0.8 + 36);
    SetColor(cr, {0.45, 0.3, 0.15});
    cairo_fill(cr);
    // The save and restore pair confines the clip, shift and scale to the small picture. Without
    // the restore, the rest of the still life would be shrunk into the frame.
    cairo_save(cr);
    cairo_rectangle(cr, fx, fy, fw, fw * 0.8);
    cairo_clip(cr);
    // The inner picture is scaled to a square of side fw, but the opening is only 0.8 fw high.
    // Moving it up by 0.1 fw shows its middle, from 100 to 900 in its own units. The shift must
    // precede the scale, since it is given in outer units.
    cairo_translate(cr, fx, fy - fw * 0.1);
    Rng inner = rng.Fork();
    cairo_scale(cr, fw / 1000.0, fw / 1000.0);
    if (variant % 2) PaintLandscape(cr, inner, variant + 1); else PaintSeaCoast(cr, inner, variant + 1);
    cairo_restore(cr);
  }
  // A window with light on some pictures.
  if (variant % 3 == 0) {
    const double wx = rng.Chance(0.5) ? 60 : 660, wy = 60;
    cairo_rectangle(cr, wx, wy, 280, 340);
    SetColor(cr, {0.95, 0.92, 0.85});
    cairo_fill(cr);
    FillVertical(cr, wx + 15, wy + 15, 250, 310, {{0.5, 0.72, 0.95}, {0.9, 0.95, 1.0}});
    Cloud(cr, rng, wx + 140, wy + 130, 160, {1, 1, 1}, 0.9);
    // The bars are stroked after the sky and cloud so that they cross in front of them.
    cairo_set_line_width(cr, 12);
    cairo_move_to(cr, wx + 140, wy + 15);
    cairo_line_to(cr, wx + 140, wy + 325);
    cairo_move_to(cr, wx + 15, wy + 170);
    cairo_line_to(cr, wx + 265, wy + 170);
    SetColor(cr, {0.95, 0.92, 0.85});
    cairo_stroke(cr);
  }
  // A shelf with jars on one side of the wall.
  {
    // One flag places both shelf and clock, which keeps them on opposite sides: a shelf at 30 to
    // 300 goes with a clock centred at 800 to 900.
    const bool left = rng.Chance(0.5);
    const double sx = left ? 30 : 700, sy = rng.Range(220, 330);
    for (int k = 0; k < 3; ++k) {
      const double jx = sx + 30 + k * 85, jh = rng.Range(60, 110);
      RoundedRect(cr, jx, sy - jh, 60, jh, 12);
      SetColor(cr, Hsv(rng.Unit(), 0.5, 0.8));
      cairo_fill(cr);
      // The lid starts 12 above the jar and is 14 high, so it overlaps the body by 2 and leaves no
      // gap.
      cairo_rectangle(cr, jx + 8, sy - jh - 12, 44, 14);
      SetColor(cr, {0.5, 0.35, 0.2});
      cairo_fill(cr);
      cairo_rectangle(cr, jx + 10, sy - jh * 0.7, 40, jh * 0.3);
      SetColor(cr, {1, 0.97, 0.9}, 0.85);
      cairo_fill(cr);
    }
    cairo_rectangle(cr, sx, sy, 270, 16);
    SetColor(cr, {0.42, 0.28, 0.15});
    cairo_fill(cr);
    // A wall clock on the other side.
    const double cx = left ? rng.Range(800, 900) : rng.Range(100, 200), cy = rng.Range(120, 200), r = 60;
    Circle(cr, cx, cy, r + 10);
    SetColor(cr, {0.35, 0.22, 0.12});
    cairo_fill(cr);
    Circle(cr, cx, cy, r);
    SetColor(cr, {0.98, 0.96, 0.9});
    cairo_fill(cr);
    cairo_set_line_width(cr, 6);
    // The two angles are drawn independently, so the hands need not form a real time. With sine
    // for x and minus cosine for y, angle 0 points up and growing angles turn clockwise.
    const double h = rng.Range(0, 2 * kPi), m = rng.Range(0, 2 * kPi);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::sin(h) * r * 0.5, cy - std::cos(h) * r * 0.5);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::sin(m) * r * 0.8, cy - std::cos(m) * r * 0.8);
    SetColor(cr, {0.15, 0.15, 0.15});
    cairo_stroke(cr);
  }
  // Table cloth with checks or stripes.
  const Rgb cloth = Hsv(rng.Unit(), rng.Range(0.4, 0.7), rng.Range(0.6, 0.85));
  FillVertical(cr, 0, table, 1000, 1000 - table, {Lighter(cloth, 0.2), Darker(cloth, 0.2)});
  for (int i = 0; i < 24; ++i) {
    // Each stripe is scaled about x = 500, by 0.6 at the table edge and 1.4 at the bottom, which
    // makes the cloth seem to come forward. A width of 25 becomes 15 at the top and 35 at the
    // bottom.
    const double x0 = -200 + i * 60;
    cairo_move_to(cr, 500 + (x0 - 500) * 0.6, table);
    cairo_line_to(cr, 500 + (x0 - 500) * 1.4, 1010);
    cairo_line_to(cr, 500 + (x0 + 25 - 500) * 1.4, 1010);
    cairo_line_to(cr, 500 + (x0 + 25 - 500) * 0.6, table);
    SetColor(cr, i % 2 ? Rgb{1, 1, 1} : Darker(cloth, 0.3), 0.35);
    cairo_fill(cr);
  }
  // Gap and thickness both grow with distance from the edge, matching the stripes' perspective.
  // The first band is at table + 20 and 7 thick, and the next follows 33 lower.
  for (double y = table + 20; y < 1000; y += 30 + (y - table) * 0.15) {
    cairo_rectangle(cr, 0, y, 1000, 6 + (y - table) * 0.05);
    SetColor(cr, Darker(cloth, 0.35), 0.45);
    cairo_fill(cr);
  }
  // Shadow, vase, flowers.
  const double vx = rng.Range(300, 700), vw = rng.Range(90, 140), vh = rng.Range(220, 300);
  Ellipse(cr, vx + 40, table + 40, vw * 1.4, 30);
  SetColor(cr, {0, 0, 0}, 0.25);
  cairo_fill(cr);
  const int stems = rng.Int(9, 15);
  const double flowerHue = rng.Unit();
  for (int i = 0; i < stems; ++i) {
    const double a = -kPi / 2 + rng.Range(-0.8, 0.8);
    const double len = rng.Range(160, 300);
    const double fx = vx + std::cos(a) * len, fy = table + 40 - vh + std::sin(a) * len;
    cairo_set_line_width(cr, 5);
    // Stems begin 20 below the rim and are painted before the vase, which then hides their lower
    // ends.
    cairo_move_to(cr, vx, table + 40 - vh + 20);
    cairo_line_to(cr, fx, fy);
    SetColor(cr, {0.25, 0.45, 0.18});
    cairo_stroke(cr);
    const Rgb c = Hsv(flowerHue + rng.Range(-0.1, 0.1), 0.65, 0.95);
    const double r = rng.Range(32, 52);
    for (int p = 0; p < 6; ++p) {
      Circle(cr, fx + std::cos(p * kPi / 3) * r * 0.55, fy + std::sin(p * kPi / 3) * r * 0.55, r * 0.5);
      SetColor(cr, Jitter(rng, c, 0.05));
      cairo_fill(cr);
    }
    Circle(cr, fx, fy, r * 0.3);
    SetColor(cr, Darker(c, 0.4));
    cairo_fill(cr);
  }
  const double vtop = table + 40 - vh;
  cairo_move_to(cr, vx - vw * 0.35, vtop);
  cairo_curve_to(cr, vx - vw * 0.2, vtop + vh * 0.3, vx - vw, vtop + vh * 0.4, vx - vw * 0.6, table + 40);
  cairo_line_to(cr, vx + vw * 0.6, table + 40);
  cairo_curve_to(cr, vx + vw, vtop + vh * 0.4, vx + vw * 0.2, vtop + vh * 0.3, vx + vw * 0.35, vtop);
  cairo_close_path(cr);
  const Rgb vase = Hsv(flowerHue + 0.5, 0.5, 0.7);
  // Only x differs between the two gradient points, so the shading runs across the vase, brightest
  // left of the middle.
  cairo_pattern_t* p = cairo_pattern_create_linear(vx - vw, 0, vx + vw, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, Darker(vase, 0.3).r, Darker(vase, 0.3).g, Darker(vase, 0.3).b);
  cairo_pattern_add_color_stop_rgb(p, 0.35, Lighter(vase, 0.4).r, Lighter(vase, 0.4).g, Lighter(vase, 0.4).b);
  cairo_pattern_add_color_stop_rgb(p, 1, Darker(vase, 0.45).r, Darker(vase, 0.45).g, Darker(vase, 0.45).b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  for (int i = 0; i < 3; ++i) {
    cairo_rectangle(cr, vx - vw, vtop + vh * (0.45 + i * 0.12), 2 * vw, 8);
    SetColor(cr, Lighter(vase, 0.6), 0.5);
    cairo_fill(cr);
  }
  // Fruit along the table front; a bowl holds some of them.
  const int fruits = rng.Int(7, 11);
  for (int i = 0; i < fruits; ++i) {
    double x = rng.Range(80, 920);
    // Fruit closer to the vase than vw is pushed a further 1.5 vw outwards on its own side. With
    // vx = 500 and vw = 100, x = 470 becomes 320.
    if (std::fabs(x - vx) < vw) x += (x < vx ? -1 : 1) * vw * 1.5;
    Fruit(cr, rng, x, table + rng.Range(110, 320), rng.Range(45, 75));
  }
  if (variant % 2 == 1) {
    // The bowl goes on the half away from the vase. Its three fruits are painted first, so the
    // bowl's front covers their lower parts.
    const double bx = vx < 500 ? rng.Range(650, 820) : rng.Range(180, 350), by = table + 120;
    for (int i = 0; i < 3; ++i) Fruit(cr, rng, bx - 60 + i * 60, by - 40, 48);
    cairo_move_to(cr, bx - 150, by - 20);
    cairo_curve_to(cr, bx - 140, by + 90, bx + 140, by + 90, bx + 150, by - 20);
    cairo_close_path(cr);
    cairo_pattern_t* bp = cairo_pattern_create_linear(bx - 150, 0, bx + 150, 0);
    cairo_pattern_add_color_stop_rgb(bp, 0, 0.55, 0.6, 0.7);
    cairo_pattern_add_color_stop_rgb(bp, 0.4, 0.95, 0.97, 1.0);
    cairo_pattern_add_color_stop_rgb(bp, 1, 0.4, 0.45, 0.55);
    cairo_set_source(cr, bp);
    cairo_fill(cr);
    cairo_pattern_destroy(bp);
  }
}

}  // namespace art::themes
