// The rank game on the board: board sizes and pictures, the two-minute clock, the score and its posting.
#include <algorithm>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "data/Common.h"
#include "data/LocalFormat.h"
#include "data/DataMgr.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "puzzle/BlockCtrl.h"
#include "puzzle/BlockMgr.h"
#include "puzzle/BoardHost.h"
#include "puzzle/BoardSound.h"
#include "puzzle/TouchMgr.h"
#include "rules/RankScoring.h"
#include "services/PlatformMgr.h"

namespace {

constexpr float kRankGameSeconds = static_cast<float>(rules::kRankGameSeconds);
constexpr float kWarningSeconds = 10;
// Without this slack a second of the clock would take 61 frames at 60 frames a second.
constexpr float kSecondSlack = static_cast<float>(rules::kSecondSlack);

// Both clocks stand still while the settings popup is open.
bool SettingsOpen() { return BoardHost::Current().SettingsOpen(); }

// How many pictures a rank board may show: the stage list's, or the full set before the list is made.
int PictureCount() {
    if (DataMgr* data = DataMgr::instance)
        if (!data->_stageData.empty()) return static_cast<int>(data->_stageData.size());
    return DataMgr::kStageCount;
}

// The end of the posting: the result screen once the player's own rank has been fetched.
void ShowRankResult() {
    BoardSound::PlaySfx("clear_0");
    BoardHost::Current().ShowRankResult();
    if (PlatformMgr::instance) PlatformMgr::instance->isNeedRankInfo = true;
}

}  // namespace

int BlockMgr::GetRankGamePuzzleCount() {
    if (rankGamePuzzleCountIdx < 0 || rankGamePuzzleCountIdx >= rules::kRankSizeCycle) rankGamePuzzleCountIdx = 0;
    return rules::RankBoardSize(rankGamePuzzleCountIdx++);
}

int BlockMgr::GetRandomStageNum() {
    const int count = PictureCount();
    if (count <= 1) return 1;
    auto solved = [this](int n) { return std::find(_clearRandomStage.begin(), _clearRandomStage.end(), n) != _clearRandomStage.end(); };
    // Every picture solved in this visit: start the round again, but not with the picture just solved.
    bool anyLeft = false;
    for (int n = 1; n <= count && !anyLeft; ++n) anyLeft = !solved(n);
    if (!anyLeft) {
        const int last = _clearRandomStage.back();
        _clearRandomStage.clear();
        _clearRandomStage.push_back(last);
        engine::Log::Info("Every picture solved in this visit; the rank pictures start over");
    }
    int n = 0;
    do n = engine::Random::Range(1, count + 1);
    while (solved(n));
    return n;
}

float BlockMgr::RemainRankGameTime() const { return remainRankGameTime; }

void BlockMgr::SetRemainRankGameTime(float v) {
    remainRankGameTime = v;
    BoardHost::Current().ShowRemainTime(Common::GetRemainTimeString(v));
}

int BlockMgr::RankScore() const { return rankScore.Get(); }

void BlockMgr::SetRankScore(int v) {
    rankScore.Set(v);
    BoardHost::Current().ShowRankScore(LocalFormat::Format(Common::GetLocalText("currentScore"), {v}));
}

void BlockMgr::RecordRankBoard() {
    if (rankRun._board.size() >= rules::kMaxRankBoards) return;
    rules::RankBoard b;
    b.seed = dealSeed;
    b.picture = stageNum;
    b.size = blockCount;
    b.start = rankClock;  // until the reveal ends
    rankRun._board.push_back(std::move(b));
}

void BlockMgr::RecordRankDrop(int fromCell, int toCell) {
    if (!IsRankMode() || !isRankGameRunning || rankRun._board.empty()) return;
    size_t drops = 0;
    for (const rules::RankBoard& b : rankRun._board) drops += b._drop.size();
    if (drops >= rules::kMaxRankDrops) return;
    rankRun._board.back()._drop.push_back({rankClock, fromCell, toCell});
}

engine::Routine BlockMgr::RankGameTimer() {
    SetRemainRankGameTime(kRankGameSeconds);
    SetRankScore(0);
    // The run starts with the board already dealt; later boards record themselves as they are dealt.
    rankClock = 0;
    rankRun = {};
    isRankGameRunning = true;
    RecordRankBoard();
    float t = 0;
    for (;;) {
        if (!SettingsOpen()) t += engine::Time::deltaTime();
        if (t + kSecondSlack >= 1) {
            SetRemainRankGameTime(remainRankGameTime - 1);
            if (remainRankGameTime <= kWarningSeconds) BoardHost::Current().ShowTimeWarning();
            if (remainRankGameTime <= 0) break;
            t = 0;  // what went past the second is dropped
        }
        // Whole seconds counted plus the part of the current one: it rises every frame and never passes 120.
        rankClock = static_cast<double>(kRankGameSeconds - remainRankGameTime) + static_cast<double>(t);
        co_await engine::NextFrame();
    }

    // Time is up.
    SetRemainRankGameTime(0);
    rankClock = rules::kRankGameSeconds;
    rankGamePuzzleCountIdx = 0;
    // A group still held drops and counts as usual: its fixes and a clear it makes score before the post.
    if (TouchMgr::instance) TouchMgr::instance->EndTouch(0);
    rankRun.score = RankScore();
    isRankGameRunning = false;
    for (BlockCtrl* b : _block)
        if (b) b->ChangeSrColor({1, 1, 1, 0.5f}, 1.5f, true);
    if (DataMgr* data = DataMgr::instance) data->RankTryCount(engine::SaturatingAdd(data->RankTryCount(), 1));
    BoardHost::Current().ShowPosting(true);

    const int64_t score = RankScore();
    if (PlatformMgr* platform = PlatformMgr::instance) {
        // The run goes with the score, so a service that replays runs can check it.
        platform->ReportScore(PlatformMgr::L_Competition, score, [] {
            if (PlatformMgr::instance) PlatformMgr::instance->GetMyRank(PlatformMgr::L_Competition, ShowRankResult);
            else ShowRankResult();
        }, rules::RankRunToJson(rankRun).dump());
    } else {
        engine::Log::Error("ReportScore Error -> no platform manager; the rank score " + std::to_string(score) +
                           " is not posted");
        ShowRankResult();
    }
}

void BlockMgr::AddRankScoreForFix() {
    SetRankScore(RankScore() + rules::FixPoints(comboCount));
    ++comboCount;
    if (TouchMgr::instance) TouchMgr::instance->isFixBlockThisTurn = true;
}

void BlockMgr::AddRankScoreForClear() { SetRankScore(RankScore() + rules::ClearBonus(clearTime)); }

void BlockMgr::StartClearTimer() {
    clearStartClock = rankClock;
    if (isRankGameRunning && !rankRun._board.empty()) rankRun._board.back().start = rankClock;
    if (clearTimerRoutine && IsRoutineRunning(clearTimerRoutine)) StopRoutine(clearTimerRoutine);
    clearTimerRoutine = StartRoutine(ClearTimer());
}

engine::Routine BlockMgr::ClearTimer() {
    // Counted on the rank clock, so it stands still with it and agrees with the times of the recorded drops.
    for (;;) {
        clearTime = rules::WholeSeconds(clearStartClock, rankClock);
        co_await engine::NextFrame();
    }
}
