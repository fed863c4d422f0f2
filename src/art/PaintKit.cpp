// Shared cairo drawing helpers for the generated art.
#include "art/PaintKit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {


// The wheel is cut into six sectors: i picks the sector and f is the position inside it, while p,
// q and t are the low, falling and rising channels. For h = 1.25, s = 1, v = 1 the hue wraps to
// 0.25, so i = 1, f = 0.5, and the result is {0.5, 1, 0}. A negative hue wraps too: -0.1 becomes
// 0.9.
Rgb Hsv(double h, double s, double v) {
  h = h - std::floor(h);
  const double i = std::floor(h * 6.0);
  const double f = h * 6.0 - i;
  const double p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
  // The modulo matters when a tiny negative hue rounds up to exactly 1.0: i is then 6 and has to
  // fold back to sector 0.
  switch (static_cast<int>(i) % 6) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

// t is not clamped, so a value outside 0..1 extrapolates and can leave the valid colour range.
Rgb Mix(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Lighter(const Rgb& c, double t) { return Mix(c, {1, 1, 1}, t); }
Rgb Darker(const Rgb& c, double t) { return Mix(c, {0, 0, 0}, t); }
Rgb FromTheme(const ui::ThemeColor& c) { return {c.R(), c.G(), c.B()}; }
// Each channel takes its own random offset, so the hue shifts as well as the brightness. The
// braces fix the order of the draws as r, g, b, which keeps the result repeatable for a given
// generator state.
Rgb Jitter(Rng& rng, const Rgb& c, double amount) {
  auto j = [&](double v) { return std::clamp(v + rng.Range(-amount, amount), 0.0, 1.0); };
  return {j(c.r), j(c.g), j(c.b)};
}

void SetColor(cairo_t* cr, const Rgb& c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }
void SetTheme(cairo_t* cr, const ui::ThemeColor& c) { cairo_set_source_rgba(cr, c.R(), c.G(), c.B(), c.A()); }

void Circle(cairo_t* cr, double x, double y, double r) {
  // Without a new sub-path, cairo_arc would draw a line from the current point to the start of the
  // arc. It also lets callers collect several circles in one path, as Cloud does.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  cairo_close_path(cr);
}

// Builds a unit circle under a changed matrix. Cairo keeps the path across the restore, so the
// ellipse stays while the scaling goes, and a later stroke has an even width. Neither rx nor ry
// may be zero, as a matrix that cannot be inverted puts the context into an error state.
void Ellipse(cairo_t* cr, double x, double y, double rx, double ry, double angle) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side so that opposite corners cannot overlap: w = 20, h
  // = 10, r = 8 gives r = 5.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  // The corners run clockwise from the top right, and cairo_arc adds the straight edge from the
  // end of one arc to the start of the next.
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
  cairo_close_path(cr);
}

void Tier(cairo_t* cr, double x, double top, double halfWidth, double height) {
  cairo_move_to(cr, x, top);
  cairo_line_to(cr, x + halfWidth, top + height);
  cairo_line_to(cr, x - halfWidth, top + height);
  cairo_close_path(cr);
}

// Walks 2 * points vertices, alternating between the outer and inner radius. Since y grows
// downwards, the -kPi / 2 puts the first tip straight up when rotation is 0. Five points give a
// vertex every 36 degrees.
void Star(cairo_t* cr, double x, double y, double outer, double inner, int points, double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    const double a = rotation - kPi / 2 + i * kPi / points;
    const double r = (i % 2 == 0) ? outer : inner;
    cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void FillVertical(cairo_t* cr, double x, double y, double w, double h, std::initializer_list<Rgb> stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  const size_t n = stops.size();
  size_t i = 0;
  for (const Rgb& c : stops) {
    // Three colours land at 0, 0.5 and 1. The test on n keeps a single colour from dividing by
    // zero.
    cairo_pattern_add_color_stop_rgb(p, n > 1 ? static_cast<double>(i) / (n - 1) : 0.0, c.r, c.g, c.b);
    ++i;
  }
  // The rectangle is added to whatever path is current, so a path left pending by the caller would
  // be filled with the gradient as well.
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  // The context holds its own reference to the pattern, so this only drops the one taken at
  // creation.
  cairo_pattern_destroy(p);
}

namespace {

// The glow falloff painted once into an alpha mask; drawing a scaled mask is several times cheaper
// than a radial gradient over the same area.
cairo_surface_t* GlowMask() {
  // Built on the first call and kept until the program ends. The surface is shared by all glows,
  // so callers must not destroy or repaint it.
  static cairo_surface_t* mask = [] {
    constexpr int kSide = 128;
    cairo_surface_t* m = cairo_image_surface_create(CAIRO_FORMAT_A8, kSide, kSide);
    // Cairo requires a flush before its pixels are touched directly and cairo_surface_mark_dirty
    // afterwards, or it may work from stale data.
    cairo_surface_flush(m);
    unsigned char* d = cairo_image_surface_get_data(m);
    const int stride = cairo_image_surface_get_stride(m);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        // Measures from pixel centres, scaled so that the mask's edges lie at -1 and 1; t is then
        // the distance from the middle as a fraction of the radius.
        const double dx = (x + 0.5) / (kSide / 2.0) - 1.0, dy = (y + 0.5) / (kSide / 2.0) - 1.0;
        const double t = std::sqrt(dx * dx + dy * dy);
        // Two straight slopes that meet at t = 0.4: from 1.0 down to 0.45, then from 0.45 down to
        // 0 at t = 1. The corners lie beyond 1 and would go negative without the max.
        const double a = t < 0.4 ? 1.0 - t / 0.4 * 0.55 : std::max(0.0, 0.45 * (1.0 - (t - 0.4) / 0.6));
        d[y * stride + x] = static_cast<unsigned char>(a * 255.0 + 0.5);
      }
    cairo_surface_mark_dirty(m);
    return m;
  }();
  return mask;
}

}  // namespace

void Glow(cairo_t* cr, double x, double y, double r, const Rgb& c, double alpha) {
  // A zero radius would give a scale of zero, which cairo treats as an error that disables all
  // further drawing on the context.
  if (r <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, x - r, y - r);
  // Stretches the mask to a square of side 2r. The 128 has to match kSide in GlowMask, or the glow
  // comes out the wrong size and off centre.
  cairo_scale(cr, 2 * r / 128.0, 2 * r / 128.0);
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
  // Bilinear: cairo's default filter turns a downscale into a costly convolution.
  cairo_pattern_t* mask = cairo_pattern_create_for_surface(GlowMask());
  cairo_pattern_set_filter(mask, CAIRO_FILTER_BILINEAR);
  cairo_mask(cr, mask);
  cairo_pattern_destroy(mask);
  cairo_restore(cr);
}

double Wave::At(double x) const {
  double y = base;
  for (int i = 0; i < 4; ++i) y += amp[i] * std::sin(x * freq[i] + phase[i]);
  return y;
}

// Each further sine is weaker by the factor roughness and about twice as fast, which adds finer
// detail to the broad shape. With amplitude 40 and roughness 0.5 the limits are 40, 20, 10 and 5,
// so the curve stays within 75 of base. The first sine has a wavelength of roughly 785 to 1570
// units, about one picture width.
Wave MakeWave(Rng& rng, double base, double amplitude, double roughness) {
  Wave w{};
  w.base = base;
  double a = amplitude, f = rng.Range(0.004, 0.008);
  for (int i = 0; i < 4; ++i) {
    w.amp[i] = a * rng.Range(0.6, 1.0);
    w.freq[i] = f;
    w.phase[i] = rng.Range(0, 2 * kPi);
    a *= roughness;
    f *= rng.Range(1.9, 2.6);
  }
  return w;
}

void FillWave(cairo_t* cr, const Wave& w, double bottom) {
  cairo_move_to(cr, -10, bottom);
  // Assumes a picture 1000 units wide and overshoots it by 10 on both sides, so the steep closing
  // edges fall outside. Steps of 8 put the last sample at 1006, still beyond the right edge.
  for (double x = -10; x <= 1010; x += 8) cairo_line_to(cr, x, w.At(x));
  cairo_line_to(cr, 1010, bottom);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void Ridge(cairo_t* cr, Rng& rng, double base, double amplitude, double roughness, double bottom) {
  FillWave(cr, MakeWave(rng, base, amplitude, roughness), bottom);
}

void Cloud(cairo_t* cr, Rng& rng, double x, double y, double w, const Rgb& c, double alpha) {
  const int n = rng.Int(5, 9);
  // The cloud is painted opaque into a group and faded once at the end. Painted directly, the
  // shading below would also tint the sky behind it.
  cairo_push_group(cr);
  for (int i = 0; i < n; ++i) {
    const double t = (i + 0.5) / n;
    const double cx = x - w / 2 + t * w + rng.Range(-w * 0.05, w * 0.05);
    // The sine makes the circles small at both ends and large in the middle: before the random
    // factor the radius goes from a little over 0.12 w to 0.28 w.
    const double r = w * (0.12 + 0.16 * std::sin(t * kPi)) * rng.Range(0.8, 1.2);
    Circle(cr, cx, y - r * 0.5 + rng.Range(-r * 0.2, r * 0.2), r);
  }
  SetColor(cr, c);
  cairo_fill(cr);
  // Shade the underside so the cloud reads as a volume.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y - w * 0.3, 0, y + w * 0.05);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.35, 0.4, 0.55, 0.35);
  // ATOP colours only where the group already has paint, which confines the shading to the cloud's
  // shape.
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

void Tree(cairo_t* cr, Rng& rng, double x, double ground, double h, const Rgb& leaf, bool conifer) {
  // A fine outline, thinner on small far trees, keeps the trees crisp like the rest of the drawing.
  const double ink = std::clamp(h * 0.018, 0.8, 3.0);
  const Rgb trunk = Jitter(rng, {0.36, 0.24, 0.16}, 0.05);
  // The trunk goes first and reaches up to 0.45 h, so the crown painted afterwards hides its top
  // end.
  cairo_rectangle(cr, x - h * 0.04, ground - h * 0.45, h * 0.08, h * 0.45);
  SetColor(cr, trunk);
  cairo_fill_preserve(cr);
  SetColor(cr, kInk, 0.6);
  cairo_set_line_width(cr, ink);
  cairo_stroke(cr);
  if (conifer) {
    // The tips sit at 1.0, 0.78 and 0.56 h and each tier is 0.42 h high, so every lower tier
    // covers the foot of the one above. The tiers also grow wider and darker downwards.
    for (int i = 0; i < 3; ++i) {
      const double top = ground - h * (1.0 - i * 0.22);
      const double wid = h * (0.22 + i * 0.09);
      Tier(cr, x, top, wid, h * 0.42);
      SetColor(cr, Darker(leaf, 0.08 * i));
      cairo_fill_preserve(cr);
      SetColor(cr, Darker(leaf, 0.55), 0.7);
      cairo_set_line_width(cr, ink);
      cairo_stroke(cr);
    }
    return;
  }
  const double r = h * 0.3;
  // The outline as a slightly larger disc underneath: a fill costs far less than stroking a circle.
  Circle(cr, x, ground - h * 0.65, r + ink * 0.5);
  // An opaque mix that matches the conifer's outline, where the dark colour is stroked over the
  // leaf at alpha 0.7.
  SetColor(cr, Mix(leaf, Darker(leaf, 0.55), 0.7));
  cairo_fill(cr);
  // Radii of r + ink / 2 and r - ink / 2 leave a visible ring exactly one ink width thick, centred
  // on r as a stroke would be.
  Circle(cr, x, ground - h * 0.65, r - ink * 0.5);
  SetColor(cr, leaf);
  cairo_fill(cr);
  Circle(cr, x - r * 0.25, ground - h * 0.72, r * 0.55);
  SetColor(cr, Lighter(leaf, 0.18));
  cairo_fill(cr);
}

// Consumes the path and leaves the ink colour and the line width set on the context. The stroke is
// centred on the path, so half its width covers the fill and has to be drawn second.
void FillOutlined(cairo_t* cr, const Rgb& fill, double width) {
  SetColor(cr, fill);
  cairo_fill_preserve(cr);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// The body is at (x, y) and each wing reaches w to its side, so the tips are 2w apart.
void Bird(cairo_t* cr, double x, double y, double w, const Rgb& c) {
  cairo_move_to(cr, x - w, y - w * 0.1);
  cairo_curve_to(cr, x - w * 0.6, y - w * 0.7, x - w * 0.2, y - w * 0.5, x, y);
  cairo_curve_to(cr, x + w * 0.2, y - w * 0.5, x + w * 0.6, y - w * 0.7, x + w, y - w * 0.1);
  SetColor(cr, c);
  cairo_set_line_width(cr, w * 0.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // Goes back to cairo's default cap, since the other helpers stroke without setting one.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void House(cairo_t* cr, Rng& rng, double x, double ground, double w, double h, const Rgb& wall, const Rgb& roof,
           bool lit) {
  const double ink = std::max(1.5, w * 0.025);
  // The random draws here and below happen in a fixed order, and the chimney takes an extra one
  // when present, so moving or adding a draw changes every later detail for the same seed.
  const double roofH = h * rng.Range(0.45, 0.7);
  if (rng.Chance(0.7)) {  // chimney behind the roof
    const double cx = x + w * rng.Range(0.2, 0.7);
    // The chimney's foot is at 0.3 of the roof's height. Across its possible positions the roof is
    // at least 0.48 high, so the foot is always hidden once the roof is painted.
    cairo_rectangle(cr, cx, ground - h - roofH * 0.8, w * 0.1, roofH * 0.5);
    FillOutlined(cr, Darker(roof, 0.2), ink);
  }
  cairo_rectangle(cr, x, ground - h, w, h);
  FillOutlined(cr, wall, ink);
  cairo_move_to(cr, x - w * 0.08, ground - h);
  cairo_line_to(cr, x + w * 0.5, ground - h - roofH);
  cairo_line_to(cr, x + w * 1.08, ground - h);
  cairo_close_path(cr);
  FillOutlined(cr, roof, ink);
  // Tiles: a few rows of lines across the roof.
  for (int i = 1; i < 4; ++i) {
    // t runs from the ridge down to the eaves. The half width of 0.58 w is half the wall plus the
    // 0.08 w overhang, so the lines end on the sloping edges.
    const double t = i / 4.0, y = ground - h - roofH * (1 - t);
    cairo_move_to(cr, x + w * 0.5 - (w * 0.58) * t, y);
    cairo_line_to(cr, x + w * 0.5 + (w * 0.58) * t, y);
  }
  SetColor(cr, Darker(roof, 0.3), 0.7);
  cairo_set_line_width(cr, ink * 0.7);
  cairo_stroke(cr);
  const Rgb glass = lit ? Rgb{1.0, 0.85, 0.45} : Rgb{0.62, 0.8, 0.92};
  const double dw = w * 0.2, dx = x + w * rng.Range(0.15, 0.65);
  RoundedRect(cr, dx, ground - h * 0.55, dw, h * 0.55, dw * 0.4);
  FillOutlined(cr, Hsv(rng.Unit(), 0.5, 0.6), ink);
  const int windows = w > 60 ? 2 : 1;
  for (int i = 0; i < windows; ++i) {
    double wx = x + w * (windows == 1 ? 0.6 : 0.12 + i * 0.55);
    // Moves a window that would touch the door to the opposite side. With one window at 0.6 w and
    // the door at 0.62 w, the gap of 0.02 w is below 0.22 w, so the window goes to 0.1 w.
    if (std::abs(wx - dx) < dw * 1.1) wx = dx > x + w * 0.5 ? x + w * 0.1 : x + w * 0.7;
    const double ws = w * 0.2;
    cairo_rectangle(cr, wx, ground - h * 0.8, ws, ws);
    FillOutlined(cr, glass, ink);
    cairo_move_to(cr, wx + ws / 2, ground - h * 0.8);
    cairo_line_to(cr, wx + ws / 2, ground - h * 0.8 + ws);
    cairo_move_to(cr, wx, ground - h * 0.8 + ws / 2);
    cairo_line_to(cr, wx + ws, ground - h * 0.8 + ws / 2);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, ink * 0.6);
    cairo_stroke(cr);
    if (lit) Glow(cr, wx + ws / 2, ground - h * 0.8 + ws / 2, ws * 1.6, glass, 0.35);
  }
}

// The string is a parabola: 4t(1 - t) is 0 at both ends and 1 in the middle, so sag is the drop at
// the midpoint. flag must be above zero because it divides the length.
void Bunting(cairo_t* cr, Rng& rng, double x0, double y0, double x1, double y1, double sag, double flag) {
  auto at = [&](double t, double& x, double& y) {
    x = x0 + (x1 - x0) * t;
    y = y0 + (y1 - y0) * t + sag * 4 * t * (1 - t);
  };
  cairo_move_to(cr, x0, y0);
  // The limit is slightly above 1 because repeated addition of 0.05 may overshoot, which would
  // drop the last piece of string.
  for (double t = 0.05; t <= 1.001; t += 0.05) {
    double x, y;
    at(t, x, y);
    cairo_line_to(cr, x, y);
  }
  SetColor(cr, kInk);
  cairo_set_line_width(cr, flag * 0.08);
  cairo_stroke(cr);
  const double len = std::hypot(x1 - x0, y1 - y0);
  // A string of length 400 with flags of 20 gets 400 / 26 = 15 flags; very short strings still get
  // two.
  const int n = std::max(2, static_cast<int>(len / (flag * 1.3)));
  const double hue = rng.Unit();
  for (int i = 0; i < n; ++i) {
    double ax, ay, bx, by;
    // Each flag fills the middle 70 percent of its slot, and its top corners lie on the same curve
    // as the string.
    at((i + 0.15) / n, ax, ay);
    at((i + 0.85) / n, bx, by);
    cairo_move_to(cr, ax, ay);
    cairo_line_to(cr, bx, by);
    cairo_line_to(cr, (ax + bx) / 2, (ay + by) / 2 + flag);
    cairo_close_path(cr);
    FillOutlined(cr, Hsv(hue + (i % 4) * 0.23, 0.65, 0.97), flag * 0.06);
  }
}

void StarField(cairo_t* cr, Rng& rng, double top, double bottom, int count) {
  for (int i = 0; i < count; ++i) {
    Circle(cr, rng.Range(0, 1000), rng.Range(top, bottom), rng.Range(0.8, 2.6));
    SetColor(cr, {1, 1, 0.92}, rng.Range(0.35, 1.0));
    cairo_fill(cr);
  }
  // One bright star for every twelve ordinary ones: a count of 100 adds 8, and fewer than 12 adds
  // none.
  for (int i = 0, n = count / 12; i < n; ++i) {
    const double x = rng.Range(0, 1000), y = rng.Range(top, bottom), r = rng.Range(2.5, 5);
    Glow(cr, x, y, r * 6, {0.85, 0.9, 1.0}, 0.4);
    Star(cr, x, y, r * 2.6, r * 0.55, 4, 0);
    SetColor(cr, {1, 1, 0.95}, 0.95);
    cairo_fill(cr);
  }
}

void Constellation(cairo_t* cr, Rng& rng, double x, double y, double r, int n) {
  // The positions are kept because they are used twice: first for the lines, then for the stars
  // that cover the joints. n must be at least 1, since the first point is read unconditionally.
  std::vector<double> px(n), py(n);
  for (int i = 0; i < n; ++i) px[i] = x + rng.Range(-r, r), py[i] = y + rng.Range(-r, r) * 0.7;
  cairo_move_to(cr, px[0], py[0]);
  for (int i = 1; i < n; ++i) cairo_line_to(cr, px[i], py[i]);
  SetColor(cr, {0.75, 0.82, 1.0}, 0.45);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  for (int i = 0; i < n; ++i) {
    const double s = rng.Range(4, 8);
    Glow(cr, px[i], py[i], s * 3, {1.0, 0.92, 0.7}, 0.45);
    Star(cr, px[i], py[i], s, s * 0.4, 5, rng.Range(0, 1));
    SetColor(cr, {1.0, 0.97, 0.85});
    cairo_fill(cr);
  }
}

void Sailboat(cairo_t* cr, Rng& rng, double x, double y, double s, const Rgb& hull, const Rgb& sail) {
  const double ink = std::max(1.2, s * 0.06);
  // The sign decides which side the large sail is on; the smaller, lighter one takes the other
  // side.
  const double d = rng.Chance(0.5) ? 1 : -1;
  cairo_move_to(cr, x - s, y - s * 0.35);
  cairo_line_to(cr, x + s, y - s * 0.35);
  cairo_line_to(cr, x + s * 0.7, y);
  cairo_line_to(cr, x - s * 0.7, y);
  cairo_close_path(cr);
  FillOutlined(cr, hull, ink);
  cairo_move_to(cr, x, y - s * 0.4);
  cairo_line_to(cr, x, y - s * 1.9);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, ink);
  cairo_stroke(cr);
  cairo_move_to(cr, x + d * s * 0.08, y - s * 1.8);
  cairo_line_to(cr, x + d * s * 0.08, y - s * 0.5);
  cairo_line_to(cr, x + d * s * 0.95, y - s * 0.5);
  cairo_close_path(cr);
  FillOutlined(cr, sail, ink);
  cairo_move_to(cr, x - d * s * 0.08, y - s * 1.5);
  cairo_line_to(cr, x - d * s * 0.08, y - s * 0.5);
  cairo_line_to(cr, x - d * s * 0.6, y - s * 0.5);
  cairo_close_path(cr);
  FillOutlined(cr, Lighter(sail, 0.5), ink);
}

namespace {

// Smooth random values on a lattice of nx x ny cells over the picture (value noise), read one row at a time.
class Lattice {
 public:
  // nx cells need nx + 1 nodes across, and likewise down. Filling the nodes takes one draw each,
  // so a 34 x 80 lattice uses 35 * 81 = 2835 draws.
  Lattice(Rng& rng, int nx, int ny) : nx_(nx), ny_(ny), v_(static_cast<size_t>(nx + 1) * (ny + 1)), row_(nx + 1) {
    for (float& f : v_) f = static_cast<float>(rng.Range(-1.0, 1.0));
  }
  // Prepares row v (0..1 down the picture).
  void Row(double v) {
    const double gy = std::clamp(v, 0.0, 1.0) * ny_;
    // At v = 1, gy equals ny_, so the last cell is used with f = 1 instead of reading past the
    // final row of nodes.
    const int j = std::min(static_cast<int>(gy), ny_ - 1);
    double f = gy - j;
    // Smoothstep flattens the blend at the nodes, so no creases show where cells meet.
    f = f * f * (3 - 2 * f);
    const float* a = &v_[static_cast<size_t>(j) * (nx_ + 1)];
    const float* b = a + nx_ + 1;
    for (int i = 0; i <= nx_; ++i) row_[i] = a[i] + (b[i] - a[i]) * static_cast<float>(f);
  }
  // The value of the prepared row between columns i and i + 1, at fraction f.
  float Lerp(int i, float f) const { return row_[i] + (row_[i + 1] - row_[i]) * f; }
  int Columns() const { return nx_; }

 private:
  int nx_, ny_;
  std::vector<float> v_;
  // Row overwrites this and Lerp reads it, so Row has to be called first for each new height. Lerp
  // also reads i + 1, which limits i to nx_ - 1.
  std::vector<float> row_;
};

}  // namespace

// Works in place on an image surface with 32-bit pixels. The generator supplies the mottle, the
// wash direction, the light's position and the two lattices in that order, so a new draw in
// between changes the look of existing seeds.
void Finish(cairo_surface_t* surface, uint64_t seed, int grainAmplitude, double canvas) {
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // Selects between two pixel loops: surfaces with alpha hold premultiplied colour and need extra
  // care, others can use integer arithmetic.
  const bool opaque = cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32;
  if (!data || w <= 0 || h <= 0) return;
  Rng rng(seed);
  constexpr int kMottle = 12;
  double mottle[kMottle][kMottle];
  for (auto& row : mottle)
    for (double& v : row) v = rng.Range(-1.0, 1.0);
  const double ang = rng.Range(0, 2 * kPi), dx = std::cos(ang), dy = std::sin(ang);
  const double lx = rng.Range(0.1, 0.9), ly = rng.Range(0.05, 0.5);
  static constexpr double kWarm[3] = {255, 245, 222}, kCool[3] = {13, 18, 60};

  // Every pixel becomes c * gain + offset[channel]. The field is smooth, so it is computed exactly on a
  // coarse grid and interpolated in between.
  constexpr int kG = 33;
  struct Tone {
    float gain, off[3];
  };
  std::vector<Tone> grid(kG * kG);
  for (int j = 0; j < kG; ++j)
    for (int i = 0; i < kG; ++i) {
      const double u = static_cast<double>(i) / (kG - 1), v = static_cast<double>(j) / (kG - 1);
      const double gx = u * (kMottle - 1), gy = v * (kMottle - 1);
      // Stops one short of the last node so that ix + 1 and iy + 1 stay inside the table; at u = 1
      // this gives ix = 10 and fx = 1.
      const int ix = std::min(static_cast<int>(gx), kMottle - 2), iy = std::min(static_cast<int>(gy), kMottle - 2);
      double fx = gx - ix, fy = gy - iy;
      fx = fx * fx * (3 - 2 * fx);
      fy = fy * fy * (3 - 2 * fy);
      const double m0 = mottle[iy][ix] + (mottle[iy][ix + 1] - mottle[iy][ix]) * fx;
      const double m1 = mottle[iy + 1][ix] + (mottle[iy + 1][ix + 1] - mottle[iy + 1][ix]) * fx;
      const double mot = (m0 + (m1 - m0) * fy) * 0.18;
      const double wash = ((u - 0.5) * dx + (v - 0.5) * dy) * 0.22;
      const double light = std::max(0.0, 1.0 - std::sqrt((u - lx) * (u - lx) + (v - ly) * (v - ly)) / 0.9) * 0.16;
      const double cd = std::sqrt((u - 0.5) * (u - 0.5) + (v - 0.5) * (v - 0.5));
      // The vignette starts 0.35 from the centre. In a corner, at distance 0.707, keep falls to
      // about 0.73.
      const double keep = 1.0 - std::clamp((cd - 0.35) / 0.4, 0.0, 1.0) * 0.3;
      const double lift = mot + wash + light;  // > 0 brightens towards warm white, < 0 darkens to deep blue
      Tone& t = grid[j * kG + i];
      // Light scales the colour up (keeping its saturation, a lift towards white would look foggy) with a
      // touch of warmth; shadow mixes towards deep blue.
      if (lift > 0) {
        // With lift = 0.2 and keep = 1 the gain is 1.18 and the red offset 255 * 0.2 * 0.15 =
        // 7.65, so a red of 100 becomes about 126.
        t.gain = static_cast<float>((1.0 + lift * 0.9) * keep);
        for (int k = 0; k < 3; ++k) t.off[k] = static_cast<float>(kWarm[k] * lift * 0.15 * keep);
      } else {
        // With lift = -0.2 and keep = 1 the gain is 0.8 and blue gains 60 * 0.2 = 12: a blue of
        // 100 becomes 92 while a red of 100 drops to about 83, hence the cool shadows.
        t.gain = static_cast<float>((1.0 + lift) * keep);
        for (int k = 0; k < 3; ++k) t.off[k] = static_cast<float>(kCool[k] * -lift * keep);
      }
    }
  // The canvas: brush-like patches, longer than high, of slightly lighter and darker paint, at the scale of a
  // few strokes, so that even a plain sky has a surface the eye can hold on to.
  Lattice coarse(rng, 34, 80), fine(rng, 90, 170);
  const float canvasK = static_cast<float>(canvas);
  const float coarseScale = w > 0 ? static_cast<float>(coarse.Columns()) / w : 0.0f;
  const float fineScale = w > 0 ? static_cast<float>(fine.Columns()) / w : 0.0f;
  std::vector<Tone> rowTone(kG);
  const int span = grainAmplitude * 2 + 1;
  // Where each column falls on the tone grid and the two lattices, worked out once for all rows.
  struct Column {
    int tone, coarse, fine;
    float toneF, coarseF, fineF;
  };
  std::vector<Column> cols(static_cast<size_t>(w));
  // Maps the last column exactly onto the last grid line. A picture one pixel wide uses 0 and
  // avoids dividing by zero.
  const float scale = w > 1 ? static_cast<float>(kG - 1) / (w - 1) : 0.0f;
  for (int x = 0; x < w; ++x) {
    Column& c = cols[static_cast<size_t>(x)];
    const float gx = x * scale;
    // The last column would give index 32; capping it at 31 with a fraction of 1 reads the same
    // value without passing the end of the grid.
    c.tone = std::min(static_cast<int>(gx), kG - 2);
    c.toneF = gx - c.tone;
    const float cx = x * coarseScale, fx = x * fineScale;
    c.coarse = std::min(static_cast<int>(cx), coarse.Columns() - 1);
    c.coarseF = cx - c.coarse;
    c.fine = std::min(static_cast<int>(fx), fine.Columns() - 1);
    c.fineF = fx - c.fine;
  }
  // Per row, each column's gain, lift and three offsets, so the pixel loop is only arithmetic.
  std::vector<float> gainRow(static_cast<size_t>(w)), liftRow(static_cast<size_t>(w), 0.0f);
  std::vector<float> offRow(static_cast<size_t>(w) * 3);
  std::vector<int> grainRow(static_cast<size_t>(w), 0);
  std::vector<int> gainQ(static_cast<size_t>(w)), offQ(static_cast<size_t>(w) * 3);
  for (int y = 0; y < h; ++y) {
    // The tones change far more slowly than a pixel, so a pair of rows shares the ones worked out for the first.
    if ((y & 1) == 0) {
      // Odd rows skip this block and reuse the arrays, which row 0 has already filled.
      const double gy = (h > 1 ? static_cast<double>(y) / (h - 1) : 0.0) * (kG - 1);
      const int j = std::min(static_cast<int>(gy), kG - 2);
      const float fy = static_cast<float>(gy - j);
      for (int i = 0; i < kG; ++i) {
        const Tone& a = grid[j * kG + i];
        const Tone& b = grid[(j + 1) * kG + i];
        rowTone[i].gain = a.gain + (b.gain - a.gain) * fy;
        for (int k = 0; k < 3; ++k) rowTone[i].off[k] = a.off[k] + (b.off[k] - a.off[k]) * fy;
      }
      if (canvasK > 0) {
        coarse.Row((y + 0.5) / h);
        fine.Row((y + 0.5) / h);
      }
      for (int x = 0; x < w; ++x) {
        const size_t i = static_cast<size_t>(x);
        const Column& c = cols[i];
        const Tone& a = rowTone[c.tone];
        const Tone& b = rowTone[c.tone + 1];
        float gain = a.gain + (b.gain - a.gain) * c.toneF;
        float lift = 0.0f;
        if (canvasK > 0) {
          const float tex = coarse.Lerp(c.coarse, c.coarseF) + 0.5f * fine.Lerp(c.fine, c.fineF);
          gain *= 1.0f + tex * canvasK * 0.06f;
          lift = tex * canvasK * 5.0f;
        }
        if (opaque) {
          // 256 stands for 1.0, so a gain of 1.18 is stored as 302. The offsets use the same
          // scale, and their extra 128 is one half, which rounds the later shift by 8. A red of
          // 100 with offset 7.65 gives (30200 + 2086) >> 8 = 126.
          gainQ[i] = static_cast<int>(gain * 256.0f + 0.5f);
          for (int k = 0; k < 3; ++k)
            offQ[i * 3 + k] = static_cast<int>((a.off[k] + (b.off[k] - a.off[k]) * c.toneF + lift) * 256.0f) + 128;
        } else {
          gainRow[i] = gain;
          liftRow[i] = lift;
          for (int k = 0; k < 3; ++k) offRow[i * 3 + k] = a.off[k] + (b.off[k] - a.off[k]) * c.toneF;
        }
      }
    }
    uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    // Mixing in the row number gives each row its own sequence, so the grain does not repeat from
    // row to row and a row's grain does not depend on the rows before it.
    uint64_t s = seed ^ (static_cast<uint64_t>(y + 1) * 0x9E3779B97F4A7C15ull);
    // With an amplitude of 0 the span is 1 and grainRow keeps its initial zeros.
    if (span > 1) {
      // Each step of the generator gives eight bytes, one pixel's grain each (0 .. span - 1 by multiply and shift).
      for (int x = 0; x < w; x += 8) {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        // The second condition stops a partial last group when the width is not a multiple of
        // eight. For amplitude 3 the span is 7, and a byte of 200 gives (1400 >> 8) - 3 = 2.
        for (int b = 0; b < 8 && x + b < w; ++b)
          grainRow[static_cast<size_t>(x + b)] = static_cast<int>((((s >> (8 * b)) & 0xff) * span) >> 8) - grainAmplitude;
      }
    }
    if (opaque) {
      // Opaque pictures (the common case) in 8.8 fixed point: a loop the compiler can keep in vector registers.
      for (int x = 0; x < w; ++x) {
        const size_t i = static_cast<size_t>(x);
        const uint32_t p = row[x];
        // One grain value serves all three channels, so it changes brightness rather than hue;
        // times 256 it is on the same scale as the offsets.
        const int gq = gainQ[i], grain = grainRow[i] * 256;
        const int r = std::clamp((static_cast<int>((p >> 16) & 0xff) * gq + offQ[i * 3] + grain) >> 8, 0, 255);
        const int g = std::clamp((static_cast<int>((p >> 8) & 0xff) * gq + offQ[i * 3 + 1] + grain) >> 8, 0, 255);
        const int b = std::clamp((static_cast<int>(p & 0xff) * gq + offQ[i * 3 + 2] + grain) >> 8, 0, 255);
        row[x] = (p & 0xff000000u) | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
      }
      continue;
    }
    for (int x = 0; x < w; ++x) {
      const int grain = grainRow[static_cast<size_t>(x)];
      const uint32_t p = row[x];
      const int alpha = static_cast<int>(p >> 24);
      // Colour here is already multiplied by alpha, so the gain applies as it stands, but added
      // amounts must be scaled by the coverage or they would be too strong on translucent pixels.
      const float af = alpha / 255.0f;
      const float gain = gainRow[static_cast<size_t>(x)], lift = liftRow[static_cast<size_t>(x)] * af;
      const float* off = &offRow[static_cast<size_t>(x) * 3];
      uint32_t out = p & 0xff000000u;
      for (int k = 0; k < 3; ++k) {
        const int shift = 16 - 8 * k;
        const float c = static_cast<float>((p >> shift) & 0xff);
        const int v = static_cast<int>(c * gain + off[k] * af + lift + 0.5f) + grain;
        // A premultiplied channel may not exceed its alpha. The clamp ensures this and also keeps
        // fully transparent pixels at zero despite the grain.
        out |= static_cast<uint32_t>(std::clamp(v, 0, alpha)) << shift;
      }
      row[x] = out;
    }
  }
  cairo_surface_mark_dirty(surface);
}

}  // namespace art
