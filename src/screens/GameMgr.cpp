// Controller of the game scene: its phases and buttons, the object pool and score board, the panels and
// popups over the board, and the host the board reaches the scene through.
#include "screens/GameMgr.h"

#include "data/Common.h"
#include "engine/core/Log.h"
#include "engine/input/Camera.h"
#include "engine/ui/Text.h"
#include "puzzle/BlockMgr.h"
#include "screens/GameBoardHost.h"
#include "ui/ConfirmPopupCtrl.h"

// Connects the board with the game scene: it registers the board's host, hands out pooled objects,
// keeps the score board in step with the move count and opens the confirmation popup. Awake sets
// up the instance, the host and the log listener, and OnDestroy takes them down. An object from
// GetObj goes back to the pool by being deactivated, not destroyed.
GameMgr* GameMgr::instance = nullptr;

void GameMgr::Awake() {
    instance = this;
    boardHost_ = std::make_unique<GameBoardHost>(*this);
    BoardHost::Register(this, boardHost_.get());
    // The screen shape and the canvases (GameMgrUi.cpp), then the test-build log overlay.
    AdaptScreen();
    logListener_ = engine::Log::AddListener(
        [this](const std::string& text, const std::string& stackTrace, engine::LogType type) {
            OnLog(text, stackTrace, static_cast<int>(type));
        });
}

void GameMgr::OnDestroy() {
    // Register received a raw pointer to the host that boardHost_ owns, so the entry must go
    // before this object frees it.
    BoardHost::Unregister(this);
    if (logListener_) engine::Log::RemoveListener(logListener_);
    logListener_ = 0;
    // Another GameMgr may have taken the instance over by now; only its own entry is cleared.
    if (instance == this) instance = nullptr;
}

std::map<std::string, ObjectTemplate>& GameMgr::Templates() {
    // Created on first use, so templates can be registered even during static initialization.
    static std::map<std::string, ObjectTemplate> t;
    return t;
}

void GameMgr::RegisterTemplate(const ObjectTemplate& t) { Templates()[t.name] = t; }

engine::Object* GameMgr::GetObj(const std::string& name, const ObjectTemplate* templ, engine::Vec3 position,
                                engine::Object* parent, bool isLocalPosition) {
    auto place = [&](engine::Object* o) {
        // The parent comes first, because a local position is relative to it.
        o->SetParent(parent);
        if (isLocalPosition) o->transform.localPosition = position;
        else o->transform.SetPosition(position);
    };
    for (engine::Object* o : _objPool) {
        // ActiveSelf looks at the object's own switch, so one that is on under a hidden parent
        // still counts as in use.
        if (o->IsDestroyed() || o->ActiveSelf() || o->name != name) continue;
        o->SetActive(true);
        place(o);
        return o;
    }
    if (!templ) {
        auto it = Templates().find(name);
        if (it == Templates().end()) {
            engine::Log::Error("GetObj Error -> no template named " + name);
            return nullptr;
        }
        templ = &it->second;
    }
    engine::Object* o = templ->build(parent);
    if (!o) return nullptr;
    // The name is set here because the pool search above finds parked objects by it.
    o->name = templ->name.empty() ? name : templ->name;
    o->SetActive(true);
    place(o);
    _objPool.push_back(o);
    return o;
}

void GameMgr::RefreshScoreBoard() {
    const BlockMgr* board = BlockMgr::instance;
    if (!board) return;
    const int m = board->MoveCount();
    const Grade g = Common::GetGrade(m, board->blockCount);
    if (scoreText)
        scoreText->text = std::to_string(m) + " / " + std::to_string(Common::GetGradeLimitMoveCount(g, board->blockCount));
    // The move text is refreshed on each call, but the grade is redrawn only when it changes.
    if (g == currentGrade) return;
    currentGrade = g;
    ShowGrade(g);
}

engine::Routine GameMgr::ShowConfirmPopup(std::string contentStr, std::string yesStr, std::string noStr,
                                          std::function<void()> cb) {
    if (!ConfirmPopup()) {
        engine::Log::Error("ShowConfirmPopup Error -> no confirmation popup in the scene");
        return {};
    }
    // The one waiting form, shared with the main scene and the settings screen.
    return ShowConfirmPopupWhenFree(ConfirmPopup(), std::move(contentStr), std::move(yesStr), std::move(noStr),
                                    std::move(cb));
}
