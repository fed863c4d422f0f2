// Markets: a row of stalls under striped awnings, crates heaped with fruit and vegetables, bunting and cobbles.
#include <cmath>

#include "art/PaintKit.h"
#include "art/themes/Themes.h"

namespace art::themes {

namespace {

// One crate of round produce (apples, oranges, lemons, plums, cabbages) seen from the front.
void Crate(cairo_t* cr, Rng& rng, double x, double y, double w, double h) {
  static const Rgb kProduce[] = {{0.85, 0.15, 0.12}, {1.0, 0.6, 0.1}, {0.98, 0.88, 0.25}, {0.5, 0.2, 0.5},
                                 {0.45, 0.75, 0.3},  {0.9, 0.4, 0.5}, {0.55, 0.3, 0.15}};
  // One kind of produce per crate; the jitter below varies the single pieces.
  const Rgb c = kProduce[rng.Int(0, 6)];
  const double r = w * rng.Range(0.09, 0.14);
  // y is the crate's top edge, and the heap rises about 4 r above it. Pieces sit 1.8 r apart and
  // the middle row is shifted by 0.9 r, so it rests in the gaps: for r 10, the first centres are
  // at 10 and 28, then at 19 and 37.
  for (int row = 0; row < 3; ++row)
    for (double px = x + r * (row % 2 ? 1.9 : 1.0); px < x + w - r * 0.6; px += r * 1.8) {
      const double py = y - r * 0.4 - row * r * 1.3 + rng.Range(-2, 2);
      Circle(cr, px, py, r);
      FillOutlined(cr, Jitter(rng, c, 0.06), 1.4);
      Circle(cr, px - r * 0.35, py - r * 0.35, r * 0.28);
      SetColor(cr, {1, 1, 1}, 0.45);
      cairo_fill(cr);
    }
  // The front goes on after the fruit and hides the lower part of the bottom row, so the heap
  // seems to sit inside.
  cairo_rectangle(cr, x, y, w, h);
  FillOutlined(cr, {0.72, 0.52, 0.3}, 2);
  for (int i = 1; i < 3; ++i) {
    cairo_move_to(cr, x, y + h * i / 3);
    cairo_line_to(cr, x + w, y + h * i / 3);
  }
  SetColor(cr, kInk, 0.6);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // A price card.
  if (rng.Chance(0.6)) {
    cairo_rectangle(cr, x + w * 0.3, y + h * 0.2, w * 0.35, h * 0.5);
    FillOutlined(cr, {0.98, 0.96, 0.88}, 1.2);
    cairo_move_to(cr, x + w * 0.36, y + h * 0.45);
    cairo_line_to(cr, x + w * 0.58, y + h * 0.45);
    SetColor(cr, {0.7, 0.15, 0.1});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

// Builds a stall from back to front between x and x + w, standing on ground: board, posts, goods,
// counter front and awning. Sizes follow w and h for the most part, so one routine serves both
// rows. The awning hangs 12 over on each side, which the spacing of stalls has to allow for.
void Stall(cairo_t* cr, Rng& rng, double x, double ground, double w, double h, double hue) {
  const Rgb stripe = Hsv(hue, 0.65, 0.92), white = {0.98, 0.96, 0.92};
  // The stall's back board of planks, behind the goods.
  cairo_rectangle(cr, x + 4, ground - h, w - 8, h);
  FillOutlined(cr, Hsv(hue + 0.08, 0.25, 0.8), 1.5);
  for (double py = ground - h + 18; py < ground; py += 18) {
    cairo_move_to(cr, x + 4, py);
    cairo_line_to(cr, x + w - 4, py);
  }
  SetColor(cr, kInk, 0.25);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // Posts and counter.
  for (double px : {x + 4, x + w - 12}) {
    cairo_rectangle(cr, px, ground - h, 8, h);
    FillOutlined(cr, {0.5, 0.35, 0.22}, 1.5);
  }
  // The upper edge of the crates, 0.38 h above the ground; the counter front begins 0.16 h lower,
  // right where the crates end.
  const double counter = ground - h * 0.38;
  // Goods on shelves at the back.
  for (int i = 0; i < 3; ++i) {
    const double cw = (w - 20) / 3;
    Crate(cr, rng, x + 10 + i * cw, counter, cw - 4, h * 0.16);
  }
  for (int i = 0; i < 4; ++i) {
    const double jx = x + 14 + i * (w - 28) / 4;
    // The tops are 0.8 h above the ground, just below the awning's scallops in the stall sizes
    // used here: 136 against about 146 for a back stall. A wider stall has deeper scallops and
    // could cover them.
    RoundedRect(cr, jx, counter - h * 0.42, (w - 28) / 4 - 6, h * 0.12, 4);
    FillOutlined(cr, Hsv(hue + 0.3 + i * 0.15, 0.45, 0.9), 1.2);
  }
  cairo_rectangle(cr, x, counter + h * 0.16, w, ground - counter - h * 0.16);
  FillOutlined(cr, Hsv(hue + 0.5, 0.3, 0.6), 2);
  for (double bx = x + 10; bx < x + w - 10; bx += 22) {
    cairo_move_to(cr, bx, counter + h * 0.2);
    cairo_line_to(cr, bx, ground - 4);
  }
  SetColor(cr, kInk, 0.35);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // The awning: stripes and a scalloped edge.
  const double top = ground - h - h * 0.25, edge = ground - h + h * 0.05;
  const int stripes = 8;
  for (int i = 0; i < stripes; ++i) {
    // Lower corners of a stripe; the top ones are pulled towards the stall's centre by 0.8, so the
    // awning narrows upwards.
    const double a = x - 12 + (w + 24) * i / stripes, b = x - 12 + (w + 24) * (i + 1) / stripes;
    cairo_move_to(cr, x + w * 0.5 + (a - x - w * 0.5) * 0.8, top);
    cairo_line_to(cr, x + w * 0.5 + (b - x - w * 0.5) * 0.8, top);
    cairo_line_to(cr, b, edge);
    cairo_line_to(cr, a, edge);
    cairo_close_path(cr);
    SetColor(cr, i % 2 ? white : stripe);
    cairo_fill(cr);
    // The preceding fill emptied the path, so the arc starts fresh without a line from the stripe.
    // Angles 0 to pi give the lower half, as wide as its stripe.
    cairo_arc(cr, (a + b) / 2, edge, (b - a) / 2, 0, kPi);
    cairo_close_path(cr);
    SetColor(cr, i % 2 ? white : stripe);
    // Keeps the path so that the same scallop can be outlined.
    cairo_fill_preserve(cr);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, x + w * 0.1, top);
  cairo_line_to(cr, x + w * 0.9, top);
  cairo_line_to(cr, x + w + 12, edge);
  cairo_line_to(cr, x - 12, edge);
  cairo_close_path(cr);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

}  // namespace

// Works from the sky and façades down to the goods in front. The remainder of variant by 3 decides
// on evening and the one by 2 on the stall layout, so 5 is an evening with two large front stalls.
// Both stall rows take their colours from the hue drawn for the façades.
void PaintMarket(cairo_t* cr, Rng& rng, int variant) {
  const bool evening = variant % 3 == 2;
  const Rgb top = evening ? Rgb{0.4, 0.3, 0.6} : Jitter(rng, {0.4, 0.68, 0.95}, 0.05);
  const Rgb low = evening ? Rgb{1.0, 0.72, 0.5} : Jitter(rng, {0.92, 0.95, 1.0}, 0.03);
  FillVertical(cr, 0, 0, 1000, 520, {top, low});
  // Town façades behind the market.
  const double hue = rng.Unit();
  // Has no step in its header because each façade is as wide as its own draw; x moves on by that
  // width at the end, so the houses touch.
  for (double x = -20; x < 1000;) {
    const double w = rng.Range(110, 180), h = rng.Range(260, 420);
    cairo_rectangle(cr, x, 520 - h, w, h);
    FillOutlined(cr, Hsv(hue + rng.Range(-0.1, 0.1), rng.Range(0.2, 0.4), rng.Range(0.75, 0.92)), 2);
    // These limits keep windows inside the wall: the last row ends above 514, before the ground at
    // 520, and the last column ends at least 8 before the right edge.
    for (double wy = 520 - h + 30; wy < 480; wy += 60)
      for (double wx = x + 18; wx < x + w - 30; wx += 40) {
        RoundedRect(cr, wx, wy, 22, 34, 10);
        FillOutlined(cr, evening && rng.Chance(0.6) ? Rgb{1.0, 0.85, 0.45} : Rgb{0.55, 0.72, 0.85}, 1.5);
      }
    cairo_rectangle(cr, x - 6, 520 - h - 14, w + 12, 14);
    FillOutlined(cr, Hsv(hue + 0.05, 0.4, 0.5), 1.5);
    x += w;
  }
  for (int i = 0; i < 5; ++i) Bird(cr, rng.Range(50, 950), rng.Range(30, 120), rng.Range(8, 13), kInk);
  // Cobbles.
  FillVertical(cr, 0, 520, 1000, 480, {{0.68, 0.6, 0.52}, {0.5, 0.43, 0.38}});
  // Row spacing, stone width and stone height grow towards the viewer. The spacing starts larger
  // and grows faster than the height, 27.6 against 19.2 in the first row, so rows do not overlap.
  for (double y = 560; y < 1010; y += 26 + (y - 520) * 0.04) {
    const double cw = 30 + (y - 520) * 0.08;
    // A random start left of the canvas breaks up the joints between rows and leaves no bare strip
    // at the edge.
    for (double x = rng.Range(-cw, 0); x < 1000; x += cw) {
      RoundedRect(cr, x + 2, y, cw - 4, 18 + (y - 520) * 0.03, 6);
      SetColor(cr, Jitter(rng, {0.62, 0.55, 0.48}, 0.06));
      cairo_fill_preserve(cr);
      SetColor(cr, kInk, 0.35);
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
    }
  }
  // Two rows of stalls, the back row smaller.
  const int layout = variant % 2;
  const double backGround = 600, frontGround = layout ? 930 : 880;
  for (int i = 0; i < 4; ++i) Stall(cr, rng, 15 + i * 248, backGround, 225, 170, hue + 0.2 * i + rng.Range(0, 0.1));
  // Hung after the back stalls and before the front ones, so the front awnings can cover it.
  Bunting(cr, rng, -10, 300, 1010, 320, 60, 26);
  const int front = layout ? 2 : 3;
  for (int i = 0; i < front; ++i) {
    // Three stalls are 303 wide and two are 470; with gaps of 30 both rows keep a margin of 15 at
    // each side.
    const double w = 1000.0 / front - 30;
    Stall(cr, rng, 15 + i * (w + 30), frontGround, w, layout ? 290 : 240, hue + 0.5 + 0.25 * i);
  }
  // Baskets on the ground in front.
  for (int i = 0, n = rng.Int(3, 5); i < n; ++i) {
    // The range starts 10 below the front stalls' ground line, so these crates stand clear of the
    // counters; frontGround must stay under 970.
    const double x = rng.Range(20, 900), y = rng.Range(frontGround + 10, 980);
    Crate(cr, rng, x, y - 20, 80, 26);
  }
  // Drawn last, in front of the stalls.
  if (evening) Bunting(cr, rng, -10, 640, 1010, 650, 40, 22);
}

}  // namespace art::themes
