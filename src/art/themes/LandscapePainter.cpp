// Landscapes: layered hills under a sky that changes with season and time of day, trees, a river and fields.
#include <cmath>
#include <vector>

#include "art/PaintKit.h"
#include "art/themes/Themes.h"

namespace art::themes {

// Paints a landscape from the sky forwards: sun and clouds, then overlapping hills from far to
// near, an optional river, and specks in the foreground. The remainder of variant by 4 sets the
// season and the quotient sets the hour, so 6 is an autumn noon and sixteen values cover the
// combinations. Each hill is finished with its crest line, trees and furrows before the next one
// covers its lower part. The waves are kept so that the foreground can follow the nearest crest,
// and the sky colours return in the far hills and the river.
void PaintLandscape(cairo_t* cr, Rng& rng, int variant) {
  // Both values index the colour tables, so variant must not be negative.
  const int season = variant % 4;   // spring, summer, autumn, winter
  const int hour = (variant / 4) % 4;  // morning, noon, sunset, dusk
  static const Rgb kSkyTop[4] = {{0.35, 0.62, 0.92}, {0.2, 0.5, 0.9}, {0.32, 0.24, 0.55}, {0.08, 0.1, 0.3}};
  static const Rgb kSkyLow[4] = {{0.95, 0.88, 0.75}, {0.75, 0.88, 0.98}, {1.0, 0.62, 0.35}, {0.75, 0.42, 0.5}};
  static const Rgb kLand[4] = {{0.45, 0.72, 0.35}, {0.3, 0.58, 0.25}, {0.78, 0.5, 0.2}, {0.86, 0.9, 0.95}};
  static const Rgb kLeaf[4] = {{0.55, 0.8, 0.4}, {0.2, 0.5, 0.22}, {0.85, 0.35, 0.12}, {0.25, 0.42, 0.35}};
  const Rgb skyTop = Jitter(rng, kSkyTop[hour], 0.05), skyLow = Jitter(rng, kSkyLow[hour], 0.05);
  const double horizon = rng.Range(420, 560);
  // Reaches 100 below the horizon so that dips in the farthest hill still show sky behind them.
  FillVertical(cr, 0, 0, 1000, horizon + 100, {skyTop, Mix(skyTop, skyLow, 0.6), skyLow});

  // At sunset and dusk the disc hangs 40 to 120 above the horizon; earlier hours put it high, at a
  // y of 120 to 260.
  const double sunX = rng.Range(150, 850), sunY = hour >= 2 ? horizon - rng.Range(40, 120) : rng.Range(120, 260);
  const Rgb sunC = hour == 3 ? Rgb{0.95, 0.95, 0.85} : (hour == 2 ? Rgb{1.0, 0.55, 0.25} : Rgb{1.0, 0.95, 0.7});
  Glow(cr, sunX, sunY, rng.Range(220, 340), sunC, 0.55);
  Circle(cr, sunX, sunY, rng.Range(38, 60));
  SetColor(cr, Lighter(sunC, 0.4));
  cairo_fill(cr);
  if (hour == 3) {
    for (int i = 0; i < 120; ++i) {
      Circle(cr, rng.Range(0, 1000), rng.Range(0, horizon * 0.8), rng.Range(0.8, 2.6));
      SetColor(cr, {1, 1, 0.95}, rng.Range(0.3, 0.9));
      cairo_fill(cr);
    }
  }
  // Clouds spread across the width in two loose rows, so every part of the sky has some.
  const int clouds = rng.Int(7, 10);
  for (int i = 0; i < clouds; ++i) {
    // Even clouds take the lower row and odd ones the upper: with the horizon at 500 that is 325
    // and 150, each moved by up to 50.
    const double y = (i % 2 ? 0.3 : 0.65) * horizon + rng.Range(-50, 50);
    Cloud(cr, rng, (i + 0.5) * 1000.0 / clouds + rng.Range(-40, 40), y, rng.Range(140, 300),
          Mix({1, 1, 1}, skyLow, rng.Range(0.1, 0.5)), rng.Range(0.55, 0.9));
  }
  cairo_set_line_width(cr, 3);
  // n is drawn once in the initialiser; in the condition it would be drawn again on each pass.
  for (int i = 0, n = rng.Int(4, 9); i < n; ++i) {  // a few birds
    const double x = rng.Range(50, 950), y = rng.Range(60, horizon - 80), sz = rng.Range(8, 16);
    cairo_move_to(cr, x - sz, y);
    // The two curves mirror each other and meet at (x, y), which makes the notch between the
    // wings.
    cairo_curve_to(cr, x - sz / 2, y - sz * 0.6, x, y - sz * 0.3, x, y);
    cairo_curve_to(cr, x, y - sz * 0.3, x + sz / 2, y - sz * 0.6, x + sz, y);
    SetColor(cr, {0.15, 0.15, 0.2}, 0.8);
    cairo_stroke(cr);
  }

  // Hills from far to near; far ones take the sky's tint (aerial perspective).
  const int layers = rng.Int(4, 6);
  const Rgb land = Jitter(rng, kLand[season], 0.06);
  std::vector<Wave> waves;
  for (int i = 0; i < layers; ++i) {
    // 0 is the farthest hill and 1 the nearest; the division needs at least two layers, and four
    // is the minimum drawn.
    const double t = static_cast<double>(i) / (layers - 1);
    // With the horizon at 500, base goes from 440 for the farthest hill to 815 for the nearest.
    const double base = horizon - 60 + t * (1000 - horizon) * 0.75;
    Wave w = MakeWave(rng, base, rng.Range(30, 90) * (1.2 - t * 0.5), 0.45);
    waves.push_back(w);
    // The land's share starts at 0.6 and grows with the square of t, so the haze clears slowly at
    // first and faster near the viewer. The land colour also darkens with t.
    const Rgb c = Mix(Mix(skyLow, skyTop, 0.3), Darker(Jitter(rng, land, 0.1), 0.05 + 0.35 * t), 0.5 + 0.5 * t * t + 0.1);
    // The gradient is fixed to this hill's base. Beyond its two ends cairo keeps the end colours,
    // so a deep hill stays dark down to the bottom.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, base - 90, 0, base + 260);
    cairo_pattern_add_color_stop_rgb(p, 0, Lighter(c, 0.12).r, Lighter(c, 0.12).g, Lighter(c, 0.12).b);
    cairo_pattern_add_color_stop_rgb(p, 1, Darker(c, 0.2).r, Darker(c, 0.2).g, Darker(c, 0.2).b);
    cairo_set_source(cr, p);
    FillWave(cr, w, 1010);
    // The context holds its own reference to the pattern, so this releases just the local one.
    cairo_pattern_destroy(p);
    // A darker line along the crest sets each hill off from the one behind it.
    cairo_move_to(cr, -10, w.At(-10));
    for (double x = -10; x <= 1010; x += 8) cairo_line_to(cr, x, w.At(x));
    SetColor(cr, Darker(c, 0.35), 0.7);
    cairo_set_line_width(cr, 2.0 + 1.5 * t);
    cairo_stroke(cr);
    // Trees along the crest of the middle and near layers.
    if (i >= 1) {
      const int trees = rng.Int(6, 16);
      for (int k = 0; k < trees; ++k) {
        const double x = rng.Range(0, 1000);
        const double h = (40 + 150 * t) * rng.Range(0.7, 1.3);
        // The foot is 6 below the crest so that the trunk does not hover on a slope. The last
        // argument is true for all winter trees and for about four in ten of the others.
        Tree(cr, rng, x, w.At(x) + 6, h, Mix(c, Jitter(rng, kLeaf[season], 0.08), 0.4 + 0.6 * t), season == 3 || rng.Chance(0.4));
      }
    }
    // Field furrows on the nearest layers give the foreground a texture.
    if (i >= layers - 2) {
      cairo_set_line_width(cr, 2.0 + 2.0 * t);
      for (int k = 0; k < 26; ++k) {
        // Lines are 16 + 10 t apart, 26 on the nearest hill, while the sine moves them by at most
        // 6 either way, so neighbours cannot cross. Lines that run too far down the second nearest
        // hill are covered by the next one.
        const double off = 18.0 + k * (16.0 + 10 * t);
        cairo_move_to(cr, -10, w.At(-10) + off);
        for (double x = -10; x <= 1010; x += 20) cairo_line_to(cr, x, w.At(x) + off + std::sin(x * 0.01 + k) * 6);
        SetColor(cr, k % 2 ? Darker(c, 0.25) : Lighter(c, 0.15), 0.5);
        cairo_stroke(cr);
      }
    }
  }
  // A river winding to the front, or a lake.
  if (rng.Chance(0.5)) {
    const double x0 = rng.Range(300, 700);
    const double amp = rng.Range(60, 160);
    // The outline goes down the left bank and back up the right one. Both use the same sine for
    // the middle line, so the width stays even through the bends. Half the width is 6 + 130 t²,
    // about 38 halfway down and 136 at the bottom.
    cairo_move_to(cr, x0 - 6, horizon + 20);
    for (double y = horizon + 20; y <= 1010; y += 10) {
      const double t = (y - horizon) / (1000 - horizon);
      // The swing is multiplied by t, so bends are narrow in the distance and wide in front;
      // variant shifts their phase.
      cairo_line_to(cr, x0 + std::sin(t * 5 + variant) * amp * t - (6 + 130 * t * t), y);
    }
    for (double y = 1010; y >= horizon + 20; y -= 10) {
      const double t = (y - horizon) / (1000 - horizon);
      cairo_line_to(cr, x0 + std::sin(t * 5 + variant) * amp * t + (6 + 130 * t * t), y);
    }
    cairo_close_path(cr);
    // Pale at the horizon and dark in front, the sky's order turned over, as a reflection would
    // show it.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, horizon, 0, 1000);
    cairo_pattern_add_color_stop_rgb(p, 0, skyLow.r, skyLow.g, skyLow.b);
    cairo_pattern_add_color_stop_rgb(p, 1, Darker(skyTop, 0.2).r, Darker(skyTop, 0.2).g, Darker(skyTop, 0.2).b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  // Foreground flowers, leaves or snow.
  const int dots = 160;
  for (int i = 0; i < dots; ++i) {
    // Starts 10 below the nearest crest, so the specks lie on the front hill. x comes first
    // because the lower limit of y depends on it.
    const double x = rng.Range(0, 1000), y = rng.Range(waves.back().At(x) + 10, 1000);
    Circle(cr, x, y, rng.Range(2, 6));
    Rgb c = season == 3 ? Rgb{1, 1, 1} : Hsv(rng.Chance(0.5) ? 0.0 : rng.Range(0.1, 0.9), 0.6, 1.0);
    // Replaces the colour chosen above with reds and oranges for fallen leaves.
    if (season == 2) c = Hsv(rng.Range(0.0, 0.12), 0.8, 0.9);
    SetColor(cr, c, 0.85);
    cairo_fill(cr);
  }
  // Snowflakes cover the whole canvas, so they come last, in front of the hills as well as the
  // sky.
  if (season == 3) {
    for (int i = 0; i < 220; ++i) {
      Circle(cr, rng.Range(0, 1000), rng.Range(0, 1000), rng.Range(1.5, 4.5));
      SetColor(cr, {1, 1, 1}, rng.Range(0.4, 0.9));
      cairo_fill(cr);
    }
  }
}

}  // namespace art::themes
