// Farms: a red barn and silo among striped fields, fences, hay bales, an orchard and grazing animals.
#include <cmath>

#include "art/PaintKit.h"
#include "art/themes/Themes.h"

namespace art::themes {

namespace {

// Draws a grazing animal centred on x, where y is the top of the legs and the feet end at y +
// 0.4s. The parts go down back to front: legs, body, then head. The sign d puts the head left or
// right and mirrors its tilt.
void Sheep(cairo_t* cr, Rng& rng, double x, double y, double s, bool cow) {
  const double d = rng.Chance(0.5) ? 1 : -1;
  for (double lx : {-0.45, -0.15, 0.2, 0.45}) {
    cairo_rectangle(cr, x + lx * s - s * 0.05, y, s * 0.1, s * 0.4);
  }
  SetColor(cr, kInk);
  cairo_fill(cr);
  if (cow) {
    RoundedRect(cr, x - s * 0.65, y - s * 0.5, s * 1.3, s * 0.65, s * 0.2);
    FillOutlined(cr, {0.97, 0.95, 0.9}, s * 0.05);
    // Patch centres stay within 0.4s of x with a half width of 0.16s, so the widest reach is
    // 0.56s, inside the body's 0.65s.
    for (int i = 0; i < 3; ++i) {
      Ellipse(cr, x + rng.Range(-0.4, 0.4) * s, y - s * rng.Range(0.2, 0.35), s * 0.16, s * 0.12);
      SetColor(cr, kInk);
      cairo_fill(cr);
    }
  } else {
    // Seven circles spread from -0.54s to 0.54s, with alternate ones 0.12s lower, give the fleece
    // a bumpy edge. They share one path, so a single call fills and outlines them.
    for (int i = 0; i < 7; ++i) Circle(cr, x + (i - 3) * s * 0.18, y - s * 0.25 + (i % 2) * s * 0.12 - s * 0.1, s * 0.25);
    FillOutlined(cr, {0.98, 0.97, 0.93}, s * 0.05);
  }
  Ellipse(cr, x + d * s * 0.72, y - s * 0.35, s * 0.2, s * 0.15, d * 0.4);
  FillOutlined(cr, cow ? Rgb{0.9, 0.75, 0.7} : Rgb{0.25, 0.2, 0.2}, s * 0.05);
}

// x is the left wall and ground the base line. y grows downwards, so heights are subtracted. The
// eaves stand 0.7w above ground and the peak another 0.38w, which makes a barn 300 wide 324 tall.
void Barn(cairo_t* cr, double x, double ground, double w, const Rgb& red) {
  const double h = w * 0.7;
  cairo_move_to(cr, x, ground);
  cairo_line_to(cr, x, ground - h);
  cairo_line_to(cr, x + w * 0.2, ground - h - w * 0.25);
  cairo_line_to(cr, x + w * 0.5, ground - h - w * 0.38);
  cairo_line_to(cr, x + w * 0.8, ground - h - w * 0.25);
  cairo_line_to(cr, x + w, ground - h);
  cairo_line_to(cr, x + w, ground);
  cairo_close_path(cr);
  FillOutlined(cr, red, 3);
  // Lines start below the eaves and stop 2 above the ground to keep off the outline. They are
  // stroked before the door is painted, so the door hides the ones behind it.
  for (double bx = x + w * 0.08; bx < x + w; bx += w * 0.08) {  // boards
    cairo_move_to(cr, bx, ground - h + 6);
    cairo_line_to(cr, bx, ground - 2);
  }
  SetColor(cr, Darker(red, 0.35), 0.6);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Big door with its white cross.
  const double dx = x + w * 0.3, dw = w * 0.4, dh = h * 0.6;
  cairo_rectangle(cr, dx, ground - dh, dw, dh);
  FillOutlined(cr, Darker(red, 0.2), 3);
  cairo_move_to(cr, dx, ground - dh);
  cairo_line_to(cr, dx + dw, ground);
  cairo_move_to(cr, dx + dw, ground - dh);
  cairo_line_to(cr, dx, ground);
  // The frame joins the two diagonals in one path, so the same stroke gives them equal width and
  // colour.
  cairo_rectangle(cr, dx, ground - dh, dw, dh);
  SetColor(cr, {0.98, 0.96, 0.9});
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  // The loft window is centred under the peak (0.42 + 0.16 / 2 = 0.5) and lies wholly above the
  // eaves.
  cairo_rectangle(cr, x + w * 0.42, ground - h - w * 0.2, w * 0.16, w * 0.12);
  FillOutlined(cr, {1.0, 0.92, 0.6}, 2);
}

}  // namespace

// Paints back to front on a square 1000 units wide, so the order of the blocks decides what hides
// what. variant must not be negative, because its remainder indexes the colour table.
void PaintFarm(cairo_t* cr, Rng& rng, int variant) {
  const int season = variant % 3;  // spring, summer harvest, autumn
  // Rows are seasons and columns are band % 3, so bands 3 and 4 reuse the base colours of bands 0
  // and 1 with fresh jitter.
  static const Rgb kField[3][3] = {{{0.55, 0.78, 0.35}, {0.42, 0.65, 0.3}, {0.75, 0.7, 0.35}},
                                   {{0.92, 0.78, 0.35}, {0.55, 0.72, 0.3}, {0.85, 0.65, 0.3}},
                                   {{0.75, 0.45, 0.22}, {0.6, 0.55, 0.28}, {0.55, 0.35, 0.2}}};
  FillVertical(cr, 0, 0, 1000, 420, {Jitter(rng, {0.38, 0.65, 0.95}, 0.05), {0.9, 0.94, 1.0}});
  const double sx = rng.Range(100, 900);
  Glow(cr, sx, 110, 200, {1.0, 0.92, 0.6}, 0.55);
  Circle(cr, sx, 110, 40);
  SetColor(cr, {1.0, 0.95, 0.75});
  cairo_fill(cr);
  for (int i = 0; i < 6; ++i)
    Cloud(cr, rng, i * 180 + rng.Range(0, 70), rng.Range(60, 250), rng.Range(120, 220), {1, 1, 1}, 0.9);
  for (int i = 0; i < 8; ++i) Bird(cr, rng.Range(40, 960), rng.Range(40, 320), rng.Range(8, 14), kInk);
  // Rolling fields in bands, each with furrows of its own direction.
  double prev = 380;
  for (int band = 0; band < 5; ++band) {
    // Bases run 400, 530, 660, 790, 920. Each band is filled down to 1010, so a nearer band covers
    // the lower part of the one behind it.
    const Wave w = MakeWave(rng, 400 + band * 130, 25 + band * 8, 0.4);
    cairo_save(cr);
    cairo_move_to(cr, -10, 1010);
    for (double x = -10; x <= 1010; x += 10) cairo_line_to(cr, x, w.At(x));
    cairo_line_to(cr, 1010, 1010);
    cairo_close_path(cr);
    // The path is kept for the fill below, while the clip confines the long furrow lines to this
    // band.
    cairo_clip_preserve(cr);
    const Rgb c = Jitter(rng, kField[season][band % 3], 0.05);
    SetColor(cr, c);
    cairo_fill(cr);
    const double ang = rng.Range(-0.6, 0.6), gap = 10 + band * 5;
    for (double k = -1400; k < 1400; k += gap) {
      cairo_move_to(cr, 500 + k * std::cos(ang) - 1000 * std::sin(ang), 700 + k * std::sin(ang) + 1000 * std::cos(ang));
      cairo_line_to(cr, 500 + k * std::cos(ang) + 1000 * std::sin(ang), 700 + k * std::sin(ang) - 1000 * std::cos(ang));
    }
    SetColor(cr, Darker(c, 0.25), 0.5);
    cairo_set_line_width(cr, 1.5 + band * 0.6);
    cairo_stroke(cr);
    // The clip must be lifted before the ridge line is stroked, or the half of its width above the
    // band would be cut off.
    cairo_restore(cr);
    cairo_move_to(cr, -10, w.At(-10));
    for (double x = -10; x <= 1010; x += 10) cairo_line_to(cr, x, w.At(x));
    SetColor(cr, Darker(c, 0.4));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Hedgerow trees along the top of each far band.
    if (band < 3)
      for (int i = 0, n = rng.Int(3, 7); i < n; ++i) {
        const double x = rng.Range(0, 1000);
        // The foot sits 4 below the ridge so the trunk doesn't float. Sizes go 40, 65, 90 as the
        // bands come nearer.
        Tree(cr, rng, x, w.At(x) + 4, 40 + band * 25, Jitter(rng, {0.3, 0.55, 0.25}, 0.08), rng.Chance(0.3));
      }
    prev = w.base;
  }
  (void)prev;
  // The farmyard: barn, silo, fence and animals.
  const double bx = rng.Range(80, 560), ground = rng.Range(620, 700);
  const double bw = rng.Range(230, 300);
  cairo_rectangle(cr, bx + bw + 10, ground - 300, 80, 300);
  FillOutlined(cr, {0.75, 0.75, 0.78}, 3);
  // Angles from pi to 2 pi trace the upper half circle because y points down, which makes the
  // dome.
  cairo_arc(cr, bx + bw + 50, ground - 300, 40, kPi, 2 * kPi);
  FillOutlined(cr, {0.55, 0.3, 0.25}, 3);
  for (int i = 1; i < 7; ++i) {
    cairo_move_to(cr, bx + bw + 10, ground - i * 43);
    cairo_line_to(cr, bx + bw + 90, ground - i * 43);
  }
  SetColor(cr, kInk, 0.5);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  Barn(cr, bx, ground, bw, Hsv(rng.Range(-0.02, 0.03), 0.75, 0.75));
  const double fence = ground + rng.Range(60, 110);
  for (double x = -10; x < 1010; x += 55) {
    cairo_rectangle(cr, x, fence - 50, 10, 60);
  }
  cairo_rectangle(cr, -10, fence - 40, 1020, 8);
  cairo_rectangle(cr, -10, fence - 18, 1020, 8);
  FillOutlined(cr, {0.95, 0.92, 0.85}, 1.8);
  // Animals stand at least 60 below the fence line. The tallest fleece rises 0.6 * 75 = 45, so it
  // clears the posts, which end at fence + 10. Cows appear just for even variants.
  for (int i = 0, n = rng.Int(3, 6); i < n; ++i)
    Sheep(cr, rng, rng.Range(60, 940), rng.Range(fence + 60, 960), rng.Range(50, 75), variant % 2 == 0 && rng.Chance(0.5));
  // Hay bales.
  for (int i = 0, n = rng.Int(2, 4); i < n; ++i) {
    const double x = bx + rng.Range(-120, bw + 200), y = ground + rng.Range(-10, 30), r = rng.Range(18, 28);
    Circle(cr, x, y, r);
    FillOutlined(cr, {0.95, 0.82, 0.4}, 2);
    Circle(cr, x, y, r * 0.55);
    SetColor(cr, {0.7, 0.55, 0.25});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  // Flowers and grass in the foreground.
  for (int i = 0; i < 90; ++i) {
    const double x = rng.Range(0, 1000), y = rng.Range(fence + 20, 1000);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + rng.Range(-5, 5), y - rng.Range(10, 22));
    SetColor(cr, {0.2, 0.4, 0.15});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // One blade in three carries a flower, 30 in all, placed at a fixed height near the blade's
    // tip.
    if (i % 3 == 0) {
      Circle(cr, x, y - 18, 5);
      FillOutlined(cr, Hsv(rng.Unit(), 0.5, 1.0), 1.2);
    }
  }
}

}  // namespace art::themes
