// The window loop's pace: full rate while the scene moves, half while only scenery moves, asleep otherwise.
#include <gtest/gtest.h>

#include "engine/platform/FramePacer.h"

using namespace engine;

TEST(FramePacerTest, PaceFollowsWhatTheLastFrameChanged) {
    struct Case {
        FrameChange change;
        bool busy;
        double toTimed;
        double seconds;
        bool wake;
    };
    const double full = 1.0 / 60;
    const Case cases[] = {
        {FrameChange::Scene, false, -1, full, false},
        {FrameChange::Scene, false, 5, full, false},
        {FrameChange::Ambient, false, -1, 1.0 / 30, true},
        {FrameChange::Ambient, true, -1, full, false},  // a finger is down: the next touch must not wait
        {FrameChange::None, false, -1, 0.1, true},
        {FrameChange::None, false, 2.0, 0.1, true},
        {FrameChange::None, false, 0.05, 0.05, true},  // a routine is due before the idle look-in
        {FrameChange::None, false, 0.0, full, true},   // due now: never sooner than a full-rate frame
        {FrameChange::None, true, -1, full, false},    // a tween or download is running
    };
    for (const Case& c : cases) {
        const FramePace p = FramePacer::Next(c.change, c.busy, c.toTimed, 60);
        EXPECT_DOUBLE_EQ(p.seconds, c.seconds) << static_cast<int>(c.change) << " busy " << c.busy << " " << c.toTimed;
        EXPECT_EQ(p.wakeOnInput, c.wake) << static_cast<int>(c.change) << " busy " << c.busy;
    }
}

TEST(FramePacerTest, ATargetRateAboveThirtyStillHalvesOnlyDownToThirty) {
    EXPECT_DOUBLE_EQ(FramePacer::Next(FrameChange::Ambient, false, -1, 120).seconds, 1.0 / 30);
    EXPECT_DOUBLE_EQ(FramePacer::Next(FrameChange::Ambient, false, -1, 20).seconds, 1.0 / 20)
        << "scenery is never shown faster than everything else";
    EXPECT_DOUBLE_EQ(FramePacer::Next(FrameChange::Scene, false, -1, 0).seconds, 1.0) << "a zero rate is read as 1";
}
