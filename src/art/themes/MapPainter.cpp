// Treasure maps: islands on parchment with hatched coasts, hills and forests, a compass rose, a dotted route,
// a ship, a sea serpent and the X that marks the spot.
#include <cmath>
#include <vector>

#include "art/PaintKit.h"
#include "art/themes/Themes.h"

namespace art::themes {

namespace {

// Draws a treasure map from a few random islands, a route to one of them and map ornaments. The
// islands are all generated first and then drawn, and the route picks its goal from the same list.
// One outline function serves shallows, beach and land, with a different growth for each, so the
// coastlines run parallel. Everything at sea is clipped to the inner frame; the compass and border
// ticks follow once the clip is lifted.
struct Island {
  double x, y, r;
  // The first four are the heights of the coast's waves as fractions of r; the next four set their
  // phases.
  double bumps[12];
};

// Adds a closed outline to the current path and leaves filling or stroking to the caller. A
// positive grow moves the coast outwards, a negative one inwards.
void IslandPath(cairo_t* cr, const Island& is, double grow) {
  for (int k = 0; k <= 72; ++k) {
    const double a = k * 2 * kPi / 72;
    double rr = is.r + grow;
    // Four sines with 2, 3, 4 and 5 waves per turn. Whole numbers make the last point fall on the
    // first, so the coast has no step. With bumps up to 0.12 the radius stays between 0.52 and
    // 1.48 of r before grow.
    for (int i = 0; i < 4; ++i) rr += is.bumps[i] * is.r * std::sin(a * (i + 2) + is.bumps[i + 4] * 6);
    // The height is squashed to 0.8, so a grow of 14 is 14 sideways but 11.2 up and down.
    const double x = is.x + std::cos(a) * rr, y = is.y + std::sin(a) * rr * 0.8;
    if (k == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

void Compass(cairo_t* cr, double x, double y, double r) {
  Circle(cr, x, y, r);
  FillOutlined(cr, {0.96, 0.9, 0.75}, 2);
  Circle(cr, x, y, r * 0.85);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  for (int i = 0; i < 8; ++i) {
    // Even points are long and odd ones short. Angle 0 points right and, with y downwards, the
    // angles run clockwise.
    const double a = i * kPi / 4, len = i % 2 ? r * 0.55 : r * 0.95;
    cairo_move_to(cr, x, y);
    // The shoulder lies 0.3 of the way out and 0.18 radians to one side. The second triangle
    // mirrors it across the same centre line, giving a coloured and a pale half.
    cairo_line_to(cr, x + std::cos(a - 0.18) * len * 0.3, y + std::sin(a - 0.18) * len * 0.3);
    cairo_line_to(cr, x + std::cos(a) * len, y + std::sin(a) * len);
    cairo_close_path(cr);
    FillOutlined(cr, i % 2 ? Rgb{0.3, 0.45, 0.6} : Rgb{0.8, 0.25, 0.2}, 1.2);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + std::cos(a + 0.18) * len * 0.3, y + std::sin(a + 0.18) * len * 0.3);
    cairo_line_to(cr, x + std::cos(a) * len, y + std::sin(a) * len);
    cairo_close_path(cr);
    FillOutlined(cr, {0.97, 0.94, 0.85}, 1.2);
  }
  // The N above.
  cairo_move_to(cr, x - 8, y - r - 8);
  cairo_line_to(cr, x - 8, y - r - 30);
  cairo_line_to(cr, x + 8, y - r - 8);
  cairo_line_to(cr, x + 8, y - r - 30);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

}  // namespace

// variant steers three things: its remainder by 3 the number of islands, by 2 the compass's side,
// and by 4 its top or bottom place. The combinations repeat after twelve.
void PaintMap(cairo_t* cr, Rng& rng, int variant) {
  const Rgb paper = Jitter(rng, {0.93, 0.84, 0.64}, 0.03), sea = Jitter(rng, {0.55, 0.75, 0.78}, 0.04);
  SetColor(cr, paper);
  cairo_paint(cr);
  // The sea inside a border, with a grid of lines of longitude and latitude.
  cairo_rectangle(cr, 40, 40, 920, 920);
  FillOutlined(cr, sea, 3);
  // Up to the matching restore, drawing is cut at the frame: a wave mark starting at x 950 would
  // otherwise run to 986, across the border.
  cairo_save(cr);
  cairo_rectangle(cr, 40, 40, 920, 920);
  cairo_clip(cr);
  // One v serves a vertical and a horizontal line, so the grid is square. It is stroked once,
  // which keeps the crossings from looking darker.
  for (double v = 40 + rng.Range(60, 140); v < 960; v += 185) {
    cairo_move_to(cr, v, 40);
    cairo_line_to(cr, v, 960);
    cairo_move_to(cr, 40, v);
    cairo_line_to(cr, 960, v);
  }
  SetColor(cr, kInk, 0.25);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // Little wave marks over the sea.
  for (int i = 0; i < 260; ++i) {
    const double x = rng.Range(40, 960), y = rng.Range(40, 960);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + 6, y - 6, x + 12, y - 6, x + 18, y);
    cairo_curve_to(cr, x + 24, y - 6, x + 30, y - 6, x + 36, y);
  }
  SetColor(cr, Darker(sea, 0.35), 0.7);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Islands: shallows, beach, land, then hills, forests and a village on them.
  const int count = 2 + variant % 3;
  std::vector<Island> islands;
  for (int i = 0; i < count; ++i) {
    Island is{};
    // With two islands each has a slot 500 wide, so they may be larger than when three or four
    // share the width.
    is.r = count == 2 ? rng.Range(170, 260) : rng.Range(110, 190);
    is.x = (i + 0.5) * 1000.0 / count + rng.Range(-60, 60);
    is.y = rng.Range(250, 750);
    for (double& b : is.bumps) b = rng.Range(-0.12, 0.12);
    islands.push_back(is);
  }
  for (const Island& is : islands) {
    for (int ring = 3; ring >= 1; --ring) {  // the hatched shallows
      // The rings lie 42, 28 and 14 outside the coast.
      IslandPath(cr, is, ring * 14);
      SetColor(cr, Darker(sea, 0.25), 0.5);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    }
    IslandPath(cr, is, 6);
    SetColor(cr, {0.95, 0.85, 0.55});
    cairo_fill(cr);
    // Grown by -10 against the sand's 6, so a beach 16 wide remains around the land.
    IslandPath(cr, is, -10);
    FillOutlined(cr, Jitter(rng, {0.62, 0.72, 0.42}, 0.05), 2.5);
    // Larger islands get more hills: a radius of 170 gives 4 and 110 gives 2, as the cast drops
    // the fraction.
    for (int m = 0, n = static_cast<int>(is.r / 40); m < n; ++m) {  // hills
      const double hx = is.x + rng.Range(-0.5, 0.5) * is.r, hy = is.y + rng.Range(-0.45, 0.3) * is.r, hs = rng.Range(20, 34);
      cairo_move_to(cr, hx - hs, hy);
      cairo_line_to(cr, hx, hy - hs * 1.2);
      cairo_line_to(cr, hx + hs, hy);
      cairo_close_path(cr);
      FillOutlined(cr, {0.7, 0.58, 0.4}, 2);
      cairo_move_to(cr, hx, hy - hs * 1.2);
      cairo_line_to(cr, hx + hs * 0.3, hy);
      SetColor(cr, kInk, 0.6);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    }
    for (int t = 0, n = static_cast<int>(is.r / 14); t < n; ++t) {  // forest symbols
      const double tx = is.x + rng.Range(-0.6, 0.6) * is.r, ty = is.y + rng.Range(-0.35, 0.5) * is.r * 0.8;
      Circle(cr, tx, ty - 10, 8);
      FillOutlined(cr, {0.3, 0.55, 0.3}, 1.4);
      cairo_move_to(cr, tx, ty - 2);
      cairo_line_to(cr, tx, ty + 5);
      SetColor(cr, kInk);
      cairo_stroke(cr);
    }
    if (rng.Chance(0.6))
      House(cr, rng, is.x + rng.Range(-0.4, 0.3) * is.r, is.y + is.r * 0.35, 34, 26, {0.95, 0.9, 0.8}, {0.75, 0.3, 0.2}, false);
  }
  // The dotted route from a ship to the X.
  const Island& goal = islands[rng.Int(0, count - 1)];
  // These ranges keep the X on land. Allowing for the squashed height it lies at most 0.39 r from
  // the centre, while the land reaches at least 0.52 r - 10, which is 43 against 47 for the
  // smallest radius of 110.
  const double gx = goal.x + rng.Range(-0.3, 0.3) * goal.r, gy = goal.y + rng.Range(-0.2, 0.2) * goal.r;
  const double sx = rng.Chance(0.5) ? 150 : 850, sy = rng.Chance(0.5) ? 150 : 850;
  cairo_move_to(cr, sx, sy);
  cairo_curve_to(cr, sx + rng.Range(-300, 300), 500 + rng.Range(-200, 200), gx + rng.Range(-300, 300), gy + rng.Range(-200, 200),
                 gx, gy);
  const double dash[] = {10, 9};
  cairo_set_dash(cr, dash, 2, 0);
  SetColor(cr, {0.7, 0.15, 0.12});
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // The dash pattern stays in the context, so without this reset the X and later outlines would be
  // dashed too.
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_move_to(cr, gx - 18, gy - 18);
  cairo_line_to(cr, gx + 18, gy + 18);
  cairo_move_to(cr, gx + 18, gy - 18);
  cairo_line_to(cr, gx - 18, gy + 18);
  SetColor(cr, {0.75, 0.12, 0.1});
  cairo_set_line_width(cr, 8);
  cairo_stroke(cr);
  Sailboat(cr, rng, sx, sy + 20, 34, {0.55, 0.35, 0.2}, {0.98, 0.95, 0.88});
  // A sea serpent's humps somewhere in open water.
  const double ex = rng.Range(120, 880), ey = rng.Chance(0.5) ? rng.Range(80, 180) : rng.Range(820, 920);
  for (int h = 0; h < 3; ++h) {
    // With y downwards, pi to 2 pi is the upper half of the circle. Humps of radius 18 set 44
    // apart leave 8 of water between them.
    cairo_arc(cr, ex + h * 44, ey, 18, kPi, 2 * kPi);
    FillOutlined(cr, {0.35, 0.6, 0.4}, 2);
  }
  Circle(cr, ex - 30, ey - 14, 14);
  FillOutlined(cr, {0.35, 0.6, 0.4}, 2);
  Circle(cr, ex - 34, ey - 18, 3);
  SetColor(cr, kInk);
  cairo_fill(cr);
  // Must come before the border ticks, which lie wholly outside the clipped area.
  cairo_restore(cr);
  // Variants 0 to 3 give bottom right, bottom left, top right and top left.
  Compass(cr, variant % 2 ? 150 : 850, variant % 4 < 2 ? 850 : 160, 75);
  // The paper's frayed border with a pattern of ticks.
  for (double v = 40; v < 960; v += 20) {
    cairo_rectangle(cr, v, 24, 10, 10);
    cairo_rectangle(cr, v, 966, 10, 10);
    cairo_rectangle(cr, 24, v, 10, 10);
    cairo_rectangle(cr, 966, v, 10, 10);
  }
  SetColor(cr, Darker(paper, 0.45));
  cairo_fill(cr);
}

}  // namespace art::themes
