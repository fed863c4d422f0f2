// The harness's input: two fingers at once, holds on the game clock, the back key and finding objects.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {
// Records what the frames saw.
class Recorder : public Component {
public:
    int maxTouches = 0, backs = 0;
    double heldFor = 0;
    double downAt = -1;
    void Update() override {
        // Touches come and go between frames, so the highest count seen is kept for the test to
        // read afterwards.
        maxTouches = std::max(maxTouches, Input::touchCount());
        if (Input::BackKeyDown()) backs++;
        for (const Touch& t : Input::Touches()) {
            if (t.phase == TouchPhase::Began) downAt = Time::time();
            // Each release overwrites the last result, so after the drag and the hold this is the
            // length of the hold.
            if (t.phase == TouchPhase::Ended) heldFor = Time::time() - downAt;
        }
    }
};
}  // namespace

TEST(Harness, TwoFingersHoldsBackKeyAndFind) {
    Harness h({.screen = {1080, 1920}});
    Recorder* r = nullptr;
    h.Build([&](Scene&) { r = Object::Create("Recorder")->AddComponent<Recorder>(); });
    EXPECT_EQ(h.Find("Recorder"), r->gameObject());
    EXPECT_EQ(h.FindComponent<Recorder>("Recorder"), r);
    EXPECT_EQ(h.Find("Nobody"), nullptr);
    h.Drag2({100, 100}, {300, 300}, {900, 900}, {700, 700}, 5);
    EXPECT_EQ(r->maxTouches, 2);
    h.Hold({500, 500}, 0.5);
    EXPECT_NEAR(r->heldFor, 0.5, 1e-6);
    h.Back();
    EXPECT_EQ(r->backs, 1);
    h.Seconds(1);
    // The sum is 101: 2 frames before the drag, 7 for its 5 steps, 31 for half a second's hold at
    // 60 frames a second, 1 for the back key and 60 for the final second.
    EXPECT_EQ(Time::frameCount(), 2 + 7 + 31 + 1 + 60);
}
