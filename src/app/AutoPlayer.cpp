// The autoplayer's steps: what it looks at on the screen and which fingers it puts down for each.
#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/AutoPlayerSolver.h"
#include "data/DataMgr.h"
#include "data/LanguageInfo.h"
#include "data/SystemLanguage.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "puzzle/BlockCtrl.h"
#include "puzzle/BlockMgr.h"
#include "puzzle/BoardCursorCtrl.h"
#include "puzzle/TouchMgr.h"
#include "screens/CompleteListCtrl.h"
#include "screens/GameMgr.h"
#include "screens/HelpCtrl.h"
#include "screens/IngItemCtrl.h"
#include "screens/MainMenuCtrl.h"
#include "screens/MainMgr.h"
#include "screens/PictureItemCtrl.h"
#include "ui/ChoiceBtnCtrl.h"
#include "ui/ConfirmPopupCtrl.h"
#include "ui/LanguagePopupCtrl.h"
#include "ui/PopupMgr.h"
#include "ui/SettingCtrl.h"

// Awaits a part of a step and stops the step when that part failed.
#define AWAIT(x)               \
    do {                       \
        co_await (x);          \
        if (failed_) co_return; \
    } while (0)

namespace {

// Kept outside the component, so ExitCode needs no AutoPlayer object to answer. It stays 0 until
// Fail sets it to 3.
int g_exitCode = 0;
constexpr double kPopupSettle = 0.6;  // popups slide in for 0.5 s and take no answer before

// Null counts as not active, so callers can pass optional buttons and popups unchecked. For an
// Object pointer this overload wins over the template below, which goes through gameObject() and
// so is meant for components.
bool Active(const engine::Object* o) { return o && o->ActiveInHierarchy(); }
template <class C>
bool Active(const C* c) {
    return c && c->gameObject()->ActiveInHierarchy();
}

engine::Vec2 ScreenPointOf(const engine::Object* obj) {
    engine::UiSpace s;
    // Objects in a UI layout are placed by the layout; only the others go through the main camera.
    if (engine::UiLayout::Resolve(obj, s)) return engine::UiLayout::ScreenCenter(obj);
    if (engine::Camera::main) return engine::Camera::main->WorldToScreenPoint(obj->transform.Position());
    return {};
}

bool OnScreen(engine::Vec2 p) {
    const engine::Vec2 s = engine::Camera::screenSize;
    // The comparisons are strict, so a point exactly on an edge counts as off the screen.
    return p.x > 0 && p.y > 0 && p.x < s.x && p.y < s.y;
}

bool InMain() {
    // The scene's name alone is not enough: the steps go straight on to use MainMgr::instance, so
    // the managers must exist too, and DataMgr must also report the main scene.
    return engine::Scenes::ActiveName() == "MainScene" && MainMgr::instance && DataMgr::instance &&
           DataMgr::instance->currentScene == SCENE::Main;
}
bool InGame() { return engine::Scenes::ActiveName() == "GameScene" && GameMgr::instance && BlockMgr::instance; }

engine::Vec2 CellScreen(const BlockMgr* b, int cell) {
    // Cells are numbered row by row from 0: on a board 4 wide, cell 6 is column 2 of row 1. The
    // centre is computed in slotParent's space, so moving or scaling the board moves the finger
    // with it.
    const int n = b->divCount;
    const engine::Vec3 local = board::CellCentre(b->width, b->height, cell % n, cell / n);
    const engine::Vec3 world = b->slotParent->transform.TransformPoint(local);
    const engine::Camera* cam = b->mainCam ? b->mainCam : engine::Camera::main;
    return cam->WorldToScreenPoint(world);
}

// The cells of the pieces as the screen shows them: piece 0's cell first.
std::string BoardText(const BlockMgr* b) {
    std::string s;
    // A piece in column 2 of row 1 on a board 3 wide is written as 5. Leave and Resume both log
    // this text, so the two lines show whether a saved board came back as it was.
    for (const BlockCtrl* p : b->_block)
        s += (s.empty() ? "" : ",") + std::to_string(p->slot_y * b->divCount + p->slot_x);
    return s;
}

// Picture num of a list when it shows on screen, or null.
PictureItemCtrl* ListedPicture(engine::Object* list, int num) {
    if (!list) return nullptr;
    std::vector<PictureItemCtrl*> items;
    list->GetComponentsInChildren<PictureItemCtrl>(items);
    // Asking for visibility here keeps TapObject from being handed an entry that is scrolled out
    // of view.
    for (PictureItemCtrl* p : items)
        if (Active(p) && p->PictureNum() == num && OnScreen(ScreenPointOf(p->gameObject()))) return p;
    return nullptr;
}

// The first picture of a list that shows on screen, or null.
PictureItemCtrl* FirstPicture(engine::Object* list) {
    if (!list) return nullptr;
    std::vector<PictureItemCtrl*> items;
    list->GetComponentsInChildren<PictureItemCtrl>(items);
    PictureItemCtrl* best = nullptr;
    for (PictureItemCtrl* p : items) {
        if (!Active(p) || p->PictureNum() <= 0 || !OnScreen(ScreenPointOf(p->gameObject()))) continue;
        // First means the lowest picture number among those showing, whatever order the children
        // come in. Entries numbered 0 or below were skipped above.
        if (!best || p->PictureNum() < best->PictureNum()) best = p;
    }
    return best;
}

}  // namespace

AutoPlayer* AutoPlayer::Create(std::vector<autoplay::TourStep> s, std::string dir) {
    engine::Object* o = engine::Object::Create("AutoPlayer");
    // The steps cross between the main and the game scene, and the routine has to outlive each
    // scene change.
    engine::Scenes::DontDestroyOnLoad(o);
    auto* a = o->AddComponent<AutoPlayer>();
    // Play reads both fields, so they have to be filled before Start runs.
    a->steps = std::move(s);
    a->recordDir = std::move(dir);
    return a;
}

int AutoPlayer::ExitCode() { return g_exitCode; }

void AutoPlayer::Start() { StartRoutine(Play()); }

// Records a failure but stops nothing by itself: the caller has to co_return, and AWAIT then
// carries the stop up through the routines that were waiting. Only the first reason is logged;
// later calls are ignored.
void AutoPlayer::Fail(const std::string& why) {
    if (failed_) return;
    failed_ = true;
    engine::Log::Error("Autoplay failed -> " + stepName_ + ": " + why);
    g_exitCode = 3;
}

engine::Routine AutoPlayer::Play() {
    engine::Log::Info("Autoplay started -> " + std::to_string(steps.size()) + " steps");
    if (!recordDir.empty() && !engine::Paths::EnsureDir(recordDir)) {
        // Fail puts stepName_ in front of its message, and no step has set it yet.
        stepName_ = "record";
        Fail("cannot make the folder " + recordDir);
        engine::World::Get().RequestQuit();
        co_return;
    }
    int index = 0;
    // step is a reference held across many frames, as are the texts handed on from it, so the
    // steps vector must not change while Play runs.
    for (const autoplay::TourStep& step : steps) {
        ++index;
        stepName_ = "step " + std::to_string(index) + " (line " + std::to_string(step.line) + ") '" + step.source + "'";
        engine::Log::Info("Autoplay step -> " + std::to_string(index) + " " + step.source);
        co_await RunStep(step);
        // The picture is taken after the failure is recorded, so if the screenshot fails too, Fail
        // ignores it and the first reason stands.
        if (failed_) {
            // What the screen showed when the step gave up.
            if (!recordDir.empty()) co_await Shot(recordDir + "/failed.png");
            break;
        }
        // An exit step ends here: no screenshot is taken and any steps after it are not run.
        if (engine::World::Get().QuitRequested()) break;
        if (!recordDir.empty()) {
            // The two-digit index keeps the files in step order when sorted by name: the third
            // step's file starts with 03_. snprintf cuts a name that is too long for the buffer.
            char name[64];
            std::snprintf(name, sizeof name, "/%02d_%s.png", index, autoplay::StepName(step.kind));
            co_await Shot(recordDir + name);
        }
    }
    if (!failed_)
        engine::Log::Info("Autoplay finished -> " + std::to_string(index) + " steps, " + std::to_string(solved) +
                          " boards solved in " + std::to_string(drags) + " drags");
    // The game is asked to quit after success and failure alike; the exit code is what tells them
    // apart.
    engine::World::Get().RequestQuit();
}

// Maps one script step to its routine. A plain co_await is enough here because Play checks failed_
// as soon as this returns.
engine::Routine AutoPlayer::RunStep(const autoplay::TourStep& step) {
    using autoplay::StepKind;
    switch (step.kind) {
        case StepKind::Title: co_await WaitForMain(120); break;
        case StepKind::New: co_await StartNew(step.number, step.picture); break;
        case StepKind::Next: co_await StartNext(step.number); break;
        case StepKind::Solve:
            // Only the solve step can switch to the keyboard. The wait below is not an AWAIT, so
            // the flag is put back even when the board fails, and later boards are played by
            // finger.
            byKeys_ = step.text == "keys";
            // 1 << 20, or 1048576 drags, stands for no limit. SolveBoard tests for this same value
            // to decide that the board must end up cleared.
            co_await SolveBoard(1 << 20, false);
            byKeys_ = false;
            break;
        // Plays at most this many drags that take effect and may leave the board unfinished, ready
        // for a leave step.
        case StepKind::Moves: co_await SolveBoard(step.number, false); break;
        case StepKind::Leave: co_await Leave(); break;
        case StepKind::Resume: co_await Resume(); break;
        case StepKind::Rank: co_await PlayRank(); break;
        case StepKind::Tab: {
            const char* pages[] = {"ing", "complete", "rank", "settings"};
            // The position in pages is the number OpenTab compares with the current menu, so the
            // order must follow the Menu values. A name that is not listed falls back to page 0.
            int page = 0;
            for (int i = 0; i < 4; ++i)
                if (step.text == pages[i]) page = i;
            co_await OpenTab(page);
            break;
        }
        case StepKind::Language: co_await ChangeLanguage(step.text); break;
        case StepKind::CloudSave: co_await Cloud(true); break;
        case StepKind::CloudLoad: co_await Cloud(false); break;
        case StepKind::Help: co_await Help(); break;
        case StepKind::Exit: co_await Exit(); break;
        case StepKind::Back: co_await BackKey(); break;
        case StepKind::Key: co_await PressKey(step.text, step.number); break;
        // The script counts in tenths of a second: 15 waits 1.5 s.
        case StepKind::Wait: co_await Seconds(step.number / 10.0); break;
        case StepKind::Shot: co_await Shot(step.text); break;
    }
}

// --- Input -----------------------------------------------------------------------------------------------

engine::Routine AutoPlayer::Tap(engine::Vec2 p) {
    // Down and up fall in different frames, so the game sees a finger that was really held. The
    // two frames after the release give it time to react before the caller looks at the screen.
    engine::Input::FingerDown(0, p);
    co_await engine::NextFrame();
    engine::Input::FingerUp(0, p);
    co_await engine::NextFrame();
    co_await engine::NextFrame();
}

// Fails with a named reason instead of touching empty space, so a missing button is reported where
// it happens and not as a later timeout. It does not check whether something else covers the
// object.
engine::Routine AutoPlayer::TapObject(engine::Object* obj, const char* what) {
    if (!Active(obj)) {
        Fail(std::string("no ") + what + " on the screen");
        co_return;
    }
    const engine::Vec2 p = ScreenPointOf(obj);
    if (!OnScreen(p)) {
        Fail(std::string("the ") + what + " is off the screen");
        co_return;
    }
    co_await Tap(p);
}

// Moves finger 0 in n equal steps, one a frame. With n = 6 the first move goes a sixth of the way
// and the last lands exactly on the target, so the release adds no jump. holdFrames keeps the
// finger still before it lifts.
engine::Routine AutoPlayer::DragFinger(engine::Vec2 from, engine::Vec2 to, int n, int holdFrames) {
    engine::Input::FingerDown(0, from);
    co_await engine::NextFrame();
    for (int i = 1; i <= n; ++i) {
        engine::Input::FingerMove(0, engine::Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(n)));
        co_await engine::NextFrame();
    }
    for (int i = 0; i < holdFrames; ++i) co_await engine::NextFrame();
    engine::Input::FingerUp(0, to);
    co_await engine::NextFrame();
    co_await engine::NextFrame();
}

engine::Routine AutoPlayer::BackKey() {
    engine::Input::BackKey();
    co_await engine::NextFrame();
    co_await engine::NextFrame();
}

engine::Routine AutoPlayer::PressKey(std::string name, int times) {
    using engine::NavKey;
    // Enter and space both submit. Escape is not in the table because it goes through the back key
    // below.
    const struct { const char* name; NavKey key; } keys[] = {
        {"up", NavKey::Up},      {"down", NavKey::Down}, {"left", NavKey::Left},       {"right", NavKey::Right},
        {"tab", NavKey::Next},   {"shift-tab", NavKey::Previous}, {"enter", NavKey::Submit}, {"space", NavKey::Submit}};
    // Each press gets its own frame, so repeated presses arrive as separate ones. A name that is
    // not in the table presses nothing but still uses up the frame.
    for (int i = 0; i < times; ++i) {
        if (name == "escape") {
            engine::Input::BackKey();
        } else {
            for (const auto& k : keys)
                if (name == k.name) engine::Input::Nav(k.key);
        }
        co_await engine::NextFrame();
    }
    co_await engine::NextFrame();
}

// Does with the keyboard what DragFinger does by touch: steers the cursor to fromCell and presses
// enter, then to toCell and presses enter again.
engine::Routine AutoPlayer::KeyDrag(int fromCell, int toCell) {
    BoardCursorCtrl* cursor = BoardCursorCtrl::instance;
    BlockMgr* b = BlockMgr::instance;
    if (!cursor || !b) {
        Fail("no keyboard cursor on the board");
        co_return;
    }
    // The first arrow on a board only shows the cursor.
    if (!cursor->shown) AWAIT(PressKey("up", 1));
    const int n = b->divCount;
    for (const int target : {fromCell, toCell}) {
        // Steer by what the screen shows: the cursor's cell against the target's, one arrow a frame.
        for (int guard = 0; guard < 4 * n; ++guard) {
            // The cursor is read afresh each time, so a press that had no effect is simply tried
            // again. Opposite corners are 2 * (n - 1) arrows apart, 4 on a 3 x 3 board, and the
            // guard of 4 * n allows 12.
            const int at = cursor->cursorY * n + cursor->cursorX;
            if (at == target) break;
            const engine::Vec2 here = CellScreen(b, at), there = CellScreen(b, target);
            const float dx = there.x - here.x, dy = there.y - here.y;
            // The longer screen distance goes first, and equal distances go vertically: 200 right
            // and 100 down gives "right". Comparing screen points, where y grows upward, leaves no
            // need to know which way the board's rows run.
            const char* key = std::abs(dx) > std::abs(dy) ? (dx > 0 ? "right" : "left") : (dy > 0 ? "up" : "down");
            AWAIT(PressKey(key, 1));
        }
        // Tells arriving from running out of tries, so enter is never pressed on the wrong cell.
        if (cursor->cursorY * n + cursor->cursorX != target) {
            Fail("the cursor does not reach cell " + std::to_string(target));
            co_return;
        }
        AWAIT(PressKey("enter", 1));
    }
    co_await engine::NextFrame();
}

// Checks once a frame, and before the first wait, so a condition that already holds costs no
// frame. It is also tested ahead of the deadline, so one that comes true on the last frame still
// counts. Pointers the condition captures must stay valid for the whole wait.
engine::Routine AutoPlayer::WaitUntil(std::function<bool()> condition, double seconds, std::string what) {
    const double end = engine::Time::time() + seconds;
    while (!condition()) {
        if (engine::Time::time() > end) {
            Fail("waited " + std::to_string(static_cast<int>(seconds)) + " s for " + what);
            co_return;
        }
        co_await engine::NextFrame();
    }
}

engine::Routine AutoPlayer::Seconds(double t) { co_await engine::Seconds(t); }

engine::Routine AutoPlayer::Shot(const std::string& path) {
    // Saving has to wait until the frame is drawn, or the picture could hold an unfinished one.
    co_await engine::EndOfFrame();
    std::string error;
    // A screenshot that cannot be saved fails the step, as a script may exist just for its
    // pictures.
    if (engine::Screenshot::SavePng(path, &error)) engine::Log::Info("Autoplay screenshot -> " + path);
    else Fail("screenshot " + path + ": " + error);
}

// --- Main scene ---------------------------------------------------------------------------------------------

engine::Routine AutoPlayer::WaitForMain(double seconds) {
    AWAIT(WaitUntil(InMain, seconds, "the main scene"));
    // The main scene fades in from black over a second; a touch before then would be lost on the panel.
    AWAIT(Seconds(1.2));
}

engine::Routine AutoPlayer::OpenTab(int page) {
    if (!InMain()) {
        Fail("not in the main scene");
        co_return;
    }
    MainMgr* m = MainMgr::instance;
    // Taps only when another page is open, so steps can ask for the page they need without knowing
    // where the last one ended.
    if (static_cast<int>(m->currentMenu) != page) {
        if (page >= static_cast<int>(m->_menuBtn.size())) {
            Fail("no such tab");
            co_return;
        }
        AWAIT(TapObject(m->_menuBtn[static_cast<size_t>(page)]->gameObject(), "tab"));
        AWAIT(WaitUntil([m, page] { return static_cast<int>(m->currentMenu) == page; }, 2, "the page to change"));
        // currentMenu has changed by now, but the page gets another 0.7 s before anything on it is
        // read or tapped.
        AWAIT(Seconds(0.7));
    }
    if (page == static_cast<int>(Menu::Complete) && m->completeListCtrl) {
        // What the cleared page shows: each picture with its piece count and grade frame.
        std::vector<PictureItemCtrl*> items;
        m->completeListCtrl->gameObject()->GetComponentsInChildren<PictureItemCtrl>(items);
        for (PictureItemCtrl* p : items) {
            if (!Active(p) || p->PictureNum() <= 0) continue;
            // Stays "none" when the grade bar is missing, hidden or has no sprite.
            std::string grade = "none";
            if (Active(p->gradeBar) && p->gradeBar->sprite) grade = p->gradeBar->sprite->name;
            engine::Log::Info("Autoplay sees cleared -> #" + std::to_string(p->PictureNum()) + " " +
                              (p->blockText ? p->blockText->text : std::string()) + " " + grade);
        }
    }
}

engine::Routine AutoPlayer::StartNew(int size, int picture) {
    AWAIT(OpenTab(static_cast<int>(Menu::Ing)));
    // A picture number of 0 or below means the script named none, and the lowest-numbered one on
    // the screen is taken.
    PictureItemCtrl* pick = picture > 0 ? ListedPicture(MainMgr::instance->pictureListRt, picture)
                                        : FirstPicture(MainMgr::instance->pictureListRt);
    if (!pick) {
        Fail(picture > 0 ? "picture #" + std::to_string(picture) + " is not on the screen" : "no picture in the list");
        co_return;
    }
    engine::Log::Info("Autoplay picks -> picture #" + std::to_string(pick->PictureNum()));
    AWAIT(TapObject(pick->gameObject(), "picture"));
    // The steps tell the game's screens apart by gameUISeq: 1 is the size selection, 3 the score
    // screen, 4 the rank game and 5 its result.
    AWAIT(WaitUntil([] { return InGame() && GameMgr::instance->gameUISeq == 1; }, 10, "the size selection"));
    AWAIT(ChooseSizeAndStart(size));
}

engine::Routine AutoPlayer::StartNext(int size) {
    if (!InGame() || GameMgr::instance->gameUISeq != 3) {
        Fail("not on the score screen of a cleared picture");
        co_return;
    }
    GameMgr* g = GameMgr::instance;
    // The next-picture panel slides in a second after the score board moved out.
    AWAIT(WaitUntil([g] { return Active(g->nextStageSelector) && FirstPicture(g->nextStageSelector); }, 5,
                    "the next-picture panel"));
    AWAIT(Seconds(1.2));
    // Looked up again after the pause: the picture that ended the wait was found while the panel
    // could still be moving, and another may be the lowest on the screen now.
    PictureItemCtrl* pick = FirstPicture(g->nextStageSelector);
    if (!pick) {
        Fail("no picture in the next-picture panel");
        co_return;
    }
    engine::Log::Info("Autoplay picks next -> picture #" + std::to_string(pick->PictureNum()));
    AWAIT(TapObject(pick->gameObject(), "next picture"));
    AWAIT(WaitUntil([g] { return g->gameUISeq == 1; }, 5, "the size selection"));
    AWAIT(ChooseSizeAndStart(size));
}

// Shared by StartNew and StartNext. Expects the size selection to be showing, and returns once the
// board takes touches.
engine::Routine AutoPlayer::ChooseSizeAndStart(int size) {
    GameMgr* g = GameMgr::instance;
    // A size opened by the last clear unlocks half a second after the selector shows.
    AWAIT(Seconds(0.7));
    const int open = DataMgr::instance ? DataMgr::instance->OpenPuzzleCountStep() : 0;
    // Button 0 is 3 x 3, so size - 3 is the index, held down to the highest open step. Asking for
    // 5 with step 1 open gives min(2, 1) = 1, which is 4 x 4 with 16 pieces. The clamp needs at
    // least one button.
    const int idx = std::clamp(std::min(size - 3, open), 0, static_cast<int>(g->_countBtn.size()) - 1);
    if (idx != size - 3)
        engine::Log::Info("Autoplay size -> " + std::to_string(size) + " x " + std::to_string(size) +
                          " is locked, " + std::to_string(idx + 3) + " x " + std::to_string(idx + 3) + " instead");
    engine::Button* btn = g->_countBtn[static_cast<size_t>(idx)];
    const int pieces = (idx + 3) * (idx + 3);
    // When the board already has this many pieces there would be no change to wait for, so the
    // size button is left alone.
    if (BlockMgr::instance->blockCount != pieces) {
        AWAIT(TapObject(btn->gameObject(), "size button"));
        AWAIT(WaitUntil([pieces] { return BlockMgr::instance->blockCount == pieces; }, 2, "the size to change"));
        AWAIT(Seconds(0.3));
    }
    AWAIT(TapObject(g->puzzleStartBtn->gameObject(), "start button"));
    // Touches being allowed is the sign that the opening is over; a drag made earlier would be
    // lost.
    AWAIT(WaitUntil([] { return TouchMgr::instance && TouchMgr::instance->IsTouchAllow(); }, 15, "the board to open"));
}

// --- The board --------------------------------------------------------------------------------------------------

engine::Routine AutoPlayer::OneDrag(bool& made) {
    // Set first, so leaving without a drag reports that nothing was moved. The caller's variable
    // must live until this routine ends, which it does because SolveBoard awaits it.
    made = false;
    BlockMgr* b = BlockMgr::instance;
    TouchMgr* t = TouchMgr::instance;
    // The board as it stands, a fresh rank board with no links and no fixed piece included.
    const board::BoardState state = b->State();
    const board::Grid& g = state.grid;
    // The number of drags made so far on this board goes in with the state. No answer means no
    // drag to make, which SolveBoard counts as a miss.
    const std::optional<autoplay::Drag> d = autoplay::ChooseDrag(state, boardDrags_);
    if (!d) co_return;
    const int before = b->MoveCount();
    if (byKeys_) AWAIT(KeyDrag(d->FromCell(g), d->ToCell(g)));
    else AWAIT(DragFinger(CellScreen(b, d->FromCell(g)), CellScreen(b, d->ToCell(g)), 6));
    ++drags;
    ++boardDrags_;
    // state is a copy from before the drag, so g still holds the old cells. Any one sign is
    // enough: the board is cleared, the move counter differs, or a piece sits in another cell.
    made = b->isClear || b->MoveCount() != before || b->CurrentGrid().cellOf != g.cellOf;
    (void)t;
}

// Drags until the board is cleared or maxDrags drags have taken effect. With rank set, a cleared
// board is followed by the next one, and the loop ends when the result screen shows.
engine::Routine AutoPlayer::SolveBoard(int maxDrags, bool rank) {
    if (!InGame()) {
        Fail("no board on the screen");
        co_return;
    }
    BlockMgr* b = BlockMgr::instance;
    TouchMgr* t = TouchMgr::instance;
    GameMgr* g = GameMgr::instance;
    boardDrags_ = 0;
    int made = 0, missed = 0;
    while (made < maxDrags) {
        if (rank) {
            AWAIT(WaitUntil([b, t, g] { return g->gameUISeq == 5 || (t->IsTouchAllow() && !b->isClear); }, 20,
                            "the next rank board"));
            // The rank game can end while this waits for a board, so the result is checked before
            // each drag.
            if (g->gameUISeq == 5) co_return;
        } else {
            if (b->isClear) break;
            AWAIT(WaitUntil([b, t] { return b->isClear || t->IsTouchAllow(); }, 20, "the board to take touches"));
            if (b->isClear) break;
        }
        const int piecesBefore = b->blockCount;
        bool moved = false;
        AWAIT(OneDrag(moved));
        if (moved) {
            // Only drags that changed the board count towards maxDrags, and each one clears the
            // run of misses.
            ++made;
            missed = 0;
        } else if (++missed > 3) {
            Fail("three drags in a row changed nothing");
            co_return;
        }
        if (b->isClear) {
            ++solved;
            engine::Log::Info("Autoplay solved -> " + std::to_string(b->divCount) + " x " + std::to_string(b->divCount) +
                              " in " + std::to_string(b->MoveCount()) + " moves (" + std::to_string(boardDrags_) +
                              " drags)");
            // The drag count belongs to one board, and the next rank board must start again from
            // 0.
            boardDrags_ = 0;
            if (!rank) break;
        }
        // Stops a solver that keeps moving pieces without finishing: a 4 x 4 board is given up
        // after more than 3 * 16 + 10 = 58 drags. Rank boards have no such limit here, as the wait
        // for the result screen ends them.
        if (!rank && boardDrags_ > 3 * piecesBefore + 10) {
            Fail("the board is not solved after " + std::to_string(boardDrags_) + " drags");
            co_return;
        }
    }
    // Only the solve step demands a cleared board; a moves step may stop halfway.
    if (!rank && maxDrags >= (1 << 20) && !b->isClear) {
        Fail("the board is not solved");
        co_return;
    }
    if (!rank && b->isClear) {
        // The score screen follows a second after the clear.
        AWAIT(WaitUntil([g] { return g->gameUISeq == 3; }, 5, "the score screen"));
    }
}

// Leaves the game scene by whichever button is showing: exitBtn2, then exitBtn with its question,
// then backBtn. All three ways end in the same wait for the main scene.
engine::Routine AutoPlayer::Leave() {
    if (!InGame()) {
        Fail("not in the game scene");
        co_return;
    }
    GameMgr* g = GameMgr::instance;
    ConfirmPopupCtrl* asked = g->ConfirmPopup();
    if (Active(g->exitBtn2)) {
        // A question may still be on its way in, so it gets half a second to show before the
        // check.
        AWAIT(Seconds(0.5));
        if (Active(asked)) {
            // A question after the clear (the store review on the 3rd, 10th and 30th first clear): "no".
            AWAIT(Seconds(kPopupSettle));
            engine::Log::Info("Autoplay answers no -> " + (asked->text ? asked->text->text : std::string()));
            // A popup with a single button has no cancel to press, so its confirm button is used
            // to close it.
            AWAIT(TapObject((asked->IsSingleButton() ? asked->confirmBtn : asked->cancelBtn)->gameObject(),
                            "no button"));
            AWAIT(WaitUntil([asked] { return !Active(asked); }, 3, "the question to close"));
        }
        AWAIT(TapObject(g->exitBtn2->gameObject(), "exit button"));
    } else if (Active(g->exitBtn)) {
        // Written before the tap, while the board is still there to read. The cells are logged
        // only for a board that is ready.
        if (BlockMgr::instance->isReady)
            engine::Log::Info("Autoplay leaves -> picture #" + std::to_string(BlockMgr::instance->stageNum) + " at " +
                              std::to_string(BlockMgr::instance->MoveCount()) + " moves, cells " +
                              BoardText(BlockMgr::instance));
        AWAIT(TapObject(g->exitBtn->gameObject(), "exit button"));
        ConfirmPopupCtrl* q = g->ConfirmPopup();
        AWAIT(WaitUntil([q] { return Active(q); }, 3, "the question to leave"));
        AWAIT(Seconds(kPopupSettle));
        AWAIT(TapObject(q->confirmBtn->gameObject(), "yes button"));
    } else if (Active(g->backBtn)) {
        AWAIT(TapObject(g->backBtn->gameObject(), "back button"));
    } else {
        Fail("no way out on the screen");
        co_return;
    }
    AWAIT(WaitForMain(10));
}

engine::Routine AutoPlayer::Resume() {
    AWAIT(OpenTab(static_cast<int>(Menu::Ing)));
    IngItemCtrl* row = nullptr;
    // Takes the first active row and ignores the rest. Whether it is also on the screen is left to
    // TapObject.
    for (IngItemCtrl* r : MainMgr::instance->_ingItem)
        if (!row && Active(r)) row = r;
    if (!row) {
        Fail("no unfinished puzzle on the screen");
        co_return;
    }
    AWAIT(TapObject(row->gameObject(), "unfinished puzzle"));
    // The wait asks for TouchMgr::instance as well, because the managers belong to the game scene
    // that is still loading after the tap.
    AWAIT(WaitUntil([] { return InGame() && TouchMgr::instance && TouchMgr::instance->IsTouchAllow(); }, 15,
                    "the resumed board"));
    // Worded like the line Leave writes, so picture, moves and cells can be compared directly.
    engine::Log::Info("Autoplay resumed -> picture #" + std::to_string(BlockMgr::instance->stageNum) + " at " +
                      std::to_string(BlockMgr::instance->MoveCount()) + " moves, cells " + BoardText(BlockMgr::instance));
}

engine::Routine AutoPlayer::PlayRank() {
    AWAIT(OpenTab(static_cast<int>(Menu::Versus)));
    AWAIT(TapObject(MainMgr::instance->startRankGameBtn->gameObject(), "rank game button"));
    AWAIT(WaitUntil([] { return InGame() && GameMgr::instance->gameUISeq == 4; }, 10, "the rank game"));
    // No drag limit in practice: the loop runs until the result screen shows or a drag fails.
    AWAIT(SolveBoard(1 << 20, true));
    GameMgr* g = GameMgr::instance;
    // Normally true already, since SolveBoard returns on this same screen.
    AWAIT(WaitUntil([g] { return g->gameUISeq == 5; }, 200, "the rank result"));
    AWAIT(Seconds(1.5));
    // The points are for this rank game, but solved counts the boards of the whole script.
    engine::Log::Info("Autoplay rank result -> " + std::to_string(BlockMgr::instance->RankScore()) + " points, " +
                      std::to_string(solved) + " boards solved so far");
}

// --- Settings, help, exit ----------------------------------------------------------------------------------------------

engine::Routine AutoPlayer::ChangeLanguage(const std::string& name) {
    std::optional<SystemLanguage> want;
    // The script may give a language code or a name. The code is tried first, and only when
    // neither is known does the step fail, before anything is tapped.
    if (const LanguageInfo* info = FindLanguageByCode(name)) want = info->language;
    else want = SystemLanguageFromName(name);
    if (!want) {
        Fail("no language named " + name);
        co_return;
    }
    AWAIT(OpenTab(static_cast<int>(Menu::Settings)));
    SettingCtrl* s = MainMgr::instance->settingCtrl;
    AWAIT(TapObject(s->languageBtn->gameObject(), "language button"));
    LanguagePopupCtrl* popup = s->languagePopupCtrl;
    AWAIT(WaitUntil([popup] { return Active(popup); }, 3, "the language popup"));
    AWAIT(Seconds(kPopupSettle));
    ChoiceBtnCtrl* choice = nullptr;
    // Entry i of _language belongs to button i of _choiceBtn. The loop stops at the shorter list,
    // so a language without a button counts as not offered.
    for (size_t i = 0; i < popup->_language.size() && i < popup->_choiceBtn.size(); ++i)
        if (popup->_language[i] == *want) choice = popup->_choiceBtn[i];
    if (!choice) {
        Fail("the popup does not offer " + name);
        co_return;
    }
    // Scroll the list until the entry shows inside the popup's frame.
    const engine::Rect frame = engine::UiLayout::ScreenRect(popup->frameRt ? popup->frameRt : popup->gameObject());
    // One drag covers at most 30 % of the frame's height, so the finger starts and ends inside the
    // frame.
    const float step = frame.height * 0.3f;
    for (int guard = 0; guard < 40; ++guard) {
        const engine::Vec2 p = ScreenPointOf(choice->gameObject());
        // The entry has to lie in the middle half of the frame, since one near the edge may be
        // partly cut off.
        const float lo = frame.y + frame.height * 0.25f, hi = frame.y + frame.height * 0.75f;
        if (p.y >= lo && p.y <= hi) break;
        const engine::Vec2 c = frame.center();
        // Below the window the list is pushed up, above it pulled down, by as much as it takes, and the finger
        // rests before it lifts so that the list does not fly on.
        const float dy = std::clamp(frame.center().y - p.y, -step, step);
        // In a frame from y = 100 to 500, an entry at 150 is 150 below the centre, cut to a step
        // of 120, so the finger goes from 240 up to 360. A list that follows it brings the entry
        // to 270, inside the window of 200 to 400.
        AWAIT(DragFinger({c.x, c.y - dy / 2}, {c.x, c.y + dy / 2}, 12, 10));
        AWAIT(Seconds(0.5));
    }
    AWAIT(TapObject(choice->gameObject(), "language entry"));
    AWAIT(Seconds(0.2));
    AWAIT(TapObject(popup->confirmBtn->gameObject(), "confirm button"));
    // The data is checked and not just the tap, so a choice that was not taken over fails here.
    AWAIT(WaitUntil([want] { return DataMgr::instance && DataMgr::instance->Language() == *want; }, 2,
                    "the language to change"));
    AWAIT(Seconds(kPopupSettle + 0.2));
    // Button 3 is the settings tab, as in RunStep. Its label in the log shows whether the visible
    // texts changed along with the setting.
    engine::Log::Info("Autoplay language -> " + std::string(SystemLanguageName(*want)) + ", settings tab reads '" +
                      MainMgr::instance->_menuBtn[3]->text->text + "'");
}

// Saving and loading share the path up to the "yes", then differ in what proves success: a saved
// date on the settings page, or a reload of the scene.
engine::Routine AutoPlayer::Cloud(bool save) {
    AWAIT(OpenTab(static_cast<int>(Menu::Settings)));
    SettingCtrl* s = MainMgr::instance->settingCtrl;
    ConfirmPopupCtrl* q = MainMgr::instance->confirmPopupCtrl;
    AWAIT(TapObject((save ? s->saveBtn : s->loadBtn)->gameObject(), save ? "cloud save button" : "cloud load button"));
    AWAIT(WaitUntil([q] { return Active(q); }, 5, "the cloud question"));
    AWAIT(Seconds(kPopupSettle));
    // A popup with one button is a message and not a question, so the cloud has refused and its
    // text becomes the reason.
    if (q->IsSingleButton()) {
        Fail("the cloud answers: " + (q->text ? q->text->text : std::string()));
        co_return;
    }
    AWAIT(TapObject(q->confirmBtn->gameObject(), "yes button"));
    if (save) {
        AWAIT(WaitUntil([s] { return s->savedDataText && !s->savedDataText->text.empty(); }, 10, "the saved date"));
        AWAIT(Seconds(kPopupSettle));
        engine::Log::Info("Autoplay cloud save -> " + s->savedDataText->text);
    } else {
        // The restore reloads the title, which hands over to the main scene again.
        AWAIT(WaitUntil([] { return !InMain(); }, 10, "the restore to reload"));
        // Allows the same 120 s as the title step. s and q were taken from the scene before the
        // reload and are not used after this point.
        AWAIT(WaitForMain(120));
        engine::Log::Info("Autoplay cloud load -> done");
    }
}

engine::Routine AutoPlayer::Help() {
    if (!InMain()) {
        Fail("not in the main scene");
        co_return;
    }
    MainMgr* m = MainMgr::instance;
    AWAIT(TapObject(m->helpBtn->gameObject(), "help button"));
    HelpCtrl* help = m->helpCtrl;
    AWAIT(WaitUntil([help] { return Active(help); }, 3, "the help"));
    AWAIT(Seconds(kPopupSettle));
    // Turns forward twice, with a pause after each tap for the page to settle, so each next button
    // is pressed in view before the help is closed.
    for (int i = 0; i < 2; ++i) {
        AWAIT(TapObject(help->nextBtn->gameObject(), "next page button"));
        AWAIT(Seconds(kPopupSettle));
    }
    AWAIT(TapObject(help->closeBtn->gameObject(), "close button"));
    AWAIT(WaitUntil([help] { return !Active(help); }, 3, "the help to close"));
}

// Quits as a player would: the back key brings up the question, and its confirm button ends the
// game.
engine::Routine AutoPlayer::Exit() {
    if (!InMain()) {
        Fail("not in the main scene");
        co_return;
    }
    AWAIT(BackKey());
    // Without a PopupMgr q is null. Active takes that as not showing, so the step ends in a
    // timeout with a message instead of a crash.
    ConfirmPopupCtrl* q = PopupMgr::instance ? PopupMgr::instance->mainConfirmPopup : nullptr;
    AWAIT(WaitUntil([q] { return Active(q); }, 3, "the exit question"));
    AWAIT(Seconds(kPopupSettle));
    engine::Log::Info("Autoplay exit question -> " + (q->text ? q->text->text : std::string()));
    AWAIT(TapObject(q->confirmBtn->gameObject(), "exit button"));
    // Play looks at the same quit flag after this step and ends the script there.
    AWAIT(WaitUntil([] { return engine::World::Get().QuitRequested(); }, 3, "the game to quit"));
}
