// Trains: a little steam train with its carriages crossing a viaduct or running along a valley, puffing smoke.
#include <cmath>

#include "art/PaintKit.h"
#include "art/themes/Themes.h"

namespace art::themes {

namespace {

// Paints a steam train in a landscape, layering sky, hills, viaduct or embankment, track and
// finally the train. PaintTrain derives the scene from variant, fixes the height of the rails, and
// passes the top of the rail to Train as its ground line. Train measures each part in multiples of
// s back from its front x, and uses Wheels for the engine and the carriages. Wheels spaces its
// wheels 2.6 r apart and stops before one would stick out past x1.
void Wheels(cairo_t* cr, double x0, double x1, double y, double r) {
  for (double x = x0 + r * 1.3; x < x1 - r; x += r * 2.6) {
    Circle(cr, x, y, r);
    FillOutlined(cr, {0.25, 0.22, 0.25}, 2);
    Circle(cr, x, y, r * 0.35);
    SetColor(cr, {0.8, 0.7, 0.3});
    cairo_fill(cr);
  }
}

// A train heading right with its front at x, rails at y, `cars` carriages behind; s is its height unit.
void Train(cairo_t* cr, Rng& rng, double x, double y, double s, int cars) {
  // The first range lies on both sides of zero, so Hsv has to accept a slightly negative hue.
  const Rgb engine = Hsv(rng.Chance(0.5) ? rng.Range(-0.02, 0.02) : rng.Range(0.3, 0.6), 0.7, 0.7);
  const double ink = std::max(1.5, s * 0.03);
  // Carriages.
  for (int c = 0; c < cars; ++c) {
    // Carriages are 1.8 s long and repeat every 1.9 s, leaving 0.1 s for the coupling. With x =
    // 800 and s = 100 the engine starts at 580, the first carriage spans 390 to 570 and the second
    // 200 to 380.
    const double right = x - s * 2.3 - c * s * 1.9, left = right - s * 1.8;
    RoundedRect(cr, left, y - s * 1.05, s * 1.8, s * 0.85, s * 0.1);
    FillOutlined(cr, Hsv(rng.Unit(), 0.55, 0.9), ink);
    cairo_rectangle(cr, left - s * 0.05, y - s * 1.15, s * 1.9, s * 0.12);
    FillOutlined(cr, {0.35, 0.3, 0.35}, ink);
    for (int w = 0; w < 3; ++w) {
      RoundedRect(cr, left + s * (0.15 + w * 0.55), y - s * 0.95, s * 0.4, s * 0.35, s * 0.06);
      FillOutlined(cr, {0.98, 0.9, 0.6}, ink * 0.8);
      if (rng.Chance(0.5)) {  // a passenger at the window
        Circle(cr, left + s * (0.35 + w * 0.55), y - s * 0.72, s * 0.1);
        FillOutlined(cr, {0.95, 0.78, 0.62}, ink * 0.6);
      }
    }
    // Carriage wheels and the larger engine wheels both reach 0.02 s below y, because each centre
    // is raised by its radius less 0.02 s. Changing a radius alone would lift the wheels off the
    // rail or sink them.
    Wheels(cr, left, right, y - s * 0.12, s * 0.14);
    cairo_rectangle(cr, right, y - s * 0.45, s * 0.1, s * 0.08);
    SetColor(cr, kInk);
    cairo_fill(cr);
  }
  // The engine: boiler, cab, chimney and cow-catcher.
  const double left = x - s * 2.2;
  RoundedRect(cr, left, y - s * 1.5, s * 0.8, s * 1.3, s * 0.08);
  FillOutlined(cr, engine, ink);
  cairo_rectangle(cr, left - s * 0.08, y - s * 1.6, s * 0.96, s * 0.14);
  FillOutlined(cr, Darker(engine, 0.4), ink);
  RoundedRect(cr, left + s * 0.15, y - s * 1.35, s * 0.5, s * 0.4, s * 0.06);
  FillOutlined(cr, {0.98, 0.9, 0.6}, ink);
  RoundedRect(cr, left + s * 0.8, y - s * 0.95, s * 1.3, s * 0.75, s * 0.3);
  FillOutlined(cr, engine, ink);
  for (int b = 1; b < 4; ++b) {
    cairo_rectangle(cr, left + s * (0.8 + b * 0.3), y - s * 0.95, s * 0.06, s * 0.75);
    SetColor(cr, {0.95, 0.8, 0.3});
    cairo_fill(cr);
  }
  cairo_move_to(cr, left + s * 1.6, y - s * 0.95);
  cairo_line_to(cr, left + s * 1.55, y - s * 1.45);
  cairo_line_to(cr, left + s * 1.9, y - s * 1.45);
  cairo_line_to(cr, left + s * 1.85, y - s * 0.95);
  cairo_close_path(cr);
  FillOutlined(cr, {0.25, 0.22, 0.25}, ink);
  Circle(cr, left + s * 2.1, y - s * 0.6, s * 0.12);
  FillOutlined(cr, {1.0, 0.95, 0.6}, ink);
  cairo_move_to(cr, left + s * 2.1, y - s * 0.2);
  // The tip lies at x + 0.25 s, so the drawing extends a little beyond the nominal front.
  cairo_line_to(cr, left + s * 2.45, y);
  cairo_line_to(cr, left + s * 2.1, y);
  cairo_close_path(cr);
  FillOutlined(cr, {0.8, 0.2, 0.15}, ink);
  Wheels(cr, left, left + s * 2.1, y - s * 0.2, s * 0.22);
  // Puffs of smoke drifting back.
  for (int p = 0; p < 5; ++p) {
    // Each later puff lies further back and higher, and is larger and fainter: the radius goes
    // from 0.14 s to 0.34 s and the opacity from 0.9 to 0.42.
    const double px = left + s * 1.6 - p * s * 0.5, py = y - s * 1.65 - p * s * 0.22, r = s * (0.14 + p * 0.05);
    Circle(cr, px, py, r);
    SetColor(cr, {0.96, 0.96, 0.97}, 0.9 - p * 0.12);
    cairo_fill_preserve(cr);
    SetColor(cr, kInk, 0.5 - p * 0.08);
    cairo_set_line_width(cr, ink * 0.8);
    cairo_stroke(cr);
  }
}

}  // namespace

void PaintTrain(cairo_t* cr, Rng& rng, int variant) {
  // The season also fixes the train's length, since both use variant % 3: season 0 has two
  // carriages and season 2 has four. Evening covers variants 6 to 11, then day returns, so the
  // scheme repeats after twelve.
  const int season = variant % 3;
  static const Rgb kHill[3] = {{0.45, 0.7, 0.35}, {0.75, 0.6, 0.3}, {0.9, 0.93, 0.97}};
  const bool evening = (variant / 6) % 2 == 1;
  if (evening) {  // a golden evening with the sun going down behind the hills
    FillVertical(cr, 0, 0, 1000, 600, {Jitter(rng, {0.42, 0.32, 0.62}, 0.04), {1.0, 0.72, 0.45}});
    const double sx = rng.Range(150, 850);
    Glow(cr, sx, 380, 300, {1.0, 0.7, 0.35}, 0.6);
    Circle(cr, sx, 380, 60);
    SetColor(cr, {1.0, 0.85, 0.55});
    cairo_fill(cr);
  } else {
    FillVertical(cr, 0, 0, 1000, 600, {Jitter(rng, {0.35, 0.62, 0.93}, 0.05), {0.92, 0.94, 0.98}});
  }
  for (int i = 0; i < 6; ++i)
    Cloud(cr, rng, i * 180 + rng.Range(0, 60), rng.Range(60, 280), rng.Range(120, 220), {1, 1, 1}, 0.85);
  for (int i = 0; i < 7; ++i) Bird(cr, rng.Range(40, 960), rng.Range(50, 300), rng.Range(8, 14), kInk);
  const Rgb hill = Jitter(rng, kHill[season], 0.04);
  for (int layer = 0; layer < 3; ++layer) {
    // Hills go from far to near, with wave levels of 380, 490 and 600. Each layer's trees are
    // painted before the next wave, which can then hide them, and trees grow larger by layer.
    const Wave w = MakeWave(rng, 380 + layer * 110, 60, 0.5);
    SetColor(cr, Mix({0.75, 0.85, 0.95}, Darker(hill, layer * 0.1), 0.45 + layer * 0.25));
    FillWave(cr, w, 1010);
    for (int i = 0, n = 6 + layer * 5; i < n; ++i) {
      const double x = rng.Range(0, 1000);
      // Trees are rooted 6 below the hill line so that their feet do not hover. In season 2 the
      // last argument is true without a draw from rng.
      Tree(cr, rng, x, w.At(x) + 6, rng.Range(40, 80) * (1 + layer * 0.4),
           season == 1 ? Hsv(rng.Range(0.02, 0.12), 0.75, 0.8) : Jitter(rng, {0.25, 0.5, 0.3}, 0.08), season == 2 || rng.Chance(0.3));
    }
  }
  const bool viaduct = variant % 2 == 0;
  const double rail = viaduct ? rng.Range(520, 600) : rng.Range(680, 760);
  if (viaduct) {  // a stone viaduct over a river valley
    FillVertical(cr, 0, rail + 40, 1000, 1000 - rail, {{0.35, 0.6, 0.8}, {0.2, 0.4, 0.6}});
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 120; ++i) {
      const double y = rng.Range(rail + 300, 1000), x = rng.Range(0, 1000);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + rng.Range(10, 40), y);
      SetColor(cr, {1, 1, 1}, 0.45);
      cairo_stroke(cr);
    }
    const double archW = 160;
    cairo_rectangle(cr, -10, rail, 1020, 40);
    FillOutlined(cr, {0.72, 0.6, 0.5}, 2.5);
    // Starting half an arch to the left puts piers at both picture edges. Each pass outlines one
    // arch with a half pier of 24 on either side, so neighbours join into piers 48 wide, and the
    // opening stays unpainted to show the river.
    for (double x = -archW / 2; x < 1000; x += archW) {
      cairo_move_to(cr, x, rail + 40);
      cairo_line_to(cr, x + archW, rail + 40);
      cairo_line_to(cr, x + archW, 1010);
      cairo_line_to(cr, x + archW - 24, 1010);
      cairo_line_to(cr, x + archW - 24, rail + 160);
      // With y pointing down, the negative direction from 0 to pi passes over the top. The radius
      // is 56, so the crown is at rail + 104, which leaves 64 of stone below the deck.
      cairo_arc_negative(cr, x + archW / 2, rail + 160, archW / 2 - 24, 0, kPi);
      cairo_line_to(cr, x + 24, 1010);
      cairo_line_to(cr, x, 1010);
      cairo_close_path(cr);
      FillOutlined(cr, {0.68, 0.56, 0.46}, 2.5);
      for (double by = rail + 60; by < 1000; by += 30) {  // stone courses on the piers
        cairo_move_to(cr, x, by);
        cairo_line_to(cr, x + 24, by);
        cairo_move_to(cr, x + archW - 24, by);
        cairo_line_to(cr, x + archW, by);
      }
      SetColor(cr, kInk, 0.4);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    }
  } else {  // an embankment with a road and fences below
    FillVertical(cr, 0, rail, 1000, 1000 - rail, {Darker(hill, 0.15), Darker(hill, 0.35)});
    for (double x = 0; x < 1000; x += 50) {
      cairo_rectangle(cr, x, rail + 120, 8, 50);
    }
    // The board joins the posts in one path, so a single fill and outline serves the whole fence.
    cairo_rectangle(cr, 0, rail + 130, 1000, 7);
    FillOutlined(cr, {0.95, 0.92, 0.85}, 1.5);
    for (int i = 0; i < 80; ++i) {
      const double x = rng.Range(0, 1000), y = rng.Range(rail + 180, 1000);
      Circle(cr, x, y, rng.Range(4, 8));
      FillOutlined(cr, Hsv(rng.Unit(), 0.5, 1.0), 1.2);
    }
  }
  // Sleepers and rails.
  for (double x = 0; x < 1000; x += 22) {
    cairo_rectangle(cr, x, rail - 4, 12, 10);
  }
  SetColor(cr, {0.4, 0.28, 0.2});
  cairo_fill(cr);
  cairo_rectangle(cr, 0, rail - 6, 1000, 4);
  SetColor(cr, {0.3, 0.3, 0.35});
  cairo_fill(cr);
  const double s = rng.Range(90, 120);
  // The train stands on the rail's upper edge, rail - 6. Its length is (2.2 + 1.9 * cars) * s, so
  // four carriages at s = 100 take 980, and a front at 600 puts the tail beyond the left edge.
  Train(cr, rng, rng.Range(600, 980), rail - 6, s, 2 + variant % 3);
}

}  // namespace art::themes
