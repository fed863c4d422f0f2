// Small cairo drawing helpers shared by the picture themes, the help pages and the interface sprites.
#pragma once

#include <cairo.h>

#include <functional>

#include "art/Rng.h"
#include "ui/Theme.h"

namespace art {

inline constexpr double kPi = 3.14159265358979323846;

struct Rgb {
  double r = 0, g = 0, b = 0;
};

Rgb Hsv(double h, double s, double v);  // h in turns (0..1, wraps), s and v in 0..1
Rgb Mix(const Rgb& a, const Rgb& b, double t);
Rgb Lighter(const Rgb& c, double t);    // towards white
Rgb Darker(const Rgb& c, double t);     // towards black
Rgb FromTheme(const ui::ThemeColor& c);
Rgb Jitter(Rng& rng, const Rgb& c, double amount);

void SetColor(cairo_t* cr, const Rgb& c, double alpha = 1.0);
void SetTheme(cairo_t* cr, const ui::ThemeColor& c);
void Circle(cairo_t* cr, double x, double y, double r);
void Ellipse(cairo_t* cr, double x, double y, double rx, double ry, double angle = 0.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Star(cairo_t* cr, double x, double y, double outer, double inner, int points, double rotation = 0.0);
// One tier of a conifer as a path: a triangle from its tip at (x, top) down to a base halfWidth either side.
void Tier(cairo_t* cr, double x, double top, double halfWidth, double height);

// Fills the rectangle with a vertical gradient through the given colours (evenly spaced stops).
void FillVertical(cairo_t* cr, double x, double y, double w, double h, std::initializer_list<Rgb> stops);
// A soft round glow: colour at the centre fading to transparent at radius r.
void Glow(cairo_t* cr, double x, double y, double r, const Rgb& c, double alpha);
// A ridge line y(x) = base + sum of random sines, filled down to `bottom`; returns nothing, uses rng for phases.
void Ridge(cairo_t* cr, Rng& rng, double base, double amplitude, double roughness, double bottom);
// Height of a random smooth curve at x (a helper for ridges that others must follow, e.g. trees on hills).
struct Wave {
  double amp[4], freq[4], phase[4];
  double base;
  double At(double x) const;
};
Wave MakeWave(Rng& rng, double base, double amplitude, double roughness);
void FillWave(cairo_t* cr, const Wave& w, double bottom);

// A fluffy cloud made of overlapping soft circles.
void Cloud(cairo_t* cr, Rng& rng, double x, double y, double w, const Rgb& c, double alpha);
// A lollipop or conifer tree.
void Tree(cairo_t* cr, Rng& rng, double x, double ground, double h, const Rgb& leaf, bool conifer);

// The dark brown-violet of the pictures' outlines: softer than black, it keeps the storybook look.
inline constexpr Rgb kInk{0.18, 0.13, 0.15};
// Fills the current path with `fill` and strokes it with an ink outline of the given width.
void FillOutlined(cairo_t* cr, const Rgb& fill, double width);
// A gull seen from afar: two arcs, `w` wide.
void Bird(cairo_t* cr, double x, double y, double w, const Rgb& c);
// A cottage standing on `ground`: walls, a pitched roof, a door, windows (lit at night) and a chimney.
void House(cairo_t* cr, Rng& rng, double x, double ground, double w, double h, const Rgb& wall, const Rgb& roof,
           bool lit);
// A string of little triangular flags sagging from (x0, y0) to (x1, y1).
void Bunting(cairo_t* cr, Rng& rng, double x0, double y0, double x1, double y1, double sag, double flag);
// Stars scattered over a band of the sky, with a few bright ones and glows.
void StarField(cairo_t* cr, Rng& rng, double top, double bottom, int count);
// A constellation: `n` bright stars around (x, y) within `r`, joined by faint lines.
void Constellation(cairo_t* cr, Rng& rng, double x, double y, double r, int n);
// A small sailing boat with its hull's lowest edge at y.
void Sailboat(cairo_t* cr, Rng& rng, double x, double y, double s, const Rgb& hull, const Rgb& sail);

// The finishing pass over the pixels of a painted picture: a watercolour mottle of soft light and dark
// patches, a directional wash, an off-centre light, a vignette and a fine film grain, so that no area of
// the picture is flat. Computed per pixel in one sweep, which is far cheaper than gradient fills. `canvas`
// (0 for none, 1 for the pictures' usual strength) adds a painted surface of brush-sized light and dark patches.
void Finish(cairo_surface_t* surface, uint64_t seed, int grainAmplitude, double canvas = 0.0);

}  // namespace art
