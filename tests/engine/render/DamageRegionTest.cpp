// Redrawing only around moving scenery gives the very pixels of a full redraw; damage pieces merge sensibly.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/render/DamageRegion.h"
#include "engine/render/DrawList.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {
// Compares partial redraws with full ones pixel by pixel and checks how damaged rectangles are
// grown, clipped and merged. The helpers build a small frame with see-through layers and moving
// scenery, whose bounds before and after a move feed MergeDamage. The resulting areas are then
// cleared and redrawn on a device that still holds the older frame. This works only if the areas
// cover each visible piece and never overlap, which the last test checks on scattered pieces.
const Vec2 kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

std::shared_ptr<Texture> Stripes() {
    std::vector<uint8_t> px(16 * 16 * 4);
    for (int i = 0; i < 16 * 16; ++i) {
        // The cast wraps past 255, so i = 37 gives 259 and is stored as 3. This makes neighbouring
        // pixels differ, and a picture redrawn slightly out of place would show.
        px[i * 4] = static_cast<uint8_t>(i * 7);
        px[i * 4 + 1] = static_cast<uint8_t>((i / 16) * 15);
        px[i * 4 + 2] = 90;
        px[i * 4 + 3] = (i % 16) < 8 ? 255 : 128;  // half see-through, so what lies under shows
    }
    return Texture::Create(16, 16, PixelFormat::RGBA32, px.data());
}

void Square(DrawList& list, const std::shared_ptr<Texture>& t, Vec2 at, Vec2 size, Color c) {
    // The corners run in the same order as kUv, which ties each corner to its point in the
    // texture.
    const Vec2 q[4] = {at, {at.x + size.x, at.y}, {at.x + size.x, at.y + size.y}, {at.x, at.y + size.y}};
    list.Quad(t, q, kUv, c);
}

// A panel, a half-clear picture over it and, as scenery, flakes at the given heights.
void Build(DrawList& list, const std::shared_ptr<Texture>& picture, const std::vector<float>& flakes) {
    // Begin starts the list over, which is what lets the first test build two frames in one list.
    list.Begin({200, 160});
    list.background = Color{0.1f, 0.2f, 0.3f, 1};
    Square(list, nullptr, {10, 10}, {180, 140}, Color{0.9f, 0.85f, 0.8f, 1});
    Square(list, picture, {40, 30}, {100, 90}, Color::White());
    // Only quads added while this is on count as scenery, so AmbientBounds later reports the
    // flakes and not the panel or the picture.
    list.SetAmbient(true);
    for (size_t i = 0; i < flakes.size(); ++i)
        Square(list, nullptr, {20.f + 35.f * static_cast<float>(i), flakes[i]}, {5.5f, 5.5f}, Color{1, 1, 1, 0.7f});
    list.SetAmbient(false);
}

std::vector<uint8_t> Pixels(SdlRenderDevice& d) {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    d.ReadPixels({0, 0, 200, 160}, rgb, w, h);
    return rgb;
}
}  // namespace

TEST(DamageRegionTest, APartialRedrawAroundMovedSceneryMatchesAFullRedraw) {
    auto picture = Stripes();
    auto partial = SdlRenderDevice::CreateSoftware(200, 160);
    auto full = SdlRenderDevice::CreateSoftware(200, 160);
    ASSERT_TRUE(partial && full);
    DrawList list;
    std::vector<Rect> before, after;
    Build(list, picture, {20, 60, 100.3f, 140});
    partial->Clear(list.background);
    list.Submit(*partial);
    // The old bounds must be read now, because the next Build replaces the list's contents.
    list.AmbientBounds(before);
    ASSERT_EQ(before.size(), 4u);
    // The flakes fall by fractions of a pixel and whole ones; one leaves the screen.
    Build(list, picture, {18.6f, 57, 99.9f, 158.5f});
    list.AmbientBounds(after);
    // Both positions are damaged: the old one must show what lay under the flake, and the new one
    // must receive it.
    std::vector<Rect> moved = before;
    moved.insert(moved.end(), after.begin(), after.end());
    const std::vector<Rect> areas = MergeDamage(moved, {200, 160});
    // The limit is 3200 of the 32000 pixels. Without it, one area covering the whole screen would
    // pass the pixel comparison too.
    EXPECT_LT(TotalArea(areas), 0.1f * 200 * 160) << "a small part of the screen";
    // The areas are cleared before drawing because the flakes and half the picture are see-through
    // and would otherwise blend with the old frame's pixels.
    partial->ClearWithin(list.background, areas.data(), static_cast<int>(areas.size()));
    // Everything touching an area is drawn again, not just the flakes, since the clear also
    // removed the panel and picture there.
    for (const Rect& a : areas) list.SubmitWithin(*partial, a);
    full->Clear(list.background);
    list.Submit(*full);
    EXPECT_EQ(Pixels(*partial), Pixels(*full));
}

TEST(DamageRegionTest, PiecesGrowToWholePixelsStayOnScreenAndMergeWhenClose) {
    const Vec2 screen{100, 100};
    auto one = MergeDamage({{10.5f, 10.5f, 3, 3}}, screen);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_FLOAT_EQ(one[0].x, 9);
    EXPECT_FLOAT_EQ(one[0].y, 9);
    EXPECT_FLOAT_EQ(one[0].width, 6);  // 10.5..13.5 is pixels 10..13, and a pixel of margin each side
    EXPECT_FLOAT_EQ(one[0].height, 6);
    // The piece spans -4 to 4 across and 97 to 105 down. With its margin it would reach from -5 to
    // 5 and from 96 to 106, and the screen cuts that to 0 to 5 and 96 to 100.
    auto edge = MergeDamage({{-4, 97, 8, 8}}, screen);
    ASSERT_EQ(edge.size(), 1u);
    EXPECT_FLOAT_EQ(edge[0].x, 0);
    EXPECT_FLOAT_EQ(edge[0].xMax(), 5);
    EXPECT_FLOAT_EQ(edge[0].yMax(), 100);
    EXPECT_TRUE(MergeDamage({{120, 120, 5, 5}}, screen).empty()) << "off screen";
    EXPECT_EQ(MergeDamage({{10, 10, 4, 4}, {12, 12, 4, 4}}, screen).size(), 1u) << "overlapping";
    // The pieces lie 2 pixels apart, from 14 to 16, but with their margins they become 9 to 15 and
    // 15 to 21 and so meet.
    EXPECT_EQ(MergeDamage({{10, 10, 4, 4}, {16, 10, 4, 4}}, screen).size(), 1u) << "a small gap is cheaper merged";
    EXPECT_EQ(MergeDamage({{5, 5, 4, 4}, {80, 80, 4, 4}}, screen).size(), 2u) << "far apart";
    std::vector<Rect> many;
    // The grid has 20 columns 5 apart and 15 rows 6 apart, reaching 96 by 85, so all 300 pieces
    // are on screen and none is dropped before the count matters.
    for (int i = 0; i < 300; ++i) many.push_back({static_cast<float>(i % 20) * 5, static_cast<float>(i / 20) * 6, 1, 1});
    EXPECT_EQ(MergeDamage(many, screen).size(), 1u) << "past a few hundred pieces, one box";
}

// A snowfall's worth of scattered pieces: every piece ends inside some area, and no two areas share a pixel (a
// pixel drawn twice would blend twice).
TEST(DamageRegionTest, ScatteredPiecesAreAllCoveredByAreasThatNeverOverlap) {
    const Vec2 screen{540, 960};
    // The fixed seed repeats the same pieces on each run, so a failing round can be reproduced.
    std::mt19937 rng(7);
    // Starting at -10 puts some pieces partly or wholly off screen, which exercises the clipping.
    std::uniform_real_distribution<float> x(-10, 540), y(-10, 960), side(2, 14);
    for (int round = 0; round < 20; ++round) {
        std::vector<Rect> moved;
        for (int i = 0; i < 220; ++i) moved.push_back({x(rng), y(rng), side(rng), side(rng)});
        const std::vector<Rect> areas = MergeDamage(moved, screen);
        for (const Rect& m : moved) {
            const float x0 = std::max(0.f, m.x), y0 = std::max(0.f, m.y);
            const float x1 = std::min(screen.x, m.xMax()), y1 = std::min(screen.y, m.yMax());
            // A piece with nothing left on screen needs no area.
            if (x1 <= x0 || y1 <= y0) continue;
            // One single area must hold the whole visible piece; several areas covering it between
            // them would not count.
            const bool covered = std::any_of(areas.begin(), areas.end(), [&](const Rect& a) {
                return a.x <= x0 && a.y <= y0 && a.xMax() >= x1 && a.yMax() >= y1;
            });
            EXPECT_TRUE(covered) << "round " << round << ": a piece at " << m.x << "," << m.y << " is left out";
        }
        for (size_t i = 0; i < areas.size(); ++i)
            for (size_t j = i + 1; j < areas.size(); ++j) {
                const Rect &a = areas[i], &b = areas[j];
                // The comparisons are strict, so areas that only share an edge are allowed: they
                // have no pixel in common.
                EXPECT_FALSE(a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax())
                    << "round " << round << ": areas " << i << " and " << j << " overlap";
            }
    }
}
