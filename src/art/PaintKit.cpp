// Shared cairo drawing helpers for the generated art.
#include "art/PaintKit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {


Rgb Hsv(double h, double s, double v) {
  h = h - std::floor(h);
  const double i = std::floor(h * 6.0);
  const double f = h * 6.0 - i;
  const double p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
  switch (static_cast<int>(i) % 6) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

Rgb Mix(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Lighter(const Rgb& c, double t) { return Mix(c, {1, 1, 1}, t); }
Rgb Darker(const Rgb& c, double t) { return Mix(c, {0, 0, 0}, t); }
Rgb FromTheme(const ui::ThemeColor& c) { return {c.R(), c.G(), c.B()}; }
Rgb Jitter(Rng& rng, const Rgb& c, double amount) {
  auto j = [&](double v) { return std::clamp(v + rng.Range(-amount, amount), 0.0, 1.0); };
  return {j(c.r), j(c.g), j(c.b)};
}

void SetColor(cairo_t* cr, const Rgb& c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }
void SetTheme(cairo_t* cr, const ui::ThemeColor& c) { cairo_set_source_rgba(cr, c.R(), c.G(), c.B(), c.A()); }

void Circle(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  cairo_close_path(cr);
}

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
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
  cairo_close_path(cr);
}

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
    cairo_pattern_add_color_stop_rgb(p, n > 1 ? static_cast<double>(i) / (n - 1) : 0.0, c.r, c.g, c.b);
    ++i;
  }
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void Glow(cairo_t* cr, double x, double y, double r, const Rgb& c, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
  cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.4, c.r, c.g, c.b, alpha * 0.45);
  cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, x - r, y - r, 2 * r, 2 * r);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

double Wave::At(double x) const {
  double y = base;
  for (int i = 0; i < 4; ++i) y += amp[i] * std::sin(x * freq[i] + phase[i]);
  return y;
}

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
  cairo_push_group(cr);
  for (int i = 0; i < n; ++i) {
    const double t = (i + 0.5) / n;
    const double cx = x - w / 2 + t * w + rng.Range(-w * 0.05, w * 0.05);
    const double r = w * (0.12 + 0.16 * std::sin(t * kPi)) * rng.Range(0.8, 1.2);
    Circle(cr, cx, y - r * 0.5 + rng.Range(-r * 0.2, r * 0.2), r);
  }
  SetColor(cr, c);
  cairo_fill(cr);
  // Shade the underside so the cloud reads as a volume.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y - w * 0.3, 0, y + w * 0.05);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.35, 0.4, 0.55, 0.35);
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

void Tree(cairo_t* cr, Rng& rng, double x, double ground, double h, const Rgb& leaf, bool conifer) {
  const Rgb trunk = Jitter(rng, {0.36, 0.24, 0.16}, 0.05);
  SetColor(cr, trunk);
  cairo_rectangle(cr, x - h * 0.04, ground - h * 0.45, h * 0.08, h * 0.45);
  cairo_fill(cr);
  if (conifer) {
    for (int i = 0; i < 3; ++i) {
      const double top = ground - h * (1.0 - i * 0.22);
      const double wid = h * (0.22 + i * 0.09);
      cairo_move_to(cr, x, top);
      cairo_line_to(cr, x + wid, top + h * 0.42);
      cairo_line_to(cr, x - wid, top + h * 0.42);
      cairo_close_path(cr);
      SetColor(cr, Darker(leaf, 0.08 * i));
      cairo_fill(cr);
    }
    return;
  }
  const double r = h * 0.3;
  Circle(cr, x, ground - h * 0.65, r);
  SetColor(cr, leaf);
  cairo_fill(cr);
  Circle(cr, x - r * 0.25, ground - h * 0.72, r * 0.55);
  SetColor(cr, Lighter(leaf, 0.18));
  cairo_fill(cr);
}

void Grain(cairo_surface_t* surface, uint64_t seed, int amplitude) {
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int span = amplitude * 2 + 1;
  const bool opaque = cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32;
  for (int y = 0; y < h; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    uint64_t s = seed ^ (static_cast<uint64_t>(y) * 0x9E3779B97F4A7C15ull);
    for (int x = 0; x < w; ++x) {
      // xorshift per pixel: cheap and fully determined by the seed and the row.
      s ^= s << 13;
      s ^= s >> 7;
      s ^= s << 17;
      const int n = static_cast<int>((s >> 24) % static_cast<uint64_t>(span)) - amplitude;
      const uint32_t p = row[x];
      const int a = opaque ? 255 : static_cast<int>(p >> 24);
      auto ch = [&](int v) { return static_cast<uint32_t>(std::clamp(v + n, 0, a)); };
      row[x] = (p & 0xff000000u) | (ch((p >> 16) & 0xff) << 16) | (ch((p >> 8) & 0xff) << 8) | ch(p & 0xff);
    }
  }
  cairo_surface_mark_dirty(surface);
}

void Lighting(cairo_t* cr, Rng& rng, double size) {
  // A watercolour mottle of large soft light and dark patches: every region gets its own pattern of tone.
  for (int j = 0; j < 7; ++j)
    for (int i = 0; i < 7; ++i) {
      const double x = (i + 0.5) * size / 7 + rng.Range(-0.3, 0.3) * size / 7;
      const double y = (j + 0.5) * size / 7 + rng.Range(-0.3, 0.3) * size / 7;
      const bool light = rng.Chance(0.5);
      Glow(cr, x, y, size * rng.Range(0.07, 0.13), light ? Rgb{1, 0.98, 0.92} : Rgb{0.05, 0.05, 0.2}, light ? 0.16 : 0.14);
    }
  // A directional wash: two cells on the same row of a clear sky still get different light.
  const double ang = rng.Range(0, 2 * kPi);
  const double cx = size / 2, cy = size / 2, reach = size * 0.7;
  cairo_pattern_t* d = cairo_pattern_create_linear(cx - std::cos(ang) * reach, cy - std::sin(ang) * reach,
                                                   cx + std::cos(ang) * reach, cy + std::sin(ang) * reach);
  cairo_pattern_add_color_stop_rgba(d, 0, 1.0, 0.9, 0.7, 0.14);
  cairo_pattern_add_color_stop_rgba(d, 0.5, 1.0, 0.9, 0.7, 0.0);
  cairo_pattern_add_color_stop_rgba(d, 1, 0.1, 0.15, 0.35, 0.16);
  cairo_set_source(cr, d);
  cairo_paint(cr);
  cairo_pattern_destroy(d);
  const double lx = rng.Range(0.1, 0.9) * size, ly = rng.Range(0.05, 0.5) * size;
  cairo_pattern_t* p = cairo_pattern_create_radial(lx, ly, 0, lx, ly, size * 0.9);
  cairo_pattern_add_color_stop_rgba(p, 0, 1.0, 0.96, 0.85, 0.16);
  cairo_pattern_add_color_stop_rgba(p, 1, 1.0, 0.96, 0.85, 0.0);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  cairo_pattern_t* v = cairo_pattern_create_radial(size / 2, size / 2, size * 0.35, size / 2, size / 2, size * 0.75);
  cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0.05, 0.0);
  cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0.05, 0.32);
  cairo_set_source(cr, v);
  cairo_paint(cr);
  cairo_pattern_destroy(v);
}

}  // namespace art
