// Cities by day: a skyline under clouds, with a park, a street with cars or a river with boats in front.
#include <cmath>

#include "art/PaintKit.h"
#include "art/themes/Skyline.h"
#include "art/themes/Themes.h"

namespace art::themes {

// Paints a daytime city in three bands: sky, skyline and foreground. The random ground line joins
// them, since DrawSkyline receives it as its base and the river or street fills everything from
// there to y 1000. The sky colours also feed the skyline's haze and the water, so the bands match.
// The parity of variant sets the sky palette and variant % 3 the foreground, where 0 gives the
// river and both other values the street.
void PaintCityDay(cairo_t* cr, Rng& rng, int variant) {
  const Rgb skyTop = Jitter(rng, variant % 2 ? Rgb{0.3, 0.55, 0.9} : Rgb{0.45, 0.7, 0.95}, 0.05);
  const Rgb skyLow = Jitter(rng, variant % 2 ? Rgb{0.85, 0.92, 1.0} : Rgb{1.0, 0.9, 0.8}, 0.04);
  FillVertical(cr, 0, 0, 1000, 800, {skyTop, skyLow});
  const double sunX = rng.Range(100, 900), sunY = rng.Range(90, 250);
  Glow(cr, sunX, sunY, 260, {1, 0.95, 0.75}, 0.6);
  Circle(cr, sunX, sunY, 45);
  SetColor(cr, {1, 0.98, 0.85});
  cairo_fill(cr);
  for (int i = 0, n = rng.Int(4, 8); i < n; ++i)
    Cloud(cr, rng, rng.Range(0, 1000), rng.Range(60, 380), rng.Range(140, 300), {1, 1, 1}, rng.Range(0.6, 0.95));
  // ground stays above y 800, where the sky gradient ends, so no bare strip can show between sky
  // and foreground.
  const double ground = rng.Range(700, 780);
  SkylineStyle s;
  s.wall = Hsv(rng.Range(0.02, 0.12), rng.Range(0.2, 0.5), rng.Range(0.6, 0.85));
  s.haze = Mix(skyLow, skyTop, 0.3);
  s.window = {0.55, 0.75, 0.9};
  DrawSkyline(cr, rng, s, rng.Int(3, 4), ground);
  const int front = variant % 3;
  if (front == 0) {  // river with reflections
    FillVertical(cr, 0, ground, 1000, 1000 - ground, {Mix(skyLow, {0.2, 0.45, 0.6}, 0.5), {0.1, 0.3, 0.45}});
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 500; ++i) {
      // t is the depth into the water: strokes grow from 10 long at the far edge to 60 near the
      // viewer.
      const double t = rng.Unit(), y = ground + 6 + t * (1000 - ground), x = rng.Range(0, 1000), l = 10 + 50 * t;
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + l, y);
      SetColor(cr, Hsv(rng.Range(0.0, 0.15), rng.Range(0.1, 0.4), rng.Range(0.6, 1.0)), rng.Range(0.2, 0.5));
      // Each glint has its own colour and opacity and therefore needs its own stroke.
      cairo_stroke(cr);
    }
    for (int i = 0, n = rng.Int(1, 3); i < n; ++i) {
      // Starting 60 below the waterline keeps the cabin, which rises 28 above the hull, in front
      // of water and not the buildings.
      const double x = rng.Range(80, 900), y = rng.Range(ground + 60, 950);
      RoundedRect(cr, x, y, 140, 36, 14);
      SetColor(cr, Jitter(rng, {0.9, 0.9, 0.95}, 0.05));
      cairo_fill(cr);
      RoundedRect(cr, x + 25, y - 28, 80, 30, 8);
      SetColor(cr, Hsv(rng.Unit(), 0.6, 0.8));
      cairo_fill(cr);
    }
  } else {  // a street with a park strip and cars
    FillVertical(cr, 0, ground, 1000, 1000 - ground, {{0.45, 0.7, 0.35}, {0.3, 0.55, 0.25}});
    for (int i = 0; i < 14; ++i) Tree(cr, rng, rng.Range(0, 1000), ground + rng.Range(30, 70), rng.Range(70, 130), Jitter(rng, {0.3, 0.6, 0.3}, 0.1), rng.Chance(0.3));
    // Grass takes 55% of the foreground: with ground at 700 the road begins at 865.
    const double road = ground + (1000 - ground) * 0.55;
    FillVertical(cr, 0, road, 1000, 1000 - road, {{0.35, 0.35, 0.38}, {0.22, 0.22, 0.25}});
    for (double x = rng.Range(-40, 0); x < 1000; x += 90) {
      // Dashes of 50 repeat every 90, leaving gaps of 40. Subtracting half their height centres
      // them on the road.
      cairo_rectangle(cr, x, road + (1000 - road) * 0.5 - 4, 50, 8);
      SetColor(cr, {0.95, 0.9, 0.6});
      cairo_fill(cr);
    }
    for (int i = 0, n = rng.Int(3, 6); i < n; ++i) {
      // The upper limit shrinks with the road but stays above 10: with ground at 780 the road
      // starts at 901 and the offset runs from 10 to 39.
      const double x = rng.Range(0, 900), y = road + rng.Range(10, 1000 - road - 60);
      const Rgb c = Hsv(rng.Unit(), 0.7, 0.85);
      RoundedRect(cr, x, y + 20, 120, 34, 12);
      SetColor(cr, c);
      cairo_fill(cr);
      RoundedRect(cr, x + 25, y, 65, 30, 10);
      // The body colour is still the current source, so the roof matches without setting it again.
      cairo_fill(cr);
      cairo_rectangle(cr, x + 33, y + 6, 22, 16);
      cairo_rectangle(cr, x + 60, y + 6, 22, 16);
      SetColor(cr, {0.75, 0.88, 0.95});
      cairo_fill(cr);
      Circle(cr, x + 28, y + 56, 12);
      Circle(cr, x + 92, y + 56, 12);
      SetColor(cr, {0.1, 0.1, 0.1});
      cairo_fill(cr);
    }
  }
  // Birds or balloons in the sky fill the upper cells.
  cairo_set_line_width(cr, 3);
  for (int i = 0, n = rng.Int(3, 8); i < n; ++i) {
    const double x = rng.Range(50, 950), y = rng.Range(60, 350), sz = rng.Range(8, 16);
    cairo_move_to(cr, x - sz, y);
    // The two wing curves meet at (x, y), each bending down into that point from above, which
    // makes the notch in the middle of the bird.
    cairo_curve_to(cr, x - sz / 2, y - sz * 0.6, x, y - sz * 0.3, x, y);
    cairo_curve_to(cr, x, y - sz * 0.3, x + sz / 2, y - sz * 0.6, x + sz, y);
    SetColor(cr, {0.2, 0.22, 0.3});
    cairo_stroke(cr);
  }
}

}  // namespace art::themes
