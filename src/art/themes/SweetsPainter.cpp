// Sweet shops: shelves of glass jars full of sweets, lollipops, cupcakes on a counter and a striped wall.
#include <cmath>

#include "art/PaintKit.h"
#include "art/themes/Themes.h"

namespace art::themes {

namespace {

// Paints a sweet shop from the back wall forwards: stripes, shelves of jars, the counter, then
// cupcakes and lollipops. PaintSweets works out the shelf and counter heights and gives Jar and
// Cupcake the line they stand on, while Lollipop gets the centre of its disc. Jar clips to the
// glass shape, heaps sweets inside, lifts the clip and lays glass, lid and sometimes a label on
// top. The helpers take their colours and small variations from the shared Rng, so the order of
// calls affects the picture.
void Jar(cairo_t* cr, Rng& rng, double x, double base, double w, double h) {
  const double hue = rng.Unit();
  // The sweets inside: round drops, wrapped sweets or striped humbugs.
  cairo_save(cr);
  RoundedRect(cr, x + 4, base - h * 0.8, w - 8, h * 0.8 - 4, w * 0.15);
  cairo_clip(cr);
  const int kind = rng.Int(0, 2);
  const double r = w * (kind == 0 ? 0.1 : 0.13);
  // The fill limit is drawn afresh for each row, so jars end up unevenly full: rows continue at
  // least to 0.45 h and none starts above 0.75 h. Rows are 1.6 r apart, less than a round sweet's
  // height, so they look packed.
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
  // The lid's lower edge is at 0.79 h and the glass starts at 0.8 h, so the lid just covers the
  // top of the jar.
  RoundedRect(cr, x + w * 0.12, base - h * 0.96, w * 0.76, h * 0.17, 5);
  FillOutlined(cr, Hsv(hue + 0.5, 0.6, 0.75), 2);
  if (rng.Chance(0.7)) {
    cairo_rectangle(cr, x + w * 0.25, base - h * 0.42, w * 0.5, h * 0.18);
    FillOutlined(cr, {0.99, 0.96, 0.88}, 1.5);
  }
}

void Lollipop(cairo_t* cr, Rng& rng, double x, double y, double r) {
  // The stick starts at the disc's centre and is 2.5 r long. The disc painted over it leaves 1.5 r
  // showing.
  cairo_rectangle(cr, x - 3, y, 6, r * 2.5);
  FillOutlined(cr, {0.98, 0.96, 0.92}, 1.4);
  Circle(cr, x, y, r);
  FillOutlined(cr, Hsv(rng.Unit(), 0.55, 1.0), 2);
  cairo_move_to(cr, x, y);
  // The radius grows in step with the angle, giving a spiral of nearly three turns that ends just
  // inside the rim at about 0.99 r.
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
    // The pleats narrow from 0.18 s apart at the top to 0.14 s at the bottom, following the taper
    // of the case.
    cairo_move_to(cr, x + k * s * 0.18, base - s * 0.58);
    cairo_line_to(cr, x + k * s * 0.14, base - 2);
  }
  SetColor(cr, kInk, 0.5);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  for (int k = 0; k < 3; ++k) {
    // Each layer is 0.2 s higher and narrower than the last, with half-widths of 0.55, 0.4 and
    // 0.25 s. The lowest reaches down to 0.58 s and so overlaps the rim at 0.6 s.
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

}  // namespace

void PaintSweets(cairo_t* cr, Rng& rng, int variant) {
  const double hue = rng.Unit();
  // A wall of candy stripes with a scalloped border.
  for (double x = -40; x < 1040; x += 50) {
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x + 25, 0);
    cairo_line_to(cr, x + 25 + 120, 1000);
    cairo_line_to(cr, x + 120, 1000);
    cairo_close_path(cr);
    SetColor(cr, static_cast<int>((x + 40) / 50) % 2 ? Hsv(hue, 0.3, 0.98) : Rgb{0.99, 0.97, 0.94});
    cairo_fill(cr);
  }
  const int layout = variant % 2;
  const int shelves = layout ? 2 : 3;
  const double shelfTop = 120, shelfGap = layout ? 300 : 220;
  for (int s = 0; s < shelves; ++s) {
    // Shelves are painted from the top down, so jars cover bunting that hangs from the shelf
    // above. With three shelves the boards are at 320, 540 and 760 and the counter at 810.
    const double base = shelfTop + (s + 1) * shelfGap - 20;
    double x = 20;
    while (x < 960) {
      const double w = rng.Range(95, 140), h = shelfGap * rng.Range(0.6, 0.85);
      // A jar that would pass 990 ends the row, though its size has already been drawn from rng.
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
  // Dividing 800 by n spreads the cupcakes evenly: four stand near 100, 300, 500 and 700, each
  // moved by up to 20.
  for (int i = 0, n = rng.Int(3, 5); i < n; ++i) Cupcake(cr, rng, 100 + i * 800.0 / n + rng.Range(-20, 20), counter - 14, rng.Range(60, 80));
  const double lx = rng.Chance(0.5) ? 880 : 70;
  for (int i = 0; i < 4; ++i) Lollipop(cr, rng, lx + rng.Range(-40, 40), counter - rng.Range(90, 170), rng.Range(22, 32));
}

}  // namespace art::themes
