// The rank game on the board: board sizes and pictures, the two-minute clock, the score and its posting.
#include <algorithm>
#include <cstdint>
#include <string>

#include "data/Common.h"
#include "data/DataMgr.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "puzzle/BlockCtrl.h"
#include "puzzle/BlockMgr.h"
#include "puzzle/BoardSound.h"
#include "puzzle/TouchMgr.h"
#include "screens/GameMgr.h"
#include "engine/ui/Text.h"
#include "services/PlatformMgr.h"

namespace {

constexpr float kRankGameSeconds = 120;
constexpr float kWarningSeconds = 10;
// Sixty steps of 1/60 s add up to a hair under 1 in single precision; without this slack a second of the
// clocks would take 61 frames at 60 frames a second.
constexpr float kSecondSlack = 1e-4f;

// Both clocks stand still while the settings popup is open.
bool SettingsOpen() {
    GameMgr* game = GameMgr::instance;
    return game && game->settingPopupCtrl && game->settingPopupCtrl->gameObject()->ActiveInHierarchy();
}

void SetPanel(engine::Object* panel, bool active) {
    if (panel) panel->SetActive(active);
}

std::string FillFirst(std::string format, const std::string& value) {
    const std::string token = "{0}";
    for (size_t at = format.find(token); at != std::string::npos; at = format.find(token, at + value.size()))
        format.replace(at, token.size(), value);
    return format;
}

// How many pictures a rank board may show: the stage list's, or the full set before the list is made.
int PictureCount() {
    if (DataMgr* data = DataMgr::instance)
        if (!data->_stageData.empty()) return static_cast<int>(data->_stageData.size());
    return DataMgr::kStageCount;
}

// The end of the posting: the result screen once the player's own rank has been fetched.
void ShowRankResult() {
    BoardSound::PlaySfx("clear_0");
    if (GameMgr* game = GameMgr::instance) {
        game->SetGameUI(5);
        SetPanel(game->progressPanel, false);
    }
    if (PlatformMgr::instance) PlatformMgr::instance->isNeedRankInfo = true;
}

}  // namespace

int BlockMgr::GetRankGamePuzzleCount() {
    if (rankGamePuzzleCountIdx < 0 || rankGamePuzzleCountIdx >= static_cast<int>(_rankGamePuzzleCount.size()))
        rankGamePuzzleCountIdx = 0;
    return _rankGamePuzzleCount[static_cast<size_t>(rankGamePuzzleCountIdx++)];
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
    if (GameMgr* game = GameMgr::instance)
        if (game->remainTimeText) game->remainTimeText->text = Common::GetRemainTimeString(v);
}

int BlockMgr::RankScore() const { return rankScore.Get(); }

void BlockMgr::SetRankScore(int v) {
    rankScore.Set(v);
    if (GameMgr* game = GameMgr::instance)
        if (game->rankScoreText) game->rankScoreText->text = FillFirst(Common::GetLocalText("currentScore"), Common::GetCommaString(std::to_string(v)));
}

engine::Routine BlockMgr::RankGameTimer() {
    SetRemainRankGameTime(kRankGameSeconds);
    SetRankScore(0);
    float t = 0;
    for (;;) {
        if (!SettingsOpen()) t += engine::Time::deltaTime();
        if (t + kSecondSlack >= 1) {
            SetRemainRankGameTime(remainRankGameTime - 1);
            GameMgr* game = GameMgr::instance;
            if (remainRankGameTime <= kWarningSeconds && game && game->warningPanel && !game->warningPanel->ActiveSelf())
                game->warningPanel->SetActive(true);
            if (remainRankGameTime <= 0) break;
            t = 0;  // what went past the second is dropped
        }
        co_await engine::NextFrame();
    }

    // Time is up.
    SetRemainRankGameTime(0);
    rankGamePuzzleCountIdx = 0;
    // A group still held drops and counts as usual: its fixes and a clear it makes score before the post.
    if (TouchMgr::instance) TouchMgr::instance->EndTouch(0);
    for (BlockCtrl* b : _block)
        if (b) b->ChangeSrColor({1, 1, 1, 0.5f}, 1.5f, true);
    if (DataMgr* data = DataMgr::instance) data->RankTryCount(data->RankTryCount() + 1);
    if (GameMgr* game = GameMgr::instance) SetPanel(game->progressPanel, true);

    const int64_t score = RankScore();
    if (PlatformMgr* platform = PlatformMgr::instance) {
        platform->ReportScore(PlatformMgr::L_Competition, score, [] {
            if (PlatformMgr::instance) PlatformMgr::instance->GetMyRank(PlatformMgr::L_Competition, ShowRankResult);
            else ShowRankResult();
        });
    } else {
        engine::Log::Error("ReportScore Error -> no platform manager; the rank score " + std::to_string(score) +
                           " is not posted");
        ShowRankResult();
    }
}

void BlockMgr::AddRankScoreForFix() {
    SetRankScore(RankScore() + 3 * comboCount);
    ++comboCount;
    if (TouchMgr::instance) TouchMgr::instance->isFixBlockThisTurn = true;
}

void BlockMgr::AddRankScoreForClear() { SetRankScore(RankScore() + ClearBonus(clearTime)); }

int BlockMgr::ClearBonus(int clearTime) {
    if (clearTime <= 10) return 16;
    if (clearTime <= 20) return 15;
    if (clearTime <= 30) return 14;
    if (clearTime <= 40) return 13;
    if (clearTime <= 50) return 12;
    if (clearTime <= 60) return 11;
    return 10;
}

void BlockMgr::StartClearTimer() {
    if (clearTimerRoutine && IsRoutineRunning(clearTimerRoutine)) StopRoutine(clearTimerRoutine);
    clearTimerRoutine = StartRoutine(ClearTimer());
}

engine::Routine BlockMgr::ClearTimer() {
    clearTime = 0;
    float t = 0;
    for (;;) {
        if (!SettingsOpen()) t += engine::Time::deltaTime();
        if (t + kSecondSlack >= 1) {
            ++clearTime;
            t = 0;
        }
        co_await engine::NextFrame();
    }
}
