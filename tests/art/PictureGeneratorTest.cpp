// Pins the picture generator: same number gives the same pixels, all pictures differ, every cut cell is distinguishable,
// and the themes take turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "art/Image.h"
#include "art/PictureGenerator.h"

namespace {

// Mean absolute difference per channel (RGB, 0..255) of two images of the same size.
double MeanAbsDiff(const art::Image& a, const art::Image& b) {
  double sum = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4)
    for (int c = 0; c < 3; ++c) sum += std::abs(static_cast<int>(a.rgba[i + c]) - static_cast<int>(b.rgba[i + c]));
  return sum / (a.rgba.size() / 4 * 3);
}

// The cell (cx, cy) of an n x n cut, box-filtered down to side x side samples.
art::Image Cell(const art::Image& img, int n, int cx, int cy, int side) {
  const int x0 = cx * img.width / n, x1 = (cx + 1) * img.width / n;
  const int y0 = cy * img.height / n, y1 = (cy + 1) * img.height / n;
  art::Image cell(x1 - x0, y1 - y0);
  for (int y = y0; y < y1; ++y)
    std::copy(img.Pixel(x0, y), img.Pixel(x0, y) + (x1 - x0) * 4, cell.Pixel(0, y - y0));
  return art::Resize(cell, side, side);
}

TEST(PictureGenerator, SameNumberGivesSamePixels) {
  for (int num : {1, 77, 250, 500}) {
    const art::Image a = art::GeneratePicture(num, 128);
    const art::Image b = art::GeneratePicture(num, 128);
    ASSERT_EQ(a.width, 128);
    ASSERT_EQ(a.height, 128);
    EXPECT_EQ(a.rgba, b.rgba) << "picture " << num;
  }
}

TEST(PictureGenerator, PicturesAreOpaqueAndNotNoise) {
  // A real composition is smooth at small scale: neighbouring pixels are far closer than random ones.
  const art::Image img = art::GeneratePicture(42, 192);
  double neighbour = 0, far = 0;
  int count = 0;
  for (int y = 0; y + 1 < img.height; y += 3)
    for (int x = 0; x + 1 < img.width; x += 3) {
      const uint8_t* p = img.Pixel(x, y);
      const uint8_t* q = img.Pixel(x + 1, y);
      const uint8_t* r = img.Pixel((x * 7 + 91) % img.width, (y * 13 + 57) % img.height);
      EXPECT_EQ(p[3], 255);
      for (int c = 0; c < 3; ++c) {
        neighbour += std::abs(p[c] - q[c]);
        far += std::abs(p[c] - r[c]);
      }
      ++count;
    }
  EXPECT_LT(neighbour * 3, far);
}

TEST(PictureGenerator, AllPicturesPairwiseDifferent) {
  std::vector<art::Image> thumbs;
  for (int n = 1; n <= art::kPictureCount; ++n) thumbs.push_back(art::Resize(art::GeneratePicture(n, 64), 16, 16));
  double worst = 1e9;
  int wa = 0, wb = 0;
  for (size_t i = 0; i < thumbs.size(); ++i)
    for (size_t j = i + 1; j < thumbs.size(); ++j) {
      const double d = MeanAbsDiff(thumbs[i], thumbs[j]);
      if (d < worst) worst = d, wa = static_cast<int>(i) + 1, wb = static_cast<int>(j) + 1;
    }
  // 10 levels out of 255 on average over a 16 x 16 thumbnail is a difference anyone sees at a glance.
  EXPECT_GT(worst, 10.0) << "pictures " << wa << " and " << wb << " look alike";
  std::printf("closest pictures: %d and %d, mean difference %.1f\n", wa, wb, worst);
}

// Cells are compared as 8 x 8 averages, which removes the film grain and keeps only what the eye
// uses to tell two pieces apart (shape, colour and light). The threshold is explained in the report.
constexpr double kCellThreshold = 4.0;

TEST(PictureGenerator, EveryCutCellIsDistinguishable) {
  double worst = 1e9;
  int worstPic = 0, worstN = 0;
  int failures = 0;
  for (int num = 1; num <= art::kPictureCount; num += 5) {  // 100 pictures, every theme and variant mix
    const art::Image img = art::GeneratePicture(num, 192);
    for (int n = 3; n <= 6; ++n) {
      std::vector<art::Image> cells;
      for (int cy = 0; cy < n; ++cy)
        for (int cx = 0; cx < n; ++cx) cells.push_back(Cell(img, n, cx, cy, 8));
      for (size_t i = 0; i < cells.size(); ++i)
        for (size_t j = i + 1; j < cells.size(); ++j) {
          const double d = MeanAbsDiff(cells[i], cells[j]);
          if (d < worst) worst = d, worstPic = num, worstN = n;
          if (d < kCellThreshold) {
            ++failures;
            ADD_FAILURE() << "picture " << num << " cut " << n << "x" << n << ": cells " << i << " and " << j
                          << " differ by only " << d;
          }
        }
    }
  }
  std::printf("closest cells: picture %d cut %d, mean difference %.1f\n", worstPic, worstN, worst);
  EXPECT_EQ(failures, 0);
}

TEST(PictureGenerator, ThemesCoverAllPicturesAndNeverRepeatWithinTen) {
  EXPECT_GE(art::PictureThemeCount(), 24);
  std::vector<int> perTheme(art::PictureThemeCount(), 0);
  for (int n = 1; n <= art::kPictureCount; ++n) {
    const int theme = art::PictureTheme(n);
    ASSERT_GE(theme, 0);
    ASSERT_LT(theme, art::PictureThemeCount());
    ++perTheme[theme];
    for (int m = std::max(1, n - 9); m < n; ++m)
      EXPECT_NE(art::PictureTheme(m), theme) << "pictures " << m << " and " << n << " share a theme";
  }
  // 500 pictures over 24 or more themes: each theme well represented, none crowding out the others.
  for (int t = 0; t < art::PictureThemeCount(); ++t) {
    EXPECT_GE(perTheme[t], art::kPictureCount / art::PictureThemeCount() - 1) << art::PictureThemeName(t);
    EXPECT_LE(perTheme[t], art::kPictureCount / art::PictureThemeCount() + 1) << art::PictureThemeName(t);
  }
}

// The finest cut, 10 x 10, of every picture: each cell reduced to 8 x 8 grey averages (Rec. 601 luma) must differ
// from every other cell by at least 6 levels per sample on average, or a player could not tell where it goes.
// Painted at 400 so each cell is exactly 40 pixels and each sample a 5 x 5 average; threads share the work.
TEST(PictureGenerator, EveryCellOfATenByTenCutCanBeToldApart) {
  constexpr int kSize = 400, kCut = 10, kSide = 8, kPx = kSize / kCut / kSide;
  constexpr double kThreshold = 6.0;
  struct Worst {
    double d = 1e9;
    int a = -1, b = -1;
  };
  std::vector<Worst> worst(art::kPictureCount + 1);
  std::atomic<int> next{1};
  auto work = [&] {
    for (int num = next++; num <= art::kPictureCount; num = next++) {
      const art::Image img = art::GeneratePicture(num, kSize);
      std::vector<double> cells(kCut * kCut * kSide * kSide, 0.0);
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
          const uint8_t* p = img.Pixel(x, y);
          const int cell = (y / (kSize / kCut)) * kCut + x / (kSize / kCut);
          const int sample = ((y % (kSize / kCut)) / kPx) * kSide + (x % (kSize / kCut)) / kPx;
          cells[cell * kSide * kSide + sample] += (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / (kPx * kPx);
        }
      Worst& w = worst[num];
      for (int a = 0; a < kCut * kCut; ++a)
        for (int b = a + 1; b < kCut * kCut; ++b) {
          double d = 0;
          for (int i = 0; i < kSide * kSide; ++i) d += std::abs(cells[a * kSide * kSide + i] - cells[b * kSide * kSide + i]);
          d /= kSide * kSide;
          if (d < w.d) w = {d, a, b};
        }
    }
  };
  std::vector<std::thread> threads;
  const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  for (unsigned t = 0; t < count; ++t) threads.emplace_back(work);
  for (auto& t : threads) t.join();
  int closestPic = 1;
  for (int num = 1; num <= art::kPictureCount; ++num) {
    EXPECT_GE(worst[num].d, kThreshold) << "picture " << num << ": cells " << worst[num].a << " and " << worst[num].b
                                        << " differ by only " << worst[num].d;
    if (worst[num].d < worst[closestPic].d) closestPic = num;
  }
  std::printf("closest cells at 10 x 10: picture %d, mean difference %.2f\n", closestPic, worst[closestPic].d);
}

}  // namespace

namespace {

TEST(PictureGenerator, PictureSizeFollowsTheScreen) {
  struct Case {
    int w, h, side;
  } cases[] = {
      {540, 960, 1024},    // the desktop window: never below the reference size
      {1080, 1920, 1024},  // the reference phone: the board is 1080 wide over a 1024 picture
      {1440, 2560, 2048},  // a large phone
      {2160, 3840, 2048},  // never above 2048
      {1920, 1080, 1024},  // landscape: the 9:16 play area is only 607 wide
      {1200, 1920, 1024},  // the play area is 1080 wide (limited by the height)
      {1242, 2208, 2048},  // 1242 wide would enlarge 1024 by 21 %
      {0, 0, 1024},        // no screen yet
  };
  for (const Case& c : cases) EXPECT_EQ(art::PictureSizeForScreen(c.w, c.h), c.side) << c.w << " x " << c.h;
}

}  // namespace
