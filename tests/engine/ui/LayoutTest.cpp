// Canvas scaling and rectangle arithmetic from the canvas down.
#include <gtest/gtest.h>

#include "engine/input/Camera.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiLayout.h"

using namespace engine;

namespace {
// Checks the arithmetic from screen size to widget rectangle: CanvasScaler turns the screen into a
// scale against a 1080x1920 reference, and UiLayout applies anchors, pivots and offsets in canvas
// units, then that scale. Screen y runs upwards. ScreenToLocal is tested as the way back, from a
// screen point to pivot-relative units.
struct ScaleCase {
    Vec2 screen;
    float match;
    float expected;
};
}  // namespace

TEST(CanvasScaler, ScaleFactorAgainstTheReference) {
    // Match 0 takes the width ratio and 1 the height ratio; between them the two are blended as
    // powers. 2160x1920 at 0.5 has ratios 2 and 1, giving sqrt(2 * 1), not their average 1.5.
    const ScaleCase cases[] = {
        {{1080, 1920}, 0, 1.f},     {{540, 960}, 0, 0.5f},     {{540, 960}, 1, 0.5f},
        {{1080, 1440}, 0, 1.f},     {{1080, 1440}, 1, 0.75f},  {{2160, 1920}, 0.5f, std::sqrt(2.f)},
        {{720, 1920}, 0, 2.f / 3},  {{720, 1920}, 1, 1.f},
    };
    CanvasScaler s;
    for (const auto& c : cases) {
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ScaleFor(c.screen), c.expected, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST(CanvasScaler, GameMatchesWidthOnlyBelowNineBySixteen) {
    EXPECT_EQ(CanvasScaler::MatchForScreen({1000, 1920}), 0.f);
    // Exactly 9:16 already counts as matching height; 1000 / 1920, about 0.52, is below 0.5625 and
    // matches width.
    EXPECT_EQ(CanvasScaler::MatchForScreen({1080, 1920}), 1.f);
    EXPECT_EQ(CanvasScaler::MatchForScreen({1920, 1080}), 1.f);
}

TEST(UiLayout, AnchorsPivotAndOffsetsGiveScreenRectangles) {
    Harness h({.screen = {540, 960}});
    Object *canvas = nullptr, *stretch = nullptr, *corner = nullptr, *child = nullptr;
    h.Build([&](Scene&) {
        canvas = Object::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();  // 1080x1920 reference: half scale on this screen
        stretch = Object::CreateUI("Stretch", canvas);
        stretch->rect->Stretch(100, 200, 100, 200);
        corner = Object::CreateUI("Corner", canvas);
        corner->rect->anchorMin = corner->rect->anchorMax = {1, 1};
        corner->rect->pivot = {1, 1};
        corner->rect->anchoredPosition = {-20, -40};
        corner->rect->sizeDelta = {200, 100};
        child = Object::CreateUI("Child", stretch);
        child->rect->anchorMin = {0, 0};
        child->rect->anchorMax = {0.5f, 1};
        child->rect->sizeDelta = {0, -100};
    });
    auto near = [](Rect a, Rect b) {
        return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f && std::abs(a.width - b.width) < 0.01f &&
               std::abs(a.height - b.height) < 0.01f;
    };
    // Canvas units 1080x1920 at scale 0.5.
    EXPECT_TRUE(near(UiLayout::ScreenRect(canvas), {0, 0, 540, 960}));
    // Width (1080 - 200) * 0.5 = 440, height (1920 - 400) * 0.5 = 760.
    EXPECT_TRUE(near(UiLayout::ScreenRect(stretch), {50, 100, 440, 760}));
    EXPECT_TRUE(near(UiLayout::ScreenRect(corner), {540 - 10 - 100, 960 - 20 - 50, 100, 50}));
    // In canvas units about the centre pivot: half of the parent's 880 is 440, and its full 1520
    // less 100 is 1420.
    EXPECT_TRUE(near(UiLayout::LocalRect(child), {-220, -710, 440, 1420}));
    EXPECT_TRUE(near(UiLayout::ScreenRect(child), {50, 125, 220, 710}));
    // Scale and a local offset about the pivot.
    child->transform.localScale = {0.5f, 0.5f, 1};
    child->transform.localPosition = {10, 0, 0};
    // Halving about the centre moves the left edge in by 55 px, and the offset of 10 units adds 5.
    EXPECT_TRUE(near(UiLayout::ScreenRect(child), {50 + 55 + 5, 125 + 177.5f, 110, 355}));
    Vec2 local;
    // x 430 is 100 px left of the pivot at 530, y 915 is 25 px below 940; dividing by 0.5 gives
    // -200 and -50.
    ASSERT_TRUE(UiLayout::ScreenToLocal(corner, {430, 915}, local));
    EXPECT_NEAR(local.x, -200, 0.01f);  // the rectangle's left edge, pivot at its top-right
    EXPECT_NEAR(local.y, -50, 0.01f);
}
