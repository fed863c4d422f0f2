// The picture measures on small hand-made images whose answers are worked out by hand.
#include <gtest/gtest.h>

#include "art/PictureMetrics.h"

namespace {

art::Image Grey(int w, int h, uint8_t v) {
  art::Image img(w, h);
  for (size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = v, img.rgba[i + 3] = 255;
  return img;
}

void Fill(art::Image& img, int x0, int y0, int x1, int y1, uint8_t v) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      uint8_t* p = img.Pixel(x, y);
      p[0] = p[1] = p[2] = v;
    }
}

TEST(PictureMetrics, LaplacianVarianceOfOneBrightDot) {
  // 5 x 5 black with a grey-100 centre: over the 3 x 3 interior the Laplacian is -400 once, 100 four times and
  // 0 four times; its mean is 0 and its variance (160000 + 4 * 10000) / 9.
  art::Image img = Grey(5, 5, 0);
  Fill(img, 2, 2, 3, 3, 100);
  EXPECT_NEAR(art::LaplacianVariance(img), 200000.0 / 9.0, 1e-6);
  EXPECT_NEAR(art::LaplacianVariance(Grey(9, 9, 77)), 0.0, 1e-9);
}

TEST(PictureMetrics, ClosestCellsComparesLayoutNotOnlyMeans) {
  // Cut 2 x 2: cells of grey 0, 10 and 30, and one half 0 / half 200 with the same mean (100) as none of them.
  art::Image img = Grey(160, 160, 0);
  Fill(img, 80, 0, 160, 80, 10);
  Fill(img, 0, 80, 80, 160, 30);
  Fill(img, 80, 80, 120, 160, 200);
  const art::CellCloseness c = art::ClosestCells(img, 2, 25.0);
  EXPECT_NEAR(c.closest, 10.0, 1e-9);
  EXPECT_EQ(c.cellA, 0);
  EXPECT_EQ(c.cellB, 1);
  EXPECT_EQ(c.pairsBelow, 2);  // 0-1 (10) and 1-2 (20); the half-and-half cell is 70 or more from every other

  // Cells of the same mean grey (100) told apart by their layout: black | white, white | black, and even 100;
  // each pair of them differs by 100 or more per sample, and the even 250 cell by 150.
  art::Image layout = Grey(160, 160, 100);
  Fill(layout, 40, 0, 80, 80, 200);
  Fill(layout, 0, 0, 40, 80, 0);
  Fill(layout, 80, 0, 120, 80, 200);
  Fill(layout, 120, 0, 160, 80, 0);
  Fill(layout, 80, 80, 160, 160, 250);
  const art::CellCloseness l = art::ClosestCells(layout, 2, 6.0);
  EXPECT_NEAR(l.closest, 100.0, 1e-9);
  EXPECT_EQ(l.cellA, 0);
  EXPECT_EQ(l.cellB, 2);
  EXPECT_EQ(l.pairsBelow, 0);

  // Too small to give every cell 8 x 8 samples: no answer rather than a wrong one.
  EXPECT_EQ(art::ClosestCells(Grey(10, 10, 0), 2, 6.0).cellA, -1);
}

}  // namespace
