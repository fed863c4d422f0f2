// Harbours: a town of gabled houses climbing a hill above a quay, boats at their moorings and their reflections.
#include <algorithm>
#include <cmath>

#include "art/PaintKit.h"
#include "art/themes/Themes.h"

namespace art::themes {

// Draws a harbour on a 1000 by 1000 canvas from back to front, so the order of the blocks is the
// depth order and later shapes cover earlier ones. The remainder of variant by 3 picks the hour
// and its quotient picks the water layout: 7 gives a golden evening with a fishing fleet. The
// random quay height anchors the rest, with houses measured up from it and wall, water, pier and
// boats down from it. The lower sky colour also tints the clouds, the hill and the daytime water.
void PaintHarbour(cairo_t* cr, Rng& rng, int variant) {
  // Used as an index into both colour tables below, so variant must not be negative.
  const int hour = variant % 3;  // morning, golden evening, lit night
  const bool night = hour == 2;
  static const Rgb kTop[3] = {{0.32, 0.6, 0.92}, {0.45, 0.35, 0.65}, {0.05, 0.07, 0.22}};
  static const Rgb kLow[3] = {{0.85, 0.93, 1.0}, {1.0, 0.7, 0.45}, {0.25, 0.22, 0.45}};
  const Rgb top = Jitter(rng, kTop[hour], 0.04), low = Jitter(rng, kLow[hour], 0.04);
  const double quay = rng.Range(560, 640);
  FillVertical(cr, 0, 0, 1000, quay, {top, low});
  if (night) {
    StarField(cr, rng, 0, 300, 140);
    Constellation(cr, rng, rng.Range(150, 850), rng.Range(60, 160), 90, 5);
    const double mx = rng.Range(100, 900);
    Glow(cr, mx, 110, 200, {0.85, 0.88, 1.0}, 0.3);
    Circle(cr, mx, 110, 42);
    SetColor(cr, {0.98, 0.96, 0.85});
    cairo_fill(cr);
  } else {
    const double sx = rng.Range(150, 850), sy = rng.Range(90, 200);
    Glow(cr, sx, sy, 240, {1.0, 0.9, 0.65}, 0.5);
    Circle(cr, sx, sy, 44);
    SetColor(cr, {1.0, 0.96, 0.8});
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i)
      Cloud(cr, rng, i * 190 + rng.Range(0, 80), rng.Range(50, 240), rng.Range(130, 230), Mix({1, 1, 1}, low, 0.25),
            0.85);
    for (int i = 0; i < 9; ++i) Bird(cr, rng.Range(40, 960), rng.Range(60, 300), rng.Range(8, 14), kInk);
  }
  // The hill behind the town.
  const Wave hill = MakeWave(rng, quay - rng.Range(260, 330), 60, 0.5);
  SetColor(cr, night ? Rgb{0.12, 0.16, 0.22} : Mix(Jitter(rng, {0.4, 0.62, 0.35}, 0.05), low, 0.25));
  FillWave(cr, hill, quay);
  // Terraces of houses from the top of the hill down to the quay, each row in front of the one above.
  const double hue = rng.Unit();
  const int rows = rng.Int(4, 5);
  for (int r = 0; r < rows; ++r) {
    // Runs from 0 for the top row to 1 for the row on the quay; with four rows it is 0, 0.33,
    // 0.67, 1. At least two rows are needed, or this divides by zero.
    const double t = static_cast<double>(r) / (rows - 1);
    const double w = 70 + 40 * t;
    // The step is at least 0.95 of w while a house is given 0.92 of w, so neighbours in a row keep
    // a small gap.
    for (double x = rng.Range(-60, -10); x < 1000; x += w * rng.Range(0.95, 1.25)) {
      // y grows downwards, so max takes the lower of two lines: 40 below the crest, or the terrace
      // line. With quay at 600 and four rows, the second row's terrace line is at 453. Where the
      // hill dips, the crest wins and keeps the house from floating above the slope.
      const double ground = std::max(hill.At(x + w / 2) + 40, quay - 220 + 220 * t) + rng.Range(-8, 8);
      // In the bottom row the terrace line is the quay itself, so a jitter above 2 drops the house
      // and leaves an opening in the row.
      if (ground > quay + 2) continue;
      const double h = w * rng.Range(0.75, 1.1);
      // The sum can leave the range 0 to 1, for example 0.9 + 0.15 + 0.5 = 1.55, so this relies on
      // Hsv wrapping the hue. The extra 0.5 gives some houses the opposite colour.
      const Rgb wall = Hsv(hue + rng.Range(-0.15, 0.15) + (rng.Chance(0.3) ? 0.5 : 0), rng.Range(0.25, 0.55),
                           night ? 0.45 : rng.Range(0.8, 0.97));
      const Rgb roof = Hsv(rng.Range(0.0, 0.07), 0.65, night ? 0.35 : rng.Range(0.55, 0.75));
      // The chance is drawn at night only, because && stops early by day.
      House(cr, rng, x, ground, w * 0.92, h, wall, roof, night && rng.Chance(0.75));
    }
  }
  // Quay wall of stone blocks with bollards.
  cairo_rectangle(cr, 0, quay, 1000, 60);
  FillOutlined(cr, night ? Rgb{0.3, 0.28, 0.3} : Rgb{0.72, 0.64, 0.55}, 2);
  // Odd rows start half a block to the left, so joints fall at 30, 90, 150 under joints at 0, 60,
  // 120. The blocks gather in one path and are stroked once, which keeps shared edges from
  // darkening twice under the half-transparent ink.
  for (int row = 0; row < 3; ++row)
    for (double x = row % 2 ? -30 : 0; x < 1000; x += 60) {
      cairo_rectangle(cr, x, quay + row * 20, 60, 20);
    }
  SetColor(cr, kInk, 0.5);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  for (double x = rng.Range(30, 90); x < 1000; x += rng.Range(120, 200)) {
    // The post ends 2 below the quay line, so it overlaps the wall and leaves no slit of
    // background under it.
    RoundedRect(cr, x, quay - 22, 16, 24, 6);
    FillOutlined(cr, {0.25, 0.22, 0.25}, 1.5);
  }
  // Water with reflections of the quay and ripples.
  const double water = quay + 60;
  const int layout = (variant / 3) % 3;  // boats at their moorings, a pier with a lighthouse, a fishing fleet
  FillVertical(cr, 0, water, 1000, 1000 - water,
               {night ? Rgb{0.08, 0.12, 0.25} : Mix(low, {0.15, 0.45, 0.6}, 0.6),
                night ? Rgb{0.03, 0.05, 0.14} : Rgb{0.08, 0.28, 0.45}});
  cairo_set_line_width(cr, 3);
  for (int i = 0; i < 260; ++i) {
    // Ripples lengthen towards the viewer: the factor is about 0.6 at the far edge and, with water
    // at 660, 1.45 at the bottom. y is declared first because l depends on it.
    const double y = rng.Range(water + 6, 1000), l = rng.Range(12, 46) * (0.6 + (y - water) / 400);
    const double x = rng.Range(-20, 1000);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + l, y);
    const bool warm = night && rng.Chance(0.4);
    // Colour and opacity change with each ripple, so each needs its own stroke; the width set
    // before the loop stays in force.
    SetColor(cr, warm ? Rgb{1.0, 0.8, 0.4} : Rgb{0.85, 0.93, 1.0}, rng.Range(0.25, 0.6));
    cairo_stroke(cr);
  }
  if (layout == 1) {  // a stone pier running out to a striped lighthouse
    const bool left = rng.Chance(0.5);
    // Whichever side it starts from, the pier is 560 to 720 long. When it comes from the right,
    // end is less than px, hence the min, max and abs below.
    const double px = left ? 0 : 1000, end = left ? rng.Range(560, 720) : rng.Range(280, 440), y0 = water + 150;
    cairo_rectangle(cr, std::min(px, end), y0, std::abs(end - px), 46);
    FillOutlined(cr, night ? Rgb{0.3, 0.28, 0.3} : Rgb{0.7, 0.62, 0.52}, 2);
    for (double x = std::min(px, end); x < std::max(px, end); x += 40) {
      cairo_move_to(cr, x, y0);
      cairo_line_to(cr, x, y0 + 46);
    }
    SetColor(cr, kInk, 0.4);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Half widths of the tower at its foot and its top.
    const double lh = rng.Range(220, 280), w0 = lh * 0.14, w1 = lh * 0.09;
    for (int i = 0; i < 5; ++i) {
      // Half widths at the lower and upper edge of band i. One band's b is the next one's a, so
      // the sides run straight: for lh 250 they go 35, 32.5, 30 and on to 22.5. The foot sits 10
      // below the pier's top edge so that the tower stands in the stone.
      const double a = w0 + (w1 - w0) * i / 5.0, b = w0 + (w1 - w0) * (i + 1) / 5.0;
      cairo_move_to(cr, end - a, y0 + 10 - lh * i / 5.0);
      cairo_line_to(cr, end + a, y0 + 10 - lh * i / 5.0);
      cairo_line_to(cr, end + b, y0 + 10 - lh * (i + 1) / 5.0);
      cairo_line_to(cr, end - b, y0 + 10 - lh * (i + 1) / 5.0);
      cairo_close_path(cr);
      FillOutlined(cr, i % 2 ? Rgb{0.97, 0.96, 0.92} : Rgb{0.82, 0.18, 0.16}, 2);
    }
    const Rgb lamp{1.0, 0.9, 0.5};
    // Painted before the lamp room so that the halo lies behind it.
    if (night) Glow(cr, end, y0 - lh - 10, 140, lamp, 0.5);
    // Starts 20 above the tower's top and is 30 high, so its lower edge meets the top edge of the
    // last band.
    cairo_rectangle(cr, end - w1 * 0.8, y0 - lh - 20, w1 * 1.6, 30);
    FillOutlined(cr, lamp, 2);
    cairo_move_to(cr, end - w1 * 1.1, y0 - lh - 20);
    cairo_line_to(cr, end, y0 - lh - 50);
    cairo_line_to(cr, end + w1 * 1.1, y0 - lh - 20);
    cairo_close_path(cr);
    FillOutlined(cr, {0.25, 0.22, 0.28}, 2);
  }
  // Boats moored along the quay and a few out in the harbour; a fleet of fishing boats with nets in the third layout.
  const int boats = layout == 2 ? rng.Int(6, 9) : rng.Int(4, 7);
  for (int i = 0; i < boats; ++i) {
    // Each boat gets an equal slot and is shifted from its middle: five boats have centres at 100,
    // 300, 500, 700 and 900 before the jitter.
    const double x = (i + 0.5) * 1000.0 / boats + rng.Range(-40, 40);
    // Nearer boats are larger, from 28.5 at 50 below the far edge of the water to 53.7 at 330. The
    // other boat measurements are multiples of s, so changing it scales the whole boat.
    const double y = water + rng.Range(50, 330), s = 24 + (y - water) * 0.09;
    const Rgb hull = Hsv(rng.Chance(0.5) ? rng.Range(0.95, 1.05) : rng.Range(0.55, 0.65), 0.6, night ? 0.5 : 0.75);
    if (layout == 2) {  // a fishing boat: a wheelhouse and a mast with its net
      cairo_move_to(cr, x - s, y - s * 0.4);
      cairo_line_to(cr, x + s * 1.1, y - s * 0.4);
      cairo_line_to(cr, x + s * 0.8, y);
      cairo_line_to(cr, x - s * 0.8, y);
      cairo_close_path(cr);
      FillOutlined(cr, hull, 2);
      // The lower edge is at y - 0.4 s, the deck line of the hull drawn just before.
      cairo_rectangle(cr, x - s * 0.2, y - s * 1.0, s * 0.6, s * 0.6);
      FillOutlined(cr, {0.97, 0.95, 0.9}, 2);
      cairo_rectangle(cr, x - s * 0.05, y - s * 0.9, s * 0.3, s * 0.25);
      FillOutlined(cr, night ? Rgb{1.0, 0.85, 0.45} : Rgb{0.6, 0.8, 0.92}, 1.5);
      // One open stroke goes up the mast and then down to the outer corner of the net.
      cairo_move_to(cr, x - s * 0.6, y - s * 0.4);
      cairo_line_to(cr, x - s * 0.6, y - s * 1.7);
      cairo_line_to(cr, x - s * 1.3, y - s * 0.45);
      SetColor(cr, kInk);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      for (int k = 1; k < 5; ++k) {  // the net
        // Each strand starts higher on the mast and ends further out along the deck line, so the
        // four fan out inside the triangle of mast and slanting line.
        cairo_move_to(cr, x - s * 0.6, y - s * (0.4 + k * 0.26));
        cairo_line_to(cr, x - s * (0.6 + k * 0.14), y - s * 0.45);
      }
      SetColor(cr, kInk, 0.5);
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
    } else {
      Sailboat(cr, rng, x, y, s, hull, night ? Rgb{0.7, 0.7, 0.78} : Rgb{0.98, 0.96, 0.9});
    }
    // A flat, translucent patch in a darker hull colour below the waterline, shared by both kinds
    // of boat.
    Ellipse(cr, x, y + s * 0.35, s * 1.1, s * 0.14);
    SetColor(cr, Darker(hull, 0.4), 0.45);
    cairo_fill(cr);
  }
}

}  // namespace art::themes
