// Patchwork quilts: every patch its own print (stripes, dots, stars, hearts, checks, flowers), joined by stitches.
#include <cmath>
#include <vector>

#include "art/PaintKit.h"
#include "art/themes/Themes.h"

namespace art::themes {

namespace {

void Heart(cairo_t* cr, double x, double y, double s) {
  cairo_move_to(cr, x, y + s * 0.7);
  cairo_curve_to(cr, x - s * 1.2, y - s * 0.1, x - s * 0.5, y - s * 0.9, x, y - s * 0.3);
  cairo_curve_to(cr, x + s * 0.5, y - s * 0.9, x + s * 1.2, y - s * 0.1, x, y + s * 0.7);
  cairo_close_path(cr);
}

// Prints one patch (x, y, w, h) with print `kind` in colours a (ground) and b (figure).
void Patch(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int kind, const Rgb& a, const Rgb& b) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  SetColor(cr, a);
  cairo_paint(cr);
  SetColor(cr, b);
  const double u = std::min(w, h);
  switch (kind) {
    case 0:  // stripes, at a random angle
      cairo_translate(cr, x + w / 2, y + h / 2);
      cairo_rotate(cr, rng.Int(0, 3) * kPi / 4);
      for (double s = -u * 1.5; s < u * 1.5; s += u / 4) cairo_rectangle(cr, s, -u * 1.5, u / 9, u * 3);
      cairo_fill(cr);
      break;
    case 1:  // polka dots
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) Circle(cr, x + (i + (j % 2) * 0.5 + 0.25) * w / 4, y + (j + 0.5) * h / 4, u / 14);
      cairo_fill(cr);
      break;
    case 2:  // one big star
      Star(cr, x + w / 2, y + h / 2, u * 0.42, u * 0.18, 5, rng.Range(-0.2, 0.2));
      FillOutlined(cr, b, 1.5);
      break;
    case 3:  // gingham checks
      for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i)
          if ((i + j) % 2 == 0) cairo_rectangle(cr, x + i * w / 6, y + j * h / 6, w / 6, h / 6);
      cairo_fill(cr);
      break;
    case 4:  // hearts
      Heart(cr, x + w * 0.3, y + h * 0.32, u * 0.16);
      Heart(cr, x + w * 0.72, y + h * 0.7, u * 0.16);
      cairo_fill(cr);
      break;
    case 5: {  // a flower
      for (int k = 0; k < 6; ++k) {
        const double ang = k * kPi / 3;
        Ellipse(cr, x + w / 2 + std::cos(ang) * u * 0.2, y + h / 2 + std::sin(ang) * u * 0.2, u * 0.17, u * 0.1, ang);
      }
      FillOutlined(cr, b, 1.2);
      Circle(cr, x + w / 2, y + h / 2, u * 0.09);
      FillOutlined(cr, {0.98, 0.8, 0.25}, 1.2);
      break;
    }
    case 6:  // half-square triangle
      if (rng.Chance(0.5)) {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + w, y);
        cairo_line_to(cr, x, y + h);
      } else {
        cairo_move_to(cr, x + w, y);
        cairo_line_to(cr, x + w, y + h);
        cairo_line_to(cr, x, y + h);
      }
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    default:  // log cabin: nested frames
      for (int k = 1; k < 4; ++k) {
        const double m = u * 0.12 * k;
        cairo_rectangle(cr, x + m, y + m, w - 2 * m, h - 2 * m);
        SetColor(cr, k % 2 ? b : a);
        cairo_fill(cr);
      }
      break;
  }
  cairo_restore(cr);
  // Running stitches around the patch.
  cairo_rectangle(cr, x + 5, y + 5, w - 10, h - 10);
  const double dash[] = {6, 5};
  cairo_set_dash(cr, dash, 2, 0);
  SetColor(cr, {1, 0.98, 0.9}, 0.8);
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_rectangle(cr, x, y, w, h);
  SetColor(cr, kInk, 0.7);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

}  // namespace

void PaintQuilt(cairo_t* cr, Rng& rng, int variant) {
  const int palette = variant % 4;  // warm, pastel, denim, autumn
  static const double kHue[4] = {0.98, 0.85, 0.58, 0.06};
  static const double kSpread[4] = {0.18, 0.5, 0.12, 0.12};
  static const double kSat[4] = {0.6, 0.3, 0.5, 0.65};
  auto colour = [&](double shift) {
    return Hsv(kHue[palette] + shift * kSpread[palette] + rng.Range(-0.04, 0.04), kSat[palette] + rng.Range(-0.15, 0.15),
               rng.Range(0.55, 0.97));
  };
  const int layout = (variant / 4) % 3;
  // Uneven patch sizes so that no two rows line up like a grid cut.
  const int n = layout == 0 ? 7 : (layout == 1 ? 6 : 9);
  std::vector<double> xs{0}, ys{0};
  for (int i = 1; i < n; ++i) xs.push_back(1000.0 * i / n + rng.Range(-30, 30));
  for (int i = 1; i < n; ++i) ys.push_back(1000.0 * i / n + rng.Range(-30, 30));
  xs.push_back(1000);
  ys.push_back(1000);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const double x = xs[i], y = ys[j];
      double w = xs[i + 1] - x, h = ys[j + 1] - y;
      // Some rows are split into two half patches.
      if (layout == 1 && rng.Chance(0.35)) {
        Patch(cr, rng, x, y, w / 2, h, rng.Int(0, 7), colour(rng.Range(-1, 1)), colour(rng.Range(-1, 1)));
        Patch(cr, rng, x + w / 2, y, w / 2, h, rng.Int(0, 7), colour(rng.Range(-1, 1)), colour(rng.Range(-1, 1)));
        continue;
      }
      Rgb a = colour(rng.Range(-1, 1)), b = colour(rng.Range(-1, 1));
      if (std::abs((a.r + a.g + a.b) - (b.r + b.g + b.b)) < 0.5) b = Lighter(b, 0.55);
      Patch(cr, rng, x, y, w, h, rng.Int(0, 7), a, b);
    }
  // A binding round the edge.
  cairo_rectangle(cr, 6, 6, 988, 988);
  SetColor(cr, Darker(colour(0), 0.3));
  cairo_set_line_width(cr, 12);
  cairo_stroke(cr);
}

}  // namespace art::themes
