// The game screen's interface: screen shape, buttons, the five phases, the size selector, score board and slides.
#include <algorithm>
#include <cstdio>

#include "art/HelpPages.h"
#include "audio/SoundMgr.h"
#include "data/Common.h"
#include "data/LocalFormat.h"
#include "data/DataMgr.h"
#include "engine/core/Log.h"
#include "engine/input/Camera.h"
#include "engine/platform/Prefs.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "puzzle/BlockMgr.h"
#include "screens/GameMgr.h"
#include "screens/HelpCtrl.h"
#include "screens/PieceSelectorCtrl.h"
#include "screens/UiFactory.h"
#include "services/PlatformMgr.h"
#include "services/RankListCtrl.h"
#include "services/SharePictureCtrl.h"
#include "ui/ConfirmPopupCtrl.h"
#include "ui/LocalLabels.h"
#include "ui/SafeAreaCtrl.h"

using engine::Button;
using engine::Object;

namespace {

// Holds the index of the chosen size button, not a piece count: a stored 2 stands for the 5 × 5
// button.
constexpr const char* kCountBtnIdxKey = "countBtnIdx";

void Sfx(const char* name) {
    if (SoundMgr::instance) SoundMgr::instance->PlaySfx(name, false, 1.0f);
}

// Null is accepted by both overloads, so SetGameUI can switch its whole list of members without
// checking which of them the scene has wired.
void SetActive(Object* o, bool on) {
    if (o) o->SetActive(on);
}
// Switches the object that carries the component, so the component's whole subtree appears or
// disappears with it.
void SetActive(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

// Replaces the click action instead of adding one. InitButtons runs again at each GameMgr::Init,
// and the size buttons are bound again whenever the open step changes; without the removal one tap
// would run several actions, some with outdated captures.
void Rebind(Button* btn, std::function<void()> action) {
    if (!btn) return;
    btn->onClick.RemoveAllListeners();
    btn->onClick.AddListener(std::move(action));
}

// Moves a horizontally stretched rect sideways. Left and right offset get the same value, so the
// width stays as it is: 0 is the resting place, and the canvas width puts it one screen to the
// right. The vertical offsets are read first and written back unchanged.
void SetOffsetsX(Object* o, float x) {
    if (!o || !o->rect) return;
    engine::Vec2 lo = o->rect->OffsetMin(), hi = o->rect->OffsetMax();
    lo.x = x;
    hi.x = x;
    o->rect->SetOffsets(lo, hi);
}

// Looks the stage up by its number, not by position in the list. The result points into the data
// manager's own list, so use it at once and don't keep it. Null means no data manager or no entry
// with that number, which SetGameUI treats as not cleared.
const StageInfo* CurrentStage() {
    DataMgr* d = DataMgr::instance;
    if (!d) return nullptr;
    for (const StageInfo& s : d->_stageData)
        if (s.num == d->currentStageNum) return &s;
    return nullptr;
}

}  // namespace

void GameMgr::AdaptScreen() {
    // The scene is laid out for the safe area (the whole screen without a notch): the board and the interface
    // both fit inside it.
    playArea = SafeAreaCtrl::PlayArea();
    // An area without height counts as 9:16 (1080 / 1920 = 0.5625), which also avoids a division
    // by zero. A 3:4 area gives r = 0.75 and aspectDiffRatio = 0.75; a narrower one with r = 0.45
    // gives 1.25.
    const float r = playArea.height > 0 ? playArea.width / playArea.height : 0.5625f;
    aspectDiffRatio = 0.5625f / r;
    const bool tall = r <= 0.5625f;
    // These canvases fit the reference width on tall areas and the reference height on wide ones,
    // so the 1080 x 1920 layout fits entirely in both cases. The second list gets the opposite
    // choice.
    for (engine::CanvasScaler* s : _canvasScaler)
        if (s) s->matchWidthOrHeight = tall ? 0.f : 1.f;
    for (engine::CanvasScaler* s : _canvasScaler2)
        if (s) s->matchWidthOrHeight = tall ? 1.f : 0.f;
    // The game canvas is built with order 50 and the popups with 60. On a wide area the curtains
    // move to 51, over the interface but still under the popups; at exactly 9:16 or narrower they
    // stay below the interface.
    if (rescaleCanvas) rescaleCanvas->sortingOrder = r > 0.5625f ? 51 : 49;
}

// Null when no popup is wired or when the wired one is of another type, so callers have to check
// the result.
ConfirmPopupCtrl* GameMgr::ConfirmPopup() const { return dynamic_cast<ConfirmPopupCtrl*>(confirmPopupCtrl); }

// Gives the width in canvas units, not pixels, because the slides use it as their travel distance:
// a shorter distance would leave part of a panel in view. Without a scaler it falls back to the
// reference width of 1080.
float GameMgr::CanvasWidth() const {
    if (_canvasScaler.empty() || !_canvasScaler[0]) return 1080.f;
    // The interface is laid out on the safe area's own canvas when the screen has a notch.
    if (auto* safe = _canvasScaler[0]->gameObject()->GetComponentInChildren<SafeAreaCtrl>(); safe && safe->layout)
        return engine::UiLayout::Size(safe->layout).x;
    if (auto* canvas = _canvasScaler[0]->gameObject()->GetComponent<engine::Canvas>()) return canvas->Size().x;
    return engine::UiLayout::Size(_canvasScaler[0]->gameObject()).x;
}

// Safe to repeat, since Rebind drops the previous actions. The handlers look up BlockMgr and
// DataMgr when pressed rather than capturing them here, so they work with whichever instance
// exists at that moment.
void GameMgr::InitButtons() {
    Rebind(backBtn, [this] {
        GoMainScene();
        Sfx("Click_Back");
    });
    // This button shows while a stage or rank game is running, so leaving is confirmed first. The
    // back button and exitBtn2 belong to phases without a running game and leave directly.
    Rebind(exitBtn, [this] {
        StartRoutine(ShowConfirmPopup(Common::GetLocalText("goToMain"), Common::GetLocalText("exit"),
                                      Common::GetLocalText("cancel"), [this] { GoMainScene(); }));
        Sfx("Click_Back");
    });
    Rebind(exitBtn2, [this] {
        GoMainScene();
        Sfx("Click_Back");
    });
    Rebind(puzzleStartBtn, [this] {
        // The selected size is the button that is not interactable (see SetPieceCountButton). Its
        // index is saved here, at the start of a puzzle, so merely trying sizes doesn't change
        // what is preselected next time.
        for (size_t i = 0; i < _countBtn.size(); ++i)
            if (_countBtn[i] && !_countBtn[i]->interactable) {
                engine::Prefs::SetInt(kCountBtnIdxKey, static_cast<int>(i));
                break;
            }
        SetGameUI(2);
        // No BlockMgr::Init is needed before this: the listener of the selected size button has
        // already called it with the piece count.
        if (BlockMgr::instance) BlockMgr::instance->SetBlocks();
        Sfx("Click");
    });
    Rebind(showHintBtn, [] {
        if (BlockMgr::instance) BlockMgr::instance->ShowHint();
    });
    Rebind(helpBtn, [this] {
        // A rank game opens the page about the rank game; a stage the one about fixed pieces.
        const bool rank = DataMgr::instance && DataMgr::instance->currentGameMode == GameMode::Rank;
        if (helpCtrl) helpCtrl->Show(rank ? art::kHelpRank : art::kHelpFixed);
        Sfx("Click");
    });
    Rebind(againBtn, [this] {
        Sfx("Click");
        // In the rank phases the button shows after the game has ended, so a new one starts
        // without asking. In a stage it would discard the current position, hence the question
        // below.
        if (DataMgr::instance && DataMgr::instance->currentGameMode == GameMode::Rank) {
            StartRankGame();
            return;
        }
        StartRoutine(ShowConfirmPopup(Common::GetLocalText("askAgain"), Common::GetLocalText("yes"),
                                      Common::GetLocalText("no"), [] {
                                          // Again is a new deal: a resumed position must not be restored.
                                          if (DataMgr::instance) DataMgr::instance->ingGame = nullptr;
                                          // Passes the current block count back in, so the new
                                          // deal keeps the size the player chose.
                                          if (BlockMgr* b = BlockMgr::instance) {
                                              b->Init(b->blockCount);
                                              b->SetBlocks();
                                          }
                                      }));
    });
    Rebind(settingBtn, [this] {
        Sfx("Click");
        SetActive(settingPopupCtrl, true);
    });
    Rebind(sharePictureBtn, [this] { SetActive(sharePictureCtrl, true); });
    Rebind(sharePictureBtn_small, [this] { SetActive(sharePictureCtrl, true); });
    Rebind(boastBtn, [this] { Boast(); });

    if (ui_sa) {
        auto setSprite = [this](Button* b, const char* name) {
            if (!b) return;
            // The icon may be a separate image that the button uses as its target graphic;
            // otherwise the image on the button's own object is changed.
            auto* img = dynamic_cast<engine::Image*>(b->targetGraphic);
            if (!img) img = b->gameObject()->GetComponent<engine::Image>();
            if (img) img->sprite = ui_sa->GetSprite(name);
        };
        setSprite(helpBtn, "icon_help_black");
        setSprite(exitBtn, "icon_out_black");
    }
}

// Switches the screen to one phase: 1 choosing a size, 2 playing a stage, 3 stage finished, 4
// playing a rank game, 5 rank result. Visibility is set for the whole list first and the phase's
// own work follows, so the slides start on panels that are already shown. Any other number, such
// as 0, hides all the phase's parts.
void GameMgr::SetGameUI(int seq) {
    // Hiding everything with 0 leaves gameUISeq at the last real phase.
    if (seq >= 1 && seq <= 5) gameUISeq = seq;
    SetActive(warningPanel, false);
    const bool p1 = seq == 1, p2 = seq == 2, p3 = seq == 3, p4 = seq == 4, p5 = seq == 5;
    SetActive(backBtn, p1);
    SetActive(puzzleStartBtn, p1);
    SetActive(pieceSelector, p1);
    SetActive(scoreBoard, p2 || p3);
    SetActive(againBtn, p2 || p5);
    SetActive(settingBtn, p2);
    SetActive(helpBtn, p2 || p4);
    SetActive(exitBtn, p2 || p4);
    SetActive(showHintBtn, p2 || p4);
    SetActive(sharePictureBtn, p3);
    SetActive(nextStageSelector, p3);
    SetActive(boastBtn, p5);
    SetActive(myRankItemCtrl, p5);
    SetActive(exitBtn2, p3 || p5);
    SetActive(rankGameInfoBoard, p4 || p5);
    const StageInfo* stage = CurrentStage();
    const bool cleared = stage && stage->isComplete;
    SetActive(sharePictureBtn_small, p1 && cleared);

    switch (seq) {
        case 1:
            if (titleText) titleText->text = Common::GetLocalText("selectDifficult");
            // On a cleared stage the small share button appears, spanning x -260 to -60. Moving
            // the 420 wide start button to 222 makes it span 12 to 432, clear of it; otherwise it
            // sits in the centre.
            if (puzzleStartBtn && puzzleStartBtn->rect()) puzzleStartBtn->rect()->anchoredPosition.x = cleared ? 222.f : 0.f;
            StartRoutine(CheckAvailableCountBtn());
            break;
        case 2: {
            if (titleText) {
                char digits[16];
                // Pads the number to four digits, so stage 7 reads 0007. It is passed on as a
                // string because a plain number would lose the zeros.
                std::snprintf(digits, sizeof digits, "%04d", DataMgr::instance ? DataMgr::instance->currentStageNum : 0);
                titleText->text = LocalFormat::Format(Common::GetLocalText("puzzleIng"), {std::string(digits)});
            }
            // Phase 3 leaves the score board one canvas width to the left, so it must be brought
            // back before the next puzzle.
            SetOffsetsX(scoreBoard, 0);
            break;
        }
        // The score board is still active in this phase so that it can be seen sliding out while
        // the next pictures slide in.
        case 3:
            MoveOutScoreBoard();
            MoveInNextList();
            break;
        case 4:
            if (titleText) titleText->text = Common::GetLocalText("rankGame");
            if (BlockMgr::instance) BlockMgr::instance->comboCount = 0;
            break;
        case 5:
            if (boastBtn) boastBtn->interactable = RankListCtrl::CanBoast();
            if (myRankItemCtrl) {
                // Without a known rank the row is still initialised, with null, so it doesn't keep
                // an earlier result.
                const PlatformMgr* p = PlatformMgr::instance;
                myRankItemCtrl->Init(p && p->myRankInfo ? &*p->myRankInfo : nullptr, false);
            }
            MoveInMyRankItem();
            break;
        default: break;
    }
}

// Prepares the size buttons in two steps. First the sizes opened so far are unlocked without the
// effect and one is preselected; then, if the clear count has passed the stored step, the new step
// is stored and, half a second later, the buttons are unlocked again with the effect requested.
engine::Routine GameMgr::CheckAvailableCountBtn() {
    DataMgr* d = DataMgr::instance;
    int step = d ? d->OpenPuzzleCountStep() : 0;
    for (size_t i = 0; i < _countBtn.size(); ++i) {
        Button* b = _countBtn[i];
        if (!b) continue;
        SetCountBtnListener(b, step, static_cast<int>(i));
        b->transform().localScale = {1, 1, 1};
        if (static_cast<int>(i) <= step)
            if (auto* lock = b->gameObject()->GetComponent<PieceSelectorCtrl>()) lock->Unlock(false);
    }
    if (!_countBtn.empty()) {
        // The choice is limited to what is open: stored 5 with step 2 selects index 2, the 5 × 5
        // size. Invoking the click runs the same path as a tap, so BlockMgr receives the piece
        // count and the highlight is set. The listeners must therefore be bound before this point.
        const int stored = engine::Prefs::GetInt(kCountBtnIdxKey, 0);
        // A negative stored index is damaged input: the smallest size is the safe choice.
        const int pick = std::clamp(std::min(stored, step), 0, static_cast<int>(_countBtn.size()) - 1);
        if (_countBtn[static_cast<size_t>(pick)]) _countBtn[static_cast<size_t>(pick)]->onClick.Invoke();
    }
    if (!d || step >= d->ClearCount()) co_return;
    step = d->ClearCount();
    // Stored before the wait, so the progress is kept even if the routine doesn't get to its
    // second half.
    d->OpenPuzzleCountStep(step);
    co_await engine::Seconds(0.5);
    for (size_t i = 0; i < _countBtn.size(); ++i) {
        Button* b = _countBtn[i];
        if (!b) continue;
        if (static_cast<int>(i) <= step)
            if (auto* lock = b->gameObject()->GetComponent<PieceSelectorCtrl>()) lock->Unlock(true);
        // The listener captured the old step by value, so it has to be bound again before the
        // newly opened sizes can be selected.
        SetCountBtnListener(b, step, static_cast<int>(i));
    }
}

// Binds a size button for a given open step. Indices up to the step can be selected; a tap on a
// higher one changes nothing and points to the largest open size instead. With step 2, tapping
// index 5 (8 × 8) makes the 5 × 5 button pulse.
void GameMgr::SetCountBtnListener(Button* btn, int step, int idx) {
    Rebind(btn, [this, step, idx] {
        if (step < idx) {
            const int target = std::min(step, static_cast<int>(_countBtn.size()) - 1);
            if (target >= 0 && _countBtn[static_cast<size_t>(target)])
                StartRoutine(RecommendedBtnAction(_countBtn[static_cast<size_t>(target)]));
        } else {
            // Index 0 is 3 × 3, so the count is the square of the index plus three: 9 pieces for
            // index 0, 100 for index 7.
            if (BlockMgr::instance) BlockMgr::instance->Init((idx + 3) * (idx + 3));
            SetPieceCountButton(idx);
        }
        Sfx("Click");
    });
}

// Marks one size as selected by making it the one button that can't be pressed. That flag is also
// the record of the choice: the start button searches for it to find the index to save.
void GameMgr::SetPieceCountButton(int idx) {
    for (size_t i = 0; i < _countBtn.size(); ++i) {
        Button* b = _countBtn[i];
        if (!b) continue;
        const bool selected = static_cast<int>(i) == idx;
        b->interactable = !selected;
        if (auto* img = b->gameObject()->GetComponent<engine::Image>()) img->color = {1, 1, 1, selected ? 1.f : 0.5f};
        // The piece count under the size reads on the selected button's accent colour too.
        if (Object* pieces = b->gameObject()->FindChild("pieces"))
            if (auto* label = pieces->GetComponent<engine::Text>())
                label->color = uifactory::ToColor(selected ? ui::Theme::kPrimaryDark : ui::Theme::kGrayText);
    }
}

// Writes the piece counts in the current language, 9 for the first button and 36 for the fourth.
// The text is formatted from a number, so it has to be called again after a language change.
void GameMgr::SetPiecesText() {
    const std::string format = Common::GetLocalText("pieces");
    for (size_t i = 0; i < _countBtn.size(); ++i) {
        Object* o = _countBtn[i] ? _countBtn[i]->gameObject()->FindChild("pieces") : nullptr;
        auto* label = o ? o->GetComponent<engine::Text>() : nullptr;
        if (!label) continue;
        const int side = static_cast<int>(i) + 3;
        label->text = LocalFormat::Format(format, {side * side});
        label->language = LocalLabels::FontHint(Common::CurrentLanguage());
    }
}

// Pulses a button three times, 0.25 seconds per beat and 0.75 in all. The caller must pass a
// non-null button.
engine::Routine GameMgr::RecommendedBtnAction(Button* btn) {
    // A second tap during the pulse is ignored. Two runs at once would both drive the scale, and
    // the later one would remember the temporary last position as the button's place in the row.
    if (isRecommendedBtnActionNow) co_return;
    isRecommendedBtnActionNow = true;
    Object* o = btn->gameObject();
    engine::Tweens::StopAll(o);
    o->transform.localScale = {1, 1, 1};
    // The grown button is drawn over its neighbours, and goes back to its place in the row afterwards.
    const int sibling = o->SiblingIndex();
    o->SetAsLastSibling();
    for (int i = 0; i < 3; ++i) {
        engine::TweenArgs up;
        up.time = 0.125f;
        engine::Tweens::Vector3(o, {1, 1, 1}, {1.5f, 1.5f, 1.5f}, up, [o](engine::Vec3 v) { o->transform.localScale = v; });
        // The wait equals the tween time, so growing and shrinking follow each other instead of
        // overlapping.
        co_await engine::Seconds(0.125);
        engine::Tweens::Vector3(o, {1.5f, 1.5f, 1.5f}, {1, 1, 1}, up, [o](engine::Vec3 v) { o->transform.localScale = v; });
        co_await engine::Seconds(0.125);
    }
    o->SetSiblingIndex(sibling);
    isRecommendedBtnActionNow = false;
}

void GameMgr::ShowGrade(Grade g) {
    static const char* kSprite[] = {"level_select_puzzle_gray", "level_select_puzzle_bronze", "level_select_puzzle_silver",
                                    "level_select_puzzle_gold"};
    static const char* kText[] = {"grade_none", "grade_bronze", "grade_silver", "grade_gold"};
    // Both tables share this index, so their entries must stay in the numeric order of Grade. A
    // value outside 0 to 3 takes the nearest end.
    const int i = std::clamp(static_cast<int>(g), 0, 3);
    if (gradeIcon && ui_sa) gradeIcon->sprite = ui_sa->GetSprite(kSprite[i]);
    if (gradeText) gradeText->text = Common::GetLocalText(kText[i]);
}

void GameMgr::MoveOutScoreBoard() {
    if (!scoreBoard || !scoreBoard->rect) return;
    const float w = CanvasWidth();
    engine::TweenArgs args;
    args.time = moveTime;
    args.ease = moveEasetype;
    Object* board = scoreBoard;
    // One tween drives the left offset and the other the right, both from 0 to minus the canvas
    // width, so the board travels without changing its width. Each step reads the current offsets
    // and replaces just its own x; writing remembered values would undo the other tween's move.
    engine::Tweens::Float(board, 0, -w, args, [board](float x) {
        engine::Vec2 lo = board->rect->OffsetMin(), hi = board->rect->OffsetMax();
        board->rect->SetOffsets({x, lo.y}, hi);
    });
    engine::Tweens::Float(board, 0, -w, args, [board](float x) {
        engine::Vec2 lo = board->rect->OffsetMin(), hi = board->rect->OffsetMax();
        board->rect->SetOffsets(lo, {x, hi.y});
    });
}

void GameMgr::MoveInNextList() {
    if (!nextStageSelector || !nextStageSelector->rect) return;
    const float w = CanvasWidth();
    Object* panel = nextStageSelector;
    // Puts the panel off to the right at once, so it isn't seen at its resting place before the
    // first tween step. It then uses the same distance, time and easing as the score board leaving
    // to the left, so the two move as one.
    SetOffsetsX(panel, w);
    engine::TweenArgs args;
    args.time = moveTime;
    args.ease = moveEasetype;
    engine::Tweens::Float(panel, w, 0, args, [panel](float x) {
        engine::Vec2 lo = panel->rect->OffsetMin(), hi = panel->rect->OffsetMax();
        panel->rect->SetOffsets({x, lo.y}, hi);
    });
    engine::Tweens::Float(panel, w, 0, args, [panel](float x) {
        engine::Vec2 lo = panel->rect->OffsetMin(), hi = panel->rect->OffsetMax();
        panel->rect->SetOffsets(lo, {x, hi.y});
    });
}

// The row has a fixed width, so a single tween of its anchored x is enough and its height on the
// screen is untouched. On a 1080 wide canvas the 1000 wide row starts with its left edge at 1080 -
// 500 = 580, just beyond the screen edge at 540.
void GameMgr::MoveInMyRankItem() {
    if (!myRankItemCtrl || !myRankItemCtrl->rect()) return;
    const float w = CanvasWidth();
    Object* row = myRankItemCtrl->gameObject();
    row->rect->anchoredPosition.x = w;
    engine::TweenArgs args;
    args.time = moveTime;
    args.ease = moveEasetype;
    engine::Tweens::Float(row, w, 0, args, [row](float x) { row->rect->anchoredPosition.x = x; });
}
