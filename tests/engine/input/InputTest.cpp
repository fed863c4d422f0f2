// Touch phases from injected events, hit testing along z, and the orthographic camera.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/Physics2D.h"

using namespace engine;

class InputTest : public testsupport::EngineFixture {};

// Both events arrive before a frame runs, so they are spread over frames: Began in the first,
// Ended in the second, and in the third the touch is gone. A tap shorter than a frame is thus
// still seen.
TEST_F(InputTest, ATapInOneFrameIsSeenAsBeganThenEnded) {
    Input::FingerDown(0, {10, 10});
    Input::FingerUp(0, {10, 10});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, PhasesFollowMovementAndTwoFingersAreKeptApart) {
    Input::FingerDown(0, {10, 10});
    Frames(1);
    Input::FingerMove(0, {15, 10});
    Input::FingerDown(1, {50, 50});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{5, 0}));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // No event arrives for either finger, so a finger still held counts as Stationary. The back
    // key pressed next reads as down for a single frame.
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::BackKey();
    Frames(1);
    EXPECT_TRUE(Input::BackKeyDown());
    Frames(1);
    EXPECT_FALSE(Input::BackKeyDown());
}

TEST_F(InputTest, RaycastReturnsTheNearestTaggedBox) {
    // Boxes are 2 wide, so back spans x -1 to 1 and front -0.5 to 1.5. At 0.2 both are hit and the
    // lower z wins; at -0.8 only back is there; with no tag given, the box at z -5 comes first.
    auto make = [](const char* name, const char* tag, Vec3 pos) {
        Object* o = Object::Create(name);
        o->tag = tag;
        o->transform.localPosition = pos;
        o->AddComponent<BoxCollider2D>()->size = {2, 2};
        return o;
    };
    Object* back = make("back", "Block", {0, 0, 0});
    Object* front = make("front", "Block", {0.5f, 0, -1});
    make("other", "Slot", {0, 0, -5});
    EXPECT_EQ(Physics2D::Raycast({0.2f, 0}, "Block").object(), front);
    EXPECT_EQ(Physics2D::Raycast({-0.8f, 0}, "Block").object(), back);
    EXPECT_EQ(Physics2D::Raycast({0.2f, 0}).object()->name, "other");
    EXPECT_FALSE(Physics2D::Raycast({5, 5}, "Block"));
    front->SetActive(false);
    EXPECT_EQ(Physics2D::Raycast({0.2f, 0}, "Block").object(), back);
}

TEST_F(InputTest, CameraRoundTripsScreenAndWorld) {
    Object* co = Object::Create("Main Camera");
    auto* cam = co->AddComponent<Camera>();
    // Half the visible height in world units: 1920 pixels cover 19.2 units, or 100 pixels per
    // unit. Half the width is 9.6 * 1080 / 1920 = 5.4, so screen point (0, 0) lies at world (-4.4,
    // -7.6).
    cam->orthographicSize = 9.6f;
    co->transform.localPosition = {1, 2, -10};
    Camera::screenSize = {1080, 1920};
    Vec3 w = cam->ScreenToWorldPoint({540, 960});
    EXPECT_NEAR(w.x, 1, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    Vec3 corner = cam->ScreenToWorldPoint({0, 0});
    EXPECT_NEAR(corner.y, 2 - 9.6f, 1e-4);
    EXPECT_NEAR(corner.x, 1 - 5.4f, 1e-4);
    Vec2 s = cam->WorldToScreenPoint({3, 4, 0});
    Vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, 3, 1e-4);
    EXPECT_NEAR(back.y, 4, 1e-4);
}

TEST(RandomTest, ASeedReplaysTheSameSequenceAndRangesStayInBounds) {
    Random::Generator a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint64_t x = a.Next();
        EXPECT_EQ(x, b.Next());
        differs |= x != c.Next();
    }
    EXPECT_TRUE(differs);
    int hist[7] = {};
    for (int i = 0; i < 7000; ++i) {
        // The upper bound is exclusive, so 3 to 9 fill the seven slots of hist. The seed is fixed,
        // so the counts do not vary between runs.
        int v = a.Range(3, 10);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 10);
        hist[v - 3]++;
    }
    for (int h : hist) EXPECT_GT(h, 800);  // 1000 expected per value
    // An empty range returns its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}
