// Sharpness and cell-distinctness measures of painted pictures.
#include "art/PictureMetrics.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace art {

namespace {

// Rec. 601 luma, the grey a player's eye weighs colours by.
std::vector<double> Grey(const Image& image) {
  std::vector<double> g(static_cast<size_t>(image.width) * image.height);
  for (size_t i = 0; i < g.size(); ++i) {
    // Four bytes per pixel, of which the fourth stays out of the grey. The three weights add up to
    // 1, so white gives 255.
    const uint8_t* p = &image.rgba[i * 4];
    g[i] = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
  }
  return g;
}

}  // namespace

double LaplacianVariance(const Image& image) {
  const int w = image.width, h = image.height;
  // Border pixels lack a neighbour, so at least one inner pixel is needed; this also keeps the
  // divisor n above zero.
  if (w < 3 || h < 3) return 0;
  const std::vector<double> g = Grey(image);
  double sum = 0, sum2 = 0;
  for (int y = 1; y + 1 < h; ++y)
    for (int x = 1; x + 1 < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      // Flat areas and even ramps give 0, while a single 255 pixel on black gives -1020.
      const double l = g[i - 1] + g[i + 1] + g[i - w] + g[i + w] - 4 * g[i];
      sum += l;
      sum2 += l * l;
    }
  const double n = static_cast<double>(w - 2) * (h - 2);
  const double mean = sum / n;
  return sum2 / n - mean * mean;
}

CellCloseness ClosestCells(const Image& image, int n, double threshold) {
  CellCloseness out;
  // Eight pixels per cell side give every sample at least one pixel, so the averaging below cannot
  // divide by zero. A refused image keeps cellA and cellB at -1.
  if (n < 2 || image.width < n * 8 || image.height < n * 8) return out;
  const std::vector<double> g = Grey(image);
  constexpr int kSide = 8;
  std::vector<double> cells(static_cast<size_t>(n) * n * kSide * kSide);
  for (int cy = 0; cy < n; ++cy)
    for (int cx = 0; cx < n; ++cx) {
      // Multiplying before dividing makes neighbouring cells share their bounds without gaps:
      // width 100 cut in 3 gives 0, 33, 66, 100.
      const int x0 = cx * image.width / n, x1 = (cx + 1) * image.width / n;
      const int y0 = cy * image.height / n, y1 = (cy + 1) * image.height / n;
      double* cell = &cells[(static_cast<size_t>(cy) * n + cx) * kSide * kSide];
      for (int sy = 0; sy < kSide; ++sy)
        for (int sx = 0; sx < kSide; ++sx) {
          const int ax = x0 + sx * (x1 - x0) / kSide, bx = x0 + (sx + 1) * (x1 - x0) / kSide;
          const int ay = y0 + sy * (y1 - y0) / kSide, by = y0 + (sy + 1) * (y1 - y0) / kSide;
          double s = 0;
          for (int y = ay; y < by; ++y)
            for (int x = ax; x < bx; ++x) s += g[static_cast<size_t>(y) * image.width + x];
          cell[sy * kSide + sx] = s / ((bx - ax) * (by - ay));
        }
    }
  out.closest = 1e9;
  const int count = n * n;
  // Visits each unordered pair once: n = 4 has 16 cells and 120 pairs. The work grows with the
  // fourth power of n.
  for (int a = 0; a < count; ++a)
    for (int b = a + 1; b < count; ++b) {
      const double* p = &cells[static_cast<size_t>(a) * kSide * kSide];
      const double* q = &cells[static_cast<size_t>(b) * kSide * kSide];
      double d = 0;
      for (int i = 0; i < kSide * kSide; ++i) d += std::abs(p[i] - q[i]);
      d /= kSide * kSide;
      if (d < threshold) ++out.pairsBelow;
      // The strict comparison keeps the first pair found when several are equally close.
      if (d < out.closest) out.closest = d, out.cellA = a, out.cellB = b;
    }
  return out;
}

}  // namespace art
