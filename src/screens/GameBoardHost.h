// The game scene as the board's host: its object pool, score board, rank read-outs, popups and result screens.
#pragma once

#include "puzzle/BoardHost.h"

class GameMgr;

class GameBoardHost : public BoardHost {
public:
    explicit GameBoardHost(GameMgr& game) : game_(game) {}

    engine::Object* MakeObject(const std::string& name, const ObjectTemplate& templ, engine::Vec3 localPos,
                               engine::Object* parent) override;
    engine::Rect PlayArea() const override;
    float AspectDiffRatio() const override;
    void RefreshScoreBoard() override;
    bool SettingsOpen() const override;
    bool PopupOpen() const override;
    void BlockTouches(bool on) override;
    void ShowRemainTime(const std::string& text) override;
    void ShowRankScore(const std::string& text) override;
    void ShowTimeWarning() override;
    void ShowPosting(bool on) override;
    void ShowStageClear(bool askReview) override;
    void ShowRankResult() override;

private:
    GameMgr& game_;
};
