// A fling over the picture list scrolls it and never opens the picture it started on, however the finger's
// events fall into frames: a slow frame (a thumbnail being painted) can receive a whole fling at once.
#include "main_fixture.h"

#include "engine/input/Input.h"
#include "screens/PictureGridAdapter.h"
#include "screens/PictureListCtrl.h"

namespace {

using engine::Vec2;
using maintest::MainFixture;

class MainFlingTest : public MainFixture {
protected:
    double ListPosition() const { return main->pictureListCtrl->gridAdapter->GetNormalizedPosition(); }
    Vec2 PictureAt(int num) {
        PictureItemCtrl* item = ListedPicture(main->pictureListCtrl->gameObject(), num);
        EXPECT_NE(item, nullptr) << "picture " << num << " is not in view";
        return item ? h->ScreenPointOf(item->gameObject()) : Vec2{540, 1200};
    }
    // The finger's events as the window delivers them: framesBetween[i] frames run after the i-th event
    // (down, each move, up); 0 puts the next event into the same frame.
    void Replay(Vec2 from, Vec2 to, int moves, const std::vector<int>& framesBetween) {
        size_t k = 0;
        auto after = [&] {
            const int n = k < framesBetween.size() ? framesBetween[k] : 0;
            ++k;
            if (n > 0) h->Frames(n);
        };
        engine::Input::FingerDown(0, from);
        after();
        for (int i = 1; i <= moves; ++i) {
            engine::Input::FingerMove(0, from + (to - from) * (static_cast<float>(i) / moves));
            after();
        }
        engine::Input::FingerUp(0, to);
        after();
        h->Frames(40);
    }
};

TEST_F(MainFlingTest, AFlingArrivingInOneFrameScrollsAndOpensNothing) {
    StartToMain();
    ASSERT_EQ(main->currentMenu, Menu::Ing);
    struct Case {
        const char* how;
        std::vector<int> framesBetween;  // after down, 6 moves, up
    };
    const Case cases[] = {
        {"down, every move and up before one frame", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"down and every move in one frame, up in the next", {0, 0, 0, 0, 0, 0, 1, 0}},
        {"down alone, then every move and up in one frame", {1, 0, 0, 0, 0, 0, 0, 0}},
        {"a move a frame (the usual fling)", {1, 1, 1, 1, 1, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        main->pictureListCtrl->gridAdapter->SetNormalizedPosition(1);
        h->Frames(2);
        // From the third row up to where the first row was: a fling taken as a tap there would open a picture.
        const Vec2 start = PictureAt(7), end = PictureAt(1);
        const double before = ListPosition();
        Replay(start, end, 6, c.framesBetween);
        EXPECT_EQ(engine::Scenes::ActiveName(), mainscene::kName) << c.how << ": the fling opened a picture";
        EXPECT_LT(ListPosition(), before - 0.005) << c.how << ": the list did not scroll";
        if (engine::Scenes::ActiveName() != mainscene::kName) return;
    }
}

TEST_F(MainFlingTest, ATapStillOpensThePicture) {
    StartToMain();
    Replay(PictureAt(1), PictureAt(1), 0, {1, 0});
    EXPECT_EQ(engine::Scenes::ActiveName(), gamescene::kName);
}

}  // namespace
