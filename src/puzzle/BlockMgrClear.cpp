// The board's sequences around play: the reveal after a deal, the clear of a solved board and the hint.
#include <functional>

#include "data/Common.h"
#include "data/DataMgr.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "puzzle/BlockCtrl.h"
#include "puzzle/BlockMgr.h"
#include "puzzle/BoardEnv.h"
#include "puzzle/BoardHost.h"
#include "puzzle/BoardSound.h"
#include "puzzle/LineCtrl.h"
#include "puzzle/TouchMgr.h"

namespace {

constexpr double kRankRevealPause = 1.0;     // all border lines show before the pieces come
constexpr double kRevealStep = 0.025;        // between one piece and the next
constexpr double kRevealHold = 0.4;          // every piece shown, the picture still under them
constexpr float kPreviewFadeOut = 0.1f;
constexpr float kHintFade = 1.0f;
constexpr double kHintHold = 2.0;
constexpr double kClearToScore = 1.0;

void BlockTouches(bool on) { BoardHost::Current().BlockTouches(on); }

// Resumes on the first frame whose time reaches t. The reveal keeps to a schedule measured from its start,
// so the 0.025 s steps do not each round up to whole frames.
engine::Routine WaitUntilTime(double t) {
    while (engine::Time::time() + 1e-9 < t) co_await engine::NextFrame();
}

// Tweens the preview's alpha; every frame writes its colour as white with that alpha.
void FadePreview(engine::SpriteRenderer* sr, float from, float to, float time) {
    engine::TweenArgs args;
    args.time = time;
    engine::Tweens::Float(sr->gameObject(), from, to, args, [sr](float a) { sr->color = {1, 1, 1, a}; });
}

// Border lines over the hint picture (15, 16) and back under it (12, 13), fixed pieces one above.
void SetBorderOrders(const std::vector<BlockCtrl*>& blocks, int unfixed, int fixed) {
    for (BlockCtrl* b : blocks)
        if (b) b->SetLineSortingOrder(b->isFixed ? fixed : unfixed);
}

}  // namespace

engine::Routine BlockMgr::FadeOutPreview() {
    const bool rank = IsRankMode();
    double start = engine::Time::time();
    if (rank) {
        for (BlockCtrl* b : _block)
            if (b) b->SetAllLine();
        start += kRankRevealPause;
        co_await WaitUntilTime(start);
    }

    BoardSound::PlaySfx("bland_1s");
    for (size_t i = 0; i < _block.size(); ++i) {
        co_await WaitUntilTime(start + kRevealStep * static_cast<double>(i));
        BlockCtrl* b = _block[i];
        if (!b) continue;
        b->StopAllRoutines();
        b->FadeTo(1, -1);
    }
    co_await WaitUntilTime(start + kRevealStep * static_cast<double>(_block.size()) + kRevealHold);

    if (previewSr) FadePreview(previewSr, 1.0f, 0.0f, kPreviewFadeOut);
    co_await engine::Seconds(kPreviewFadeOut);

    if (previewSr) previewSr->gameObject()->SetActive(false);
    isReady = true;
    BlockTouches(false);
    if (rank) StartClearTimer();
    else CheckLink();  // pieces the deal or the saved puzzle left in place show as fixed or linked

    for (size_t i = 0; i < _line_horizontal.size(); ++i) {
        if (_line_horizontal[i]) _line_horizontal[i]->gameObject()->SetActive(false);
        if (i < _line_vertical.size() && _line_vertical[i]) _line_vertical[i]->gameObject()->SetActive(false);
    }
}

engine::Routine BlockMgr::ClearSequence() {
    BlockTouches(true);

    if (IsRankMode()) {
        AddRankScoreForClear();
        if (clearTimerRoutine) {
            StopRoutine(clearTimerRoutine);
            clearTimerRoutine = 0;
        }
        _clearRandomStage.push_back(stageNum);
        co_await engine::Seconds(1.5);
        if (remainRankGameTime > 0) {
            Init(25);  // the size comes from the rank sequence
            SetBlocks();
        }
        BlockTouches(false);
        co_return;
    }

    BoardSound::PlaySfx("clear_0");
    bool ask = false;
    if (DataMgr* data = DataMgr::instance) {
        ask = data->AddClearStage(boardenv::StageNum(), MoveCount(), blockCount);
        data->currentMenu = Menu::Ing;
        data->completeListNormalizedPosition = 0;
    } else {
        engine::Log::Error("AddClearStage Error -> no data manager; the clear of stage " +
                           std::to_string(boardenv::StageNum()) + " is not recorded");
    }

    co_await engine::Seconds(kClearToScore);

    BoardHost::Current().ShowStageClear(ask);
    BlockTouches(false);
}

void BlockMgr::ShowHint() {
    if (!TouchMgr::instance || !TouchMgr::instance->IsTouchAllow()) return;
    StartRoutine(HintSequence());
}

engine::Routine BlockMgr::HintSequence() {
    BoardSound::PlaySfx("block_hint");
    SetMoveCount(engine::SaturatingAdd(MoveCount(), 1));  // the hint costs a move, and so counts against the grade
    BlockTouches(true);

    if (previewSr) {
        previewSr->gameObject()->SetActive(true);
        previewSr->sortingOrder = 14;
    }
    SetBorderOrders(_block, 15, 16);

    if (previewSr) FadePreview(previewSr, 0.0f, 1.0f, kHintFade);
    co_await engine::Seconds(kHintHold);
    if (previewSr) FadePreview(previewSr, 1.0f, 0.0f, kHintFade);
    co_await engine::Seconds(kHintFade);

    SetBorderOrders(_block, 12, 13);
    if (previewSr) previewSr->gameObject()->SetActive(false);
    BlockTouches(false);
}
