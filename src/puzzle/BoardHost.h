// What the board asks of the scene around it: objects from the scene's pool, the score board, the rank
// game's read-outs, the popups that stop play, and the screens that follow a clear. The game scene
// registers one; without one the board still plays (objects are built unpooled, read-outs go nowhere).
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {
class Object;
}
struct ObjectTemplate;

class BoardHost {
public:
    virtual ~BoardHost() = default;

    // An active object named `name` made from templ under parent at a local position.
    virtual engine::Object* MakeObject(const std::string& name, const ObjectTemplate& templ, engine::Vec3 localPos,
                                       engine::Object* parent);
    // Where the board may lie on the screen: the safe area of a screen with a notch, else the whole screen.
    virtual engine::Rect PlayArea() const;
    // 0.5625 divided by the screen's width/height ratio.
    virtual float AspectDiffRatio() const;
    // The move count changed.
    virtual void RefreshScoreBoard() {}
    // The settings popup is open: the rank clocks stand still and touches are ignored.
    virtual bool SettingsOpen() const { return false; }
    // A popup over the board (the settings or a confirmation) takes the touches.
    virtual bool PopupOpen() const { return false; }
    // The panel that stops touches on the board while it deals, clears or shows the hint.
    virtual void BlockTouches(bool on) {}

    // The rank game's read-outs: the time left, the score, the last ten seconds and the post of the score.
    virtual void ShowRemainTime(const std::string& text) {}
    virtual void ShowRankScore(const std::string& text) {}
    virtual void ShowTimeWarning() {}
    virtual void ShowPosting(bool on) {}

    // A stage was solved: the score screen, asking for a review when askReview.
    virtual void ShowStageClear(bool askReview) {}
    // The rank game ended and its score was posted.
    virtual void ShowRankResult() {}

    // The registered host, or one that does nothing.
    static BoardHost& Current();
    // Only the owner that registered a host removes it.
    static void Register(const void* owner, BoardHost* host);
    static void Unregister(const void* owner);
};
