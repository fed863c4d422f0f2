// The safe-area panel: the whole canvas without a notch, the safe area in canvas units with one.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/platform/Device.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "ui/SafeAreaCtrl.h"

using namespace engine;

namespace {

struct Case {
    bool notch;
    Rect want;  // panel rectangle in canvas units (position of the lower-left corner, size)
};

class SafeAreaTest : public ::testing::TestWithParam<Case> {};

TEST_P(SafeAreaTest, PanelFollowsTheSafeAreaOnceTheDataManagerExists) {
    Log::SetQuiet(true);
    Harness h({.screen = {540, 960}});
    if (GetParam().notch) Device::SetSafeArea({0, 40, 540, 880});  // 40 px off the top and the bottom
    else Device::ClearSafeArea();
    SafeAreaCtrl* ctrl = nullptr;
    Object* canvas = nullptr;
    h.Build([&](Scene&) {
        canvas = Object::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0;
        Object::CreateUI("content", canvas);
        ctrl = SafeAreaCtrl::WrapCanvasContent(canvas);
    });
    ASSERT_EQ(canvas->FindChild("SafeArea/Layout/content") != nullptr, true) << "the content moved under the panel";
    h.Frames(2);
    RectTransform before = *ctrl->rt;
    Object::Create("DataMgr");  // the panel waits for the data manager
    h.Frames(2);
    const RectTransform& rt = *ctrl->rt;
    if (!GetParam().notch) {
        EXPECT_EQ(rt.anchorMin, (Vec2{0, 0}));
        EXPECT_EQ(rt.anchorMax, (Vec2{1, 1}));
        EXPECT_EQ(rt.sizeDelta, (Vec2{0, 0})) << "covers the whole canvas";
    } else {
        EXPECT_EQ(before.anchorMax, (Vec2{1, 1})) << "nothing changes before the data manager exists";
        EXPECT_NEAR(rt.anchoredPosition.x, GetParam().want.x, 0.01);
        EXPECT_NEAR(rt.anchoredPosition.y, GetParam().want.y, 0.01);
        EXPECT_NEAR(rt.sizeDelta.x, GetParam().want.width, 0.01);
        EXPECT_NEAR(rt.sizeDelta.y, GetParam().want.height, 0.01);
    }
    Device::ClearSafeArea();
}

// 540 x 960 pixels on a 1080 x 1920 canvas: every pixel is two canvas units.
INSTANTIATE_TEST_SUITE_P(Shapes, SafeAreaTest,
                         ::testing::Values(Case{false, {0, 0, 1080, 1920}}, Case{true, {0, 80, 1080, 1760}}));

}  // namespace

TEST(SafeAreaMath, ScalesEachAxisByItsOwnRatio) {
    Rect r = SafeAreaCtrl::ToCanvas({10, 20, 300, 400}, {600, 800}, {1200, 1600});
    EXPECT_EQ(r, (Rect{20, 40, 600, 800}));
}
