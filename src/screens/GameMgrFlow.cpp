// The game scene's flow: start with or without a data manager, (re)start of the content, rank games, the way
// out, the rank boast and the test-build log overlay with its frame-rate read-out.
#include <cmath>

#include "data/Common.h"
#include "data/DataMgr.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "puzzle/BlockMgr.h"
#include "screens/GameMgr.h"

#include "screens/SceneStart.h"
#include "screens/TestLogOverlay.h"
#include "screens/GameSceneBuilder.h"
#include "services/FirebaseMgr.h"
#include "services/PlatformMgr.h"
#include "services/RankListCtrl.h"
#include "ui/ConfirmPopupCtrl.h"
#include "ui/LocalLabels.h"
#include "ui/PopupMgr.h"

void GameMgr::Start() {
    if (touchBlockPanel) touchBlockPanel->SetActive(true);
    JoinDataMgr(this, SCENE::Game, dataMgrTemplate, [this] { Init(); }, "GameScene");
}

void GameMgr::Init() {
    DataMgr* d = DataMgr::instance;
    if (!d) {
        engine::Log::Error("GameScene Error -> Init without a data manager");
        return;
    }
    d->loadDataCompleteDelegate.Remove(this);
    // The phase's buttons go first, so the one the next phase shows registers again with the emptied popup stack.
    SetGameUI(0);
    if (PopupMgr::instance) PopupMgr::instance->Init();
    d->currentScene = SCENE::Game;
    if (d->isTestMode) {
        // One read-out at a time, however often the content restarts.
        if (fpsRoutine_) StopRoutine(fpsRoutine_);
        fpsRoutine_ = StartRoutine(ShowFps());
    }
    InitButtons();
    // Labels made before the data manager existed (a direct start of this scene) are drawn from here on.
    LocalLabels::ResetLocalizedText();
    SetPiecesText();
    if (const int start = gamescene::TakeStartStage(); start >= 1 && start <= DataMgr::kStageCount) {
        d->currentGameMode = GameMode::Stage;
        d->currentStageNum = start;
        d->ingGame = nullptr;
    }

    if (d->currentGameMode == GameMode::Stage) {
        if (d->ingGame) {
            SetGameUI(2);
            const int n = d->ingGame->_block ? static_cast<int>(d->ingGame->_block->Count()) : 0;
            if (BlockMgr::instance) {
                BlockMgr::instance->Init(n);
                BlockMgr::instance->SetBlocks();
            }
        } else {
            SetGameUI(1);
            if (touchBlockPanel) touchBlockPanel->SetActive(false);
        }
    } else if (d->currentGameMode == GameMode::Rank) {
        StartRankGame();
    }
}

void GameMgr::StartRankGame() {
    SetGameUI(4);
    BlockMgr* b = BlockMgr::instance;
    if (!b) return;
    b->Init(25);
    b->SetBlocks();
    b->StartRoutine(b->RankGameTimer());
}

void GameMgr::GoMainScene() {
    if (DataMgr::instance) DataMgr::instance->SaveIngDataNow();
    engine::Scenes::Load("MainScene");
}

// The rank page's boast: the same texts, the same checks.
void GameMgr::Boast() { RankListCtrl::Boast(); }

void GameMgr::OnLog(const std::string& text, const std::string& stackTrace, int type) {
    const auto t = static_cast<engine::LogType>(type);
    if (t == engine::LogType::Log || t == engine::LogType::Warning) return;
    ShowDebugLog("logString : " + text + "\nstackTrace : " + stackTrace + "\ntype : " + engine::Log::TypeName(t));
}

void GameMgr::ShowDebugLog(const std::string& t) { AppendTestLog(_log, isError, debugText, t); }

engine::Routine GameMgr::ShowFps() {
    if (!DataMgr::instance || !DataMgr::instance->isTestMode) co_return;
    co_await FpsReadout(&isError, debugText, frequency);
}
