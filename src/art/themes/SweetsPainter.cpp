// Sweet shops: shelves of glass jars full of sweets, lollipops, cupcakes on a counter and a striped wall.
#include <cmath>

#include "art/PaintKit.h"
#include "art/themes/Themes.h"

namespace art::themes {

namespace {

void Jar(cairo_t* cr, Rng& rng, double x, double base, double w, double h) {
  const double hue = rng.Unit();
  // The sweets inside: round drops, wrapped sweets or striped humbugs.
  cairo_save(cr);
  RoundedRect(cr, x + 4, base - h * 0.8, w - 8, h * 0.8 - 4, w * 0.15);
  cairo_clip(cr);
  const int kind = rng.Int(0, 2);
  const double r = w * (kind == 0 ? 0.1 : 0.13);
  for (double y = base - r; y > base - h * rng.Range(0.45, 0.75); y -= r * 1.6)
    for (double sx = x + r + rng.Range(0, r); sx < x + w; sx += r * 1.9) {
      const Rgb c = Hsv(hue + rng.Range(-0.12, 0.12) + (rng.Chance(0.3) ? 0.4 : 0), 0.6, 1.0);
      if (kind == 1) {
        Ellipse(cr, sx, y, r, r * 0.7, rng.Range(-0.5, 0.5));
        FillOutlined(cr, c, 1.2);
      } else {
        Circle(cr, sx, y, r);
        FillOutlined(cr, c, 1.2);
        if (kind == 2) {
          cairo_move_to(cr, sx - r * 0.7, y - r * 0.5);
          cairo_line_to(cr, sx + r * 0.7, y + r * 0.5);
          SetColor(cr, {1, 1, 1}, 0.9);
          cairo_set_line_width(cr, r * 0.3);
          cairo_stroke(cr);
        }
      }
    }
  cairo_restore(cr);
  // Glass, lid and label.
  RoundedRect(cr, x + 4, base - h * 0.8, w - 8, h * 0.8 - 4, w * 0.15);
  SetColor(cr, {0.85, 0.95, 1.0}, 0.2);
  cairo_fill_preserve(cr);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_rectangle(cr, x + w * 0.18, base - h * 0.74, w * 0.1, h * 0.5);
  SetColor(cr, {1, 1, 1}, 0.5);
  cairo_fill(cr);
  RoundedRect(cr, x + w * 0.12, base - h * 0.96, w * 0.76, h * 0.17, 5);
  FillOutlined(cr, Hsv(hue + 0.5, 0.6, 0.75), 2);
  if (rng.Chance(0.7)) {
    cairo_rectangle(cr, x + w * 0.25, base - h * 0.42, w * 0.5, h * 0.18);
    FillOutlined(cr, {0.99, 0.96, 0.88}, 1.5);
  }
}

void Lollipop(cairo_t* cr, Rng& rng, double x, double y, double r) {
  cairo_rectangle(cr, x - 3, y, 6, r * 2.5);
  FillOutlined(cr, {0.98, 0.96, 0.92}, 1.4);
  Circle(cr, x, y, r);
  FillOutlined(cr, Hsv(rng.Unit(), 0.55, 1.0), 2);
  cairo_move_to(cr, x, y);
  for (double a = 0; a < 6 * kPi; a += 0.3) cairo_line_to(cr, x + std::cos(a) * r * a / (6 * kPi), y + std::sin(a) * r * a / (6 * kPi));
  SetColor(cr, {1, 1, 1}, 0.9);
  cairo_set_line_width(cr, r * 0.12);
  cairo_stroke(cr);
}

void Cupcake(cairo_t* cr, Rng& rng, double x, double base, double s) {
  cairo_move_to(cr, x - s * 0.5, base - s * 0.6);
  cairo_line_to(cr, x + s * 0.5, base - s * 0.6);
  cairo_line_to(cr, x + s * 0.38, base);
  cairo_line_to(cr, x - s * 0.38, base);
  cairo_close_path(cr);
  FillOutlined(cr, Hsv(rng.Unit(), 0.45, 0.9), 2);
  for (int k = -2; k <= 2; ++k) {
    cairo_move_to(cr, x + k * s * 0.18, base - s * 0.58);
    cairo_line_to(cr, x + k * s * 0.14, base - 2);
  }
  SetColor(cr, kInk, 0.5);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  for (int k = 0; k < 3; ++k) {
    Ellipse(cr, x, base - s * (0.75 + k * 0.2), s * (0.55 - k * 0.15), s * 0.17);
    FillOutlined(cr, Hsv(rng.Range(0.85, 1.05), 0.35, 1.0), 1.8);
  }
  Circle(cr, x, base - s * 1.28, s * 0.1);
  FillOutlined(cr, {0.85, 0.1, 0.2}, 1.5);
  for (int k = 0; k < 6; ++k) {
    const double a = rng.Range(0, 2 * kPi);
    cairo_move_to(cr, x + rng.Range(-0.4, 0.4) * s, base - s * rng.Range(0.7, 1.1));
    cairo_rel_line_to(cr, std::cos(a) * 6, std::sin(a) * 6);
  }
  SetColor(cr, Hsv(rng.Unit(), 0.8, 0.9));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// A tiered cake on a stand: layers with icing drips, piped dots and cherries, a candle on top.
void Cake(cairo_t* cr, Rng& rng, double x, double base, double w) {
  cairo_move_to(cr, x - w * 0.7, base);
  cairo_line_to(cr, x + w * 0.7, base);
  cairo_line_to(cr, x + w * 0.1, base + w * 0.12);
  cairo_line_to(cr, x + w * 0.1, base + w * 0.45);
  cairo_line_to(cr, x + w * 0.35, base + w * 0.5);
  cairo_line_to(cr, x - w * 0.35, base + w * 0.5);
  cairo_line_to(cr, x - w * 0.1, base + w * 0.45);
  cairo_line_to(cr, x - w * 0.1, base + w * 0.12);
  cairo_close_path(cr);
  FillOutlined(cr, {0.9, 0.92, 0.95}, 2.5);
  const double hue = rng.Unit();
  double y = base, tw = w;
  for (int tier = 0; tier < 3; ++tier) {
    const double th = w * 0.32;
    RoundedRect(cr, x - tw / 2, y - th, tw, th, 8);
    FillOutlined(cr, Hsv(hue + tier * 0.08, 0.35, 0.97), 2.5);
    // Icing along the top with drips.
    cairo_move_to(cr, x - tw / 2, y - th);
    for (double dx = 0; dx <= tw; dx += tw / 8)
      cairo_line_to(cr, x - tw / 2 + dx, y - th + (static_cast<int>(dx / (tw / 8)) % 2 ? th * 0.35 : th * 0.15));
    cairo_line_to(cr, x + tw / 2, y - th);
    cairo_close_path(cr);
    FillOutlined(cr, {0.99, 0.97, 0.95}, 2);
    for (double dx = tw * 0.1; dx < tw; dx += tw / 7) {
      Circle(cr, x - tw / 2 + dx, y - th * 0.3, w * 0.025);
      SetColor(cr, Hsv(hue + 0.5, 0.6, 0.85));
      cairo_fill(cr);
    }
    y -= th;
    tw *= 0.72;
  }
  for (int c = 0; c < 3; ++c) {
    Circle(cr, x + (c - 1) * tw * 0.35, y - w * 0.04, w * 0.05);
    FillOutlined(cr, {0.85, 0.1, 0.15}, 1.5);
  }
  cairo_rectangle(cr, x - w * 0.02, y - w * 0.22, w * 0.04, w * 0.16);
  FillOutlined(cr, {0.5, 0.75, 0.95}, 1.5);
  Glow(cr, x, y - w * 0.26, w * 0.12, {1.0, 0.8, 0.4}, 0.6);
  Ellipse(cr, x, y - w * 0.26, w * 0.025, w * 0.045);
  SetColor(cr, {1.0, 0.75, 0.2});
  cairo_fill(cr);
}

}  // namespace

void PaintSweets(cairo_t* cr, Rng& rng, int variant) {
  const double hue = rng.Unit();
  if ((variant / 3) % 2 == 0) {  // a wall of candy stripes
    for (double x = -40; x < 1040; x += 50) {
      cairo_move_to(cr, x, 0);
      cairo_line_to(cr, x + 25, 0);
      cairo_line_to(cr, x + 25 + 120, 1000);
      cairo_line_to(cr, x + 120, 1000);
      cairo_close_path(cr);
      SetColor(cr, static_cast<int>((x + 40) / 50) % 2 ? Hsv(hue, 0.45, 0.97) : Rgb{0.99, 0.97, 0.94});
      cairo_fill(cr);
    }
  } else {  // polka-dot wallpaper
    SetColor(cr, Hsv(hue, 0.35, 0.95));
    cairo_paint(cr);
    for (int j = 0; j < 14; ++j)
      for (int i = 0; i < 14; ++i) {
        Circle(cr, i * 75 + (j % 2) * 37, j * 75, 13);
        SetColor(cr, j % 3 ? Rgb{0.99, 0.97, 0.94} : Hsv(hue + 0.5, 0.4, 0.95));
        cairo_fill(cr);
      }
  }
  if (variant % 3 == 2) {  // the cake table: a tiered cake between cupcakes, macarons and lollipops
    Bunting(cr, rng, -10, 60, 1010, 60, 90, 34);
    Bunting(cr, rng, -10, 150, 1010, 170, 60, 26);
    const double table = rng.Range(700, 760);
    cairo_rectangle(cr, -10, table, 1020, 1010 - table);
    FillOutlined(cr, {0.98, 0.96, 0.92}, 3);
    for (double x = -10; x < 1010; x += 60) {  // the cloth's scalloped hem and its checks
      cairo_arc(cr, x + 30, table + 40, 30, 0, kPi);
      cairo_close_path(cr);
      FillOutlined(cr, Hsv(hue + 0.5, 0.45, 0.9), 2);
      cairo_rectangle(cr, x, table + 100, 30, 30);
      cairo_rectangle(cr, x + 30, table + 130, 30, 30);
      cairo_rectangle(cr, x, table + 160, 30, 30);
      cairo_rectangle(cr, x + 30, table + 190, 30, 30);
      SetColor(cr, Hsv(hue + 0.5, 0.35, 0.9));
      cairo_fill(cr);
    }
    const double cx = rng.Range(380, 620);
    // A chalkboard of the day's sweets on the wall behind.
    const double bx = cx < 500 ? 640 : 60, bw = 300;
    RoundedRect(cr, bx - 14, 250, bw + 28, 300, 10);
    FillOutlined(cr, {0.6, 0.4, 0.25}, 2.5);
    cairo_rectangle(cr, bx, 264, bw, 272);
    FillOutlined(cr, {0.18, 0.3, 0.25}, 2);
    for (int line = 0; line < 6; ++line) {
      const double ly = 300 + line * 40, len = rng.Range(120, 200);
      cairo_move_to(cr, bx + 30, ly);
      for (double t = 0; t < len; t += 12) cairo_line_to(cr, bx + 30 + t, ly + (static_cast<int>(t / 12) % 2 ? -6 : 4));
      Circle(cr, bx + bw - 50, ly - 2, 7);
    }
    SetColor(cr, {0.95, 0.95, 0.9}, 0.85);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Cake(cr, rng, cx, table - 60, rng.Range(280, 340));
    for (int i = 0; i < 2; ++i) {
      const double x = i ? cx + rng.Range(240, 330) : cx - rng.Range(240, 330);
      Cupcake(cr, rng, x, table - 20, rng.Range(80, 100));
    }
    for (int i = 0; i < 9; ++i) {  // macarons in a row along the front
      const double x = 60 + i * 110 + rng.Range(-10, 10), y = table + 70;
      const Rgb c = Hsv(rng.Unit(), 0.4, 0.95);
      Ellipse(cr, x, y - 10, 34, 14);
      FillOutlined(cr, c, 2);
      Ellipse(cr, x, y, 30, 8);
      FillOutlined(cr, {0.99, 0.95, 0.9}, 1.5);
      Ellipse(cr, x, y + 10, 34, 14);
      FillOutlined(cr, c, 2);
    }
    for (int i = 0; i < 3; ++i) Lollipop(cr, rng, i == 1 ? 930 : 70 + i * 10, table - rng.Range(200, 300), rng.Range(24, 34));
    return;
  }
  const int layout = variant % 2;
  const int shelves = layout ? 2 : 3;
  const double shelfTop = 120, shelfGap = layout ? 300 : 220;
  for (int s = 0; s < shelves; ++s) {
    const double base = shelfTop + (s + 1) * shelfGap - 20;
    double x = 20;
    while (x < 960) {
      const double w = rng.Range(95, 140), h = shelfGap * rng.Range(0.6, 0.85);
      if (x + w > 990) break;
      Jar(cr, rng, x, base, w, h);
      x += w + rng.Range(6, 20);
    }
    cairo_rectangle(cr, -10, base, 1020, 22);
    FillOutlined(cr, Hsv(0.07, 0.55, 0.65), 2.5);
    Bunting(cr, rng, -10, base + 22, 1010, base + 22, 12, 16);
  }
  // The counter with cupcakes and a lollipop stand.
  const double counter = shelfTop + shelves * shelfGap + 30;
  cairo_rectangle(cr, -10, counter, 1020, 1010 - counter);
  FillOutlined(cr, Hsv(hue + 0.5, 0.45, 0.8), 3);
  for (double x = 30; x < 1000; x += 120) {
    RoundedRect(cr, x, counter + 40, 90, 1000 - counter - 60, 12);
    SetColor(cr, Hsv(hue + 0.5, 0.4, 0.7));
    cairo_fill_preserve(cr);
    SetColor(cr, kInk, 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  cairo_rectangle(cr, -10, counter - 14, 1020, 18);
  FillOutlined(cr, {0.98, 0.96, 0.9}, 2);
  for (int i = 0, n = rng.Int(3, 5); i < n; ++i) Cupcake(cr, rng, 100 + i * 800.0 / n + rng.Range(-20, 20), counter - 14, rng.Range(60, 80));
  const double lx = rng.Chance(0.5) ? 880 : 70;
  for (int i = 0; i < 4; ++i) Lollipop(cr, rng, lx + rng.Range(-40, 40), counter - rng.Range(90, 170), rng.Range(22, 32));
}

}  // namespace art::themes
