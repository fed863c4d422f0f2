// Where the board sits on the screen: cell cut, screen fitting, grid lines and the drag held on the board.
#include <gtest/gtest.h>

#include "puzzle/BoardLayout.h"

using namespace board;

TEST(LayoutRules, CellOfA1024PictureCutThreeWaysIs341_333) {
    const float w = TruncateThreeDecimals(1024.0f / 3.0f);
    EXPECT_EQ(w, 341.333f);
    EXPECT_FLOAT_EQ(w * 3, 1023.999f);
    Layout l = ComputeLayout(1024, 1024, 3, 1080, 1920, 1.0f);
    EXPECT_EQ(l.width, 341.333f);
    EXPECT_EQ(l.height, 341.333f);
    // The frame is 20 pixels larger than the 1023.999-pixel board, not the full 1024.
    EXPECT_NEAR(l.frameSize.x, 20 + 1023.999f * 1080.0f / 1024.0f, 1e-3);
    EXPECT_LT(l.frameSize.x, 20 + 1080.0f);
}

TEST(LayoutRules, TruncationCutsTowardZero) {
    struct Case { float in, out; };
    for (Case c : {Case{341.3339f, 341.333f}, Case{256.0f, 256.0f}, Case{0.0009f, 0.0f}, Case{204.8f, 204.8f},
                   Case{146.2857f, 146.285f}}) {
        EXPECT_EQ(TruncateThreeDecimals(c.in), c.out) << c.in;
    }
}

TEST(LayoutRules, FullHdPortraitFillsTheWidth) {
    Layout l = ComputeLayout(1024, 1024, 3, 1080, 1920, 0.5625f / (1080.0f / 1920.0f));
    EXPECT_FLOAT_EQ(l.adjustX, 1);
    EXPECT_FLOAT_EQ(l.adjustY, 1);
    EXPECT_FLOAT_EQ(l.screenRatio, 1080.0f / 1024.0f);
    EXPECT_FLOAT_EQ(l.parentsPos.y, -3.29f);
    EXPECT_FLOAT_EQ(l.cameraHalfHeight, 9.6f);
    // Left edge at the screen's left (-5.4 world units), right edge at its right.
    EXPECT_NEAR(l.containerPos.x, -5.4f, 1e-4);
    EXPECT_NEAR(l.containerPos.x + l.containerScale * l.width * 3 / 100, 5.4f, 1e-4);
    EXPECT_FLOAT_EQ(l.containerPos.y, -3.29f);
    EXPECT_NEAR(l.snowPos.y, 9.6f * 1.1041666f, 1e-5);
    EXPECT_FLOAT_EQ(l.snowScale, 1.0f);
}

TEST(LayoutRules, WideScreenShrinksTallScreenDoesNot) {
    struct Case { float w, h, adjustX; };
    for (Case c : {Case{1440, 1920, 0.75f}, Case{1080, 1920, 1.0f}, Case{1080, 2400, 1.0f}, Case{1536, 2048, 0.75f}}) {
        const float ratio = 0.5625f / (c.w / c.h);
        Layout l = ComputeLayout(1024, 1024, 4, c.w, c.h, ratio);
        EXPECT_FLOAT_EQ(l.adjustX, c.adjustX) << c.w << "x" << c.h;
        // Board width as a share of the screen width.
        const float boardPx = l.containerScale * l.width * 4 * (c.h / (2 * l.cameraHalfHeight)) / 100;
        EXPECT_NEAR(boardPx / c.w, c.adjustX * (l.width * 4 / 1024), 1e-4);
        // Centred horizontally.
        EXPECT_NEAR(l.containerPos.x + l.containerScale * l.width * 4 / 200, 0, 1e-4);
    }
}

TEST(LayoutRules, GridLinesAlternateSidesAndDelays) {
    Layout l = ComputeLayout(1024, 1024, 4, 1080, 1920, 1.0f);
    auto lines = ComputeGridLines(l, 1080, 1920);
    ASSERT_EQ(lines.size(), 6u);
    const float delays[] = {0.1f, 0.13f, 0.16f, 0.19f, 0.22f, 0.25f};
    for (size_t k = 0; k < lines.size(); ++k) {
        EXPECT_NEAR(lines[k].delay, delays[k], 1e-5);
        EXPECT_EQ(lines[k].isHorizontal, k % 2 == 1);
        const float sign = (k / 2) % 2 == 0 ? 1.0f : -1.0f;
        EXPECT_FLOAT_EQ(lines[k].offset, sign * (lines[k].isHorizontal ? 10.8f : 19.2f));
    }
    // Vertical line 1 sits one cell in and starts one screen height away (in world units).
    EXPECT_FLOAT_EQ(lines[0].localPos.x, l.width / 100);
    EXPECT_FLOAT_EQ(lines[0].localPos.y * l.containerScale, 19.2f);
    EXPECT_NEAR(lines[0].secondPoint.y, l.containerScale * l.height * 4 / 100, 1e-5);
    EXPECT_NEAR(lines[1].secondPoint.x, l.containerScale * l.width * 4 / 100, 1e-5);
}

TEST(GridMoves, ClampKeepsCentresBetweenTheOutermostCells) {
    const float sr = 1.2f;
    engine::Vec3 e{2.5f, 0.5f, 0}, w{0.5f, 0.5f, 0}, s{0.5f, 0.5f, 0}, n{1.5f, 1.5f, 0};
    engine::Vec3 d = ClampGroupOffset({-3, 10, 0}, sr, e, w, s, n, 0.5f, 0.5f, 3.5f, 3.5f);
    EXPECT_FLOAT_EQ(d.x, 0);                      // the west piece is already in the first column
    EXPECT_FLOAT_EQ(d.y, (3.5f - 1.5f) * sr);     // the north piece stops on the last row
    d = ClampGroupOffset({5, -5, 0}, sr, e, w, s, n, 0.5f, 0.5f, 3.5f, 3.5f);
    EXPECT_FLOAT_EQ(d.x, (3.5f - 2.5f) * sr);
    EXPECT_FLOAT_EQ(d.y, 0);
}
