// Mountains: snow-capped peaks over pine forests, a lake that mirrors them, a wooden cabin and a winding path.
#include <algorithm>
#include <cmath>
#include <vector>

#include "art/PaintKit.h"
#include "art/themes/Themes.h"

namespace art::themes {

namespace {

// Paints a mountain scene back to front on a canvas about 1000 units square, each layer hiding
// part of the one before: sky, three ranges, pines, lake, then one of three foregrounds.
// PaintMountains drives it; Peak returns an outline that it fills and then reuses for shadow and
// snow, while Pine draws one tree straight onto the canvas. The waterline and the low sky colour
// are fixed early, and later layers take their position and tint from them. One random source runs
// through it all, so an added or moved draw changes what follows.
void Pine(cairo_t* cr, double x, double ground, double h, const Rgb& c) {
  cairo_rectangle(cr, x - h * 0.04, ground - h * 0.15, h * 0.08, h * 0.15);
  SetColor(cr, {0.35, 0.22, 0.15});
  cairo_fill(cr);
  for (int i = 0; i < 3; ++i) {
    const double top = ground - h + i * h * 0.25, wid = h * (0.16 + i * 0.08);
    Tier(cr, x, top, wid, h * 0.4);
    FillOutlined(cr, Darker(c, i * 0.06), std::max(1.0, h * 0.025));
  }
}

// A jagged peak as a polygon from the left foot through the summit to the right foot.
std::vector<std::pair<double, double>> Peak(Rng& rng, double cx, double base, double h, double w) {
  std::vector<std::pair<double, double>> pts;
  // Ten steps give eleven points with the summit at index 5. PaintMountains starts the shadow and
  // the snow at pts[5], so n and those indices have to change together.
  const int n = 10;
  for (int i = 0; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    const double x = cx - w / 2 + w * t;
    // The height factor is 0 at both feet and 1 in the middle. i % n is 0 for the first and last
    // point, which keeps the feet exactly on the base. With h = 300 and t = 0.3 the factor is 0.6,
    // so y is base - 180, give or take 24.
    const double y = base - h * (1 - std::abs(t - 0.5) * 2) + (i % n ? rng.Range(-h, h) * 0.08 : 0);
    pts.emplace_back(x, y);
  }
  return pts;
}

}  // namespace

void PaintMountains(cairo_t* cr, Rng& rng, int variant) {
  // variant must not be negative, because the remainder indexes the colour tables. It picks the
  // hour and variant / 3 the foreground: 7 gives hour 1 and layout 2.
  const int hour = variant % 3;  // clear day, pink dawn, evening with stars
  static const Rgb kTop[3] = {{0.25, 0.52, 0.9}, {0.45, 0.45, 0.75}, {0.1, 0.12, 0.32}};
  static const Rgb kLow[3] = {{0.82, 0.92, 1.0}, {1.0, 0.75, 0.7}, {0.9, 0.55, 0.45}};
  const Rgb top = Jitter(rng, kTop[hour], 0.04), low = Jitter(rng, kLow[hour], 0.04);
  const double lakeY = rng.Range(620, 700);
  FillVertical(cr, 0, 0, 1000, lakeY, {top, low});
  if (hour == 2) {
    StarField(cr, rng, 0, 300, 120);
    Constellation(cr, rng, rng.Range(200, 800), 120, 100, 6);
  } else {
    for (int i = 0; i < 5; ++i)
      Cloud(cr, rng, i * 220 + rng.Range(0, 80), rng.Range(50, 200), rng.Range(120, 220), Mix({1, 1, 1}, low, 0.2), 0.8);
    for (int i = 0; i < 7; ++i) Bird(cr, rng.Range(40, 960), rng.Range(60, 260), rng.Range(9, 15), kInk);
  }
  // Three ranges of peaks, far and pale to near and strong, each with its snow.
  for (int range = 0; range < 3; ++range) {
    const double base = lakeY - 20 + range * 5;
    const int peaks = 3 + range;
    const Rgb rock = Mix(low, Jitter(rng, hour == 2 ? Rgb{0.25, 0.22, 0.35} : Rgb{0.45, 0.42, 0.5}, 0.05), 0.45 + range * 0.25);
    for (int p = 0; p < peaks; ++p) {
      const double cx = (p + rng.Range(0.2, 0.8)) * 1000.0 / peaks;
      // The factors 1.15, 0.9 and 0.65 make nearer ranges lower, so the far summits still show
      // above them. Width follows height to keep the slopes similar.
      const double h = rng.Range(260, 420) * (1.15 - range * 0.25), w = h * rng.Range(1.6, 2.2);
      const auto pts = Peak(rng, cx, base, h, w);
      cairo_move_to(cr, pts[0].first, pts[0].second);
      for (auto [x, y] : pts) cairo_line_to(cr, x, y);
      cairo_close_path(cr);
      FillOutlined(cr, rock, 2);
      // Shadowed right flank.
      cairo_move_to(cr, pts[5].first, pts[5].second);
      for (size_t i = 5; i < pts.size(); ++i) cairo_line_to(cr, pts[i].first, pts[i].second);
      cairo_line_to(cr, cx, base);
      cairo_close_path(cr);
      SetColor(cr, Darker(rock, 0.2), 0.6);
      cairo_fill(cr);
      // Snow cap with a ragged lower edge.
      const double snow = 0.32 + rng.Range(0, 0.12);
      cairo_move_to(cr, pts[5].first, pts[5].second);
      // On a straight-sided peak the width at depth h * snow is w * snow, which is why one factor
      // sets both and the cap meets the slopes. With h = 300, w = 600 and snow = 0.4 the cap is
      // 120 deep and 240 wide.
      const double sy = pts[5].second + h * snow;
      for (int k = 0; k <= 8; ++k) {
        const double t = k / 8.0, x = cx - w * snow / 2 + w * snow * t;
        cairo_line_to(cr, x, sy + (k % 2 ? -h * 0.06 : h * 0.04));
      }
      cairo_close_path(cr);
      FillOutlined(cr, hour == 1 ? Rgb{1.0, 0.92, 0.92} : Rgb{0.98, 0.98, 1.0}, 1.6);
    }
  }
  // Forest of pines along the shore.
  const Rgb leaf = Mix(low, hour == 2 ? Rgb{0.1, 0.2, 0.18} : Rgb{0.18, 0.42, 0.28}, 0.8);
  // The row starts left of the canvas and runs past 1000 so that neither edge shows a gap. The
  // lake, painted next from lakeY + 8, covers the feet of the lowest trees.
  for (double x = rng.Range(-20, 0); x < 1020; x += rng.Range(22, 40))
    Pine(cr, x, lakeY + rng.Range(0, 10), rng.Range(70, 150), Jitter(rng, leaf, 0.04));
  // The lake: a mirror of the sky with ripples.
  FillVertical(cr, 0, lakeY + 8, 1000, 1000 - lakeY, {Mix(low, top, 0.4), Darker(top, 0.25)});
  cairo_set_line_width(cr, 2.5);
  for (int i = 0; i < 150; ++i) {
    const double y = rng.Range(lakeY + 14, 1000), x = rng.Range(-10, 1000), l = rng.Range(14, 50);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + l, y);
    SetColor(cr, {1, 1, 1}, rng.Range(0.2, 0.5));
    cairo_stroke(cr);
  }
  const int layout = (variant / 3) % 3;
  if (layout == 0) {  // a cabin on the near shore, with a jetty
    const double cx = rng.Range(80, 600), gy = rng.Range(900, 960);
    const Wave shore = MakeWave(rng, gy - 60, 20, 0.4);
    SetColor(cr, Mix(leaf, {0.4, 0.6, 0.3}, 0.5));
    FillWave(cr, shore, 1010);
    House(cr, rng, cx, shore.At(cx + 80) + 30, 170, 110, {0.6, 0.38, 0.22}, {0.35, 0.22, 0.16}, hour == 2);
    cairo_rectangle(cr, cx + 220, shore.At(cx + 220) - 10, 240, 14);
    FillOutlined(cr, {0.55, 0.38, 0.25}, 2);
    // Five posts, from cx + 230 to cx + 430, gather in one path that the fill after the loop
    // paints at once.
    for (double x = cx + 230; x < cx + 460; x += 50) {
      cairo_rectangle(cr, x, shore.At(cx + 220), 8, 40);
    }
    FillOutlined(cr, {0.45, 0.3, 0.2}, 1.5);
  } else if (layout == 1) {  // a canoe and ducks on the lake
    const double x = rng.Range(200, 700), y = rng.Range(800, 900);
    cairo_move_to(cr, x - 110, y);
    cairo_curve_to(cr, x - 60, y + 30, x + 60, y + 30, x + 110, y);
    cairo_close_path(cr);
    FillOutlined(cr, {0.85, 0.35, 0.2}, 2.5);
    Circle(cr, x, y - 28, 13);
    FillOutlined(cr, {0.95, 0.8, 0.65}, 2);
    RoundedRect(cr, x - 14, y - 16, 28, 18, 6);
    FillOutlined(cr, {0.25, 0.5, 0.8}, 2);
    for (int i = 0; i < 4; ++i) {
      const double dx = rng.Range(50, 950), dy = rng.Range(lakeY + 60, 980);
      Ellipse(cr, dx, dy, 22, 12);
      FillOutlined(cr, {0.55, 0.4, 0.25}, 1.5);
      Circle(cr, dx + 16, dy - 12, 8);
      FillOutlined(cr, {0.2, 0.45, 0.3}, 1.5);
    }
  } else {  // a meadow of wildflowers at the front
    const Wave meadow = MakeWave(rng, 880, 25, 0.4);
    SetColor(cr, {0.45, 0.68, 0.32});
    FillWave(cr, meadow, 1010);
    for (int i = 0; i < 110; ++i) {
      const double x = rng.Range(0, 1000), y = rng.Range(meadow.At(x) + 8, 1000);
      Circle(cr, x, y, rng.Range(4, 8));
      // Half the flowers take hue 0.15 and the rest 0.7 to 1.0, which leaves out the greens that
      // would sink into the meadow.
      FillOutlined(cr, Hsv(rng.Chance(0.5) ? 0.15 : rng.Range(0.7, 1.0), 0.55, 1.0), 1.2);
    }
  }
}

}  // namespace art::themes
