// Mosaics and stained glass: jittered tiles whose colours trace a rosette, a sun, waves or a flower.
#include <cmath>
#include <vector>

#include "art/PaintKit.h"
#include "art/themes/Themes.h"

namespace art::themes {

namespace {

// Covers the canvas with stained glass or mosaic tiles, each coloured by sampling one hidden
// design at its centre. The motif holds the design's random settings, chosen once per picture, and
// the colour function depends on nothing else but the point, so neighbouring tiles agree. The
// painter builds a shared grid of shifted corners first, then shrinks and fills each tile over a
// dark or pale ground that shows as the joints.
struct Motif {
  int kind;
  // Hues are fractions of the colour circle and cx, cy is the design's centre on the canvas. hue2
  // matters to the sun alone; turns bends its rays and winds the spiral.
  double hue, hue2, cx, cy, turns;
};

// Colour of the design at a point; the tiles sample it, so the picture reads as one image.
Rgb MotifColor(const Motif& m, double x, double y) {
  const double dx = x - m.cx, dy = y - m.cy;
  const double r = std::sqrt(dx * dx + dy * dy) / 700.0, a = std::atan2(dy, dx);
  switch (m.kind) {
    case 0: {  // rosette
      const double petal = std::cos(a * 8) * 0.5 + 0.5;
      // Brightness climbs from the inner to the outer edge of a ring and falls back at the next.
      // At r 0.5 on a petal's tip, 3 + 0.4 leaves 0.4, a value of 0.73.
      const double ring = std::fmod(r * 6 + petal * 0.4, 1.0);
      return Hsv(m.hue + std::floor(r * 6) * 0.11, 0.75, 0.55 + 0.45 * ring);
    }
    case 1: {  // sun with rays
      if (r < 0.18) return Hsv(0.12, 0.8, 1.0 - r);
      // Twelve rays, a whole number, so there is no seam where the angle jumps from pi to -pi. The
      // r term bends them into a swirl.
      const double ray = std::cos(a * 12 + r * m.turns) > 0 ? 1.0 : 0.0;
      return ray ? Hsv(m.hue + r * 0.2, 0.7, 0.95 - r * 0.3) : Hsv(m.hue2 + r * 0.2, 0.6, 0.55 + r * 0.3);
    }
    case 2: {  // waves
      const double w = std::sin(x * 0.012 + std::sin(y * 0.02) * 2.0 + y * 0.004);
      // Seven bands down the canvas, bent by up to 0.6 of a band: at y 500, w of 1 gives band 4
      // and w of -1 gives band 2.
      const double band = std::floor((y / 1000.0 * 7 + w * 0.6));
      return Hsv(m.hue + band * 0.05, 0.7, 0.5 + 0.4 * (0.5 + 0.5 * w));
    }
    default: {  // spiral flower
      // The angle's share runs from -0.5 to 0.5, and fmod keeps the sign of its input, so 1 is
      // added to keep s from going negative.
      const double s = std::fmod(a / (2 * kPi) + r * m.turns + 1.0, 1.0);
      return Hsv(m.hue + s * 0.35, 0.7, 0.45 + 0.55 * (1 - r));
    }
  }
}

}  // namespace

void PaintMosaic(cairo_t* cr, Rng& rng, int variant) {
  const bool glass = variant % 2 == 0;
  // Values in braces are evaluated from left to right, so the draws have a fixed order. hue2
  // starts at 0 and is set next, since it depends on hue.
  Motif m{(variant / 2) % 4, rng.Unit(), 0, rng.Range(300, 700), rng.Range(300, 700), rng.Range(2, 6)};
  m.hue2 = m.hue + rng.Range(0.3, 0.6);
  const int n = glass ? rng.Int(13, 18) : rng.Int(32, 42);
  const double cell = 1000.0 / n;
  // Jittered grid vertices shared by neighbouring tiles, so the tiles fit like cut glass.
  std::vector<double> vx((n + 1) * (n + 1)), vy((n + 1) * (n + 1));
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      // Corners on the rim stay put so that the tiles fill the square. Inner ones move by at most
      // 0.3 of a cell, which leaves neighbours at least 0.4 apart and in order.
      const bool edge = i == 0 || j == 0 || i == n || j == n;
      vx[j * (n + 1) + i] = i * cell + (edge ? 0 : rng.Range(-0.3, 0.3) * cell);
      vy[j * (n + 1) + i] = j * cell + (edge ? 0 : rng.Range(-0.3, 0.3) * cell);
    }
  cairo_set_source_rgb(cr, glass ? 0.08 : 0.85, glass ? 0.07 : 0.82, glass ? 0.07 : 0.76);
  cairo_paint(cr);
  const double gap = glass ? cell * 0.09 : cell * 0.12;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      // Clockwise from the top left. With n 13, the first tile has corners 0, 1, 15 and 14.
      const int a = j * (n + 1) + i, b = a + 1, c = a + n + 2, d = a + n + 1;
      const double cx = (vx[a] + vx[b] + vx[c] + vx[d]) / 4, cy = (vy[a] + vy[b] + vy[c] + vy[d]) / 4;
      Rgb col = Jitter(rng, MotifColor(m, cx, cy), glass ? 0.06 : 0.1);
      // Stained glass often splits a pane on its diagonal.
      const bool split = glass && rng.Chance(0.35);
      auto pane = [&](std::initializer_list<int> ids, const Rgb& fill) {
        double sx = 0, sy = 0;
        for (int id : ids) sx += vx[id], sy += vy[id];
        sx /= ids.size();
        sy /= ids.size();
        // The loop uses line_to even for its first corner, which acts as a move only on an empty
        // path.
        cairo_new_path(cr);
        for (int id : ids) {
          // Moves each corner towards the tile's middle by a share of its distance, 0.18 for glass
          // and 0.24 for mosaic, so joints are wider around large tiles.
          const double px = vx[id] + (sx - vx[id]) * gap / cell * 2, py = vy[id] + (sy - vy[id]) * gap / cell * 2;
          cairo_line_to(cr, px, py);
        }
        cairo_close_path(cr);
        if (glass) {
          // The light spot sits up and left of the middle, which makes the pane look rounded and
          // lit from there.
          cairo_pattern_t* p = cairo_pattern_create_radial(sx - cell * 0.2, sy - cell * 0.2, 0, sx, sy, cell * 0.8);
          const Rgb l = Lighter(fill, 0.35), dk = Darker(fill, 0.2);
          cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
          cairo_pattern_add_color_stop_rgb(p, 1, dk.r, dk.g, dk.b);
          cairo_set_source(cr, p);
          cairo_fill(cr);
          cairo_pattern_destroy(p);
        } else {
          SetColor(cr, fill);
          cairo_fill_preserve(cr);
          cairo_set_line_width(cr, 1.5);
          SetColor(cr, Lighter(fill, 0.3), 0.5);
          cairo_stroke(cr);
        }
      };
      if (split) {
        // Both halves share the diagonal from a to c; shrinking each towards its own middle opens
        // a joint along it.
        pane({a, b, c}, col);
        pane({a, c, d}, Jitter(rng, Lighter(col, 0.1), 0.08));
      } else {
        pane({a, b, c, d}, col);
      }
    }
  if (glass) {
    // Light through the glass: a few bright glows and an arched frame.
    for (int i = 0; i < 6; ++i) {
      cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
      Glow(cr, rng.Range(0, 1000), rng.Range(0, 1000), rng.Range(150, 300), {0.25, 0.2, 0.1}, 0.6);
      // Adding light must end here, or the dark frame below would barely show.
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    cairo_set_line_width(cr, 22);
    // The inset is half the line width, so the stroke's outer edge meets the canvas edge.
    cairo_rectangle(cr, 11, 11, 978, 978);
    SetColor(cr, {0.12, 0.1, 0.1});
    cairo_stroke(cr);
  }
}

}  // namespace art::themes
