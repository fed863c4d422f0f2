// A game-scene board in the test harness, driven by synthetic fingers: data manager, game controller,
// popup stack, the board rig, quick test pictures and a recorder of sound effects.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "data/DataMgr.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "puzzle/BlockCtrl.h"
#include "puzzle/BlockMgr.h"
#include "puzzle/BoardPicture.h"
#include "puzzle/BoardScene.h"
#include "puzzle/BoardSound.h"
#include "puzzle/SlotCtrl.h"
#include "puzzle/TouchMgr.h"
#include "screens/GameMgr.h"
#include "ui/PopupMgr.h"

namespace boardtest {

// This harness builds a playable board and records every sound played on it, so a test can act
// with fingers or keys and then compare cells, colours and sounds. A test calls BuildBoard first,
// which fills the pointers the other helpers use, then fills the board with Deal or Resume, moves
// pieces and checks the outcome with CellOf, Count and BoardConsistent. Resume runs no frames, so
// RunUntilReady has to follow it before input is tried.
struct Sfx {
    std::string name;
    float volume;
    int64_t frame;
};

// The raw pointers are null until BuildBoard and belong to the current harness's scene, so a
// pointer kept from before a second BuildBoard must not be used.
class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Paths::SetPersistentDataPath(dir.path() + "/data");
        engine::Paths::SetTemporaryCachePath(dir.path() + "/cache");
        engine::Paths::EnsureDir(dir.path() + "/data");
        // Reload comes after the data path is set, so preferences are read for this test's own
        // directory rather than kept from the test before.
        engine::Prefs::Reload();
        // The size is read through this at each call, so a test that wants another picture sets
        // pictureW and pictureH before the board asks for it.
        boardpicture::SetSource([this](int num) { return boardpicture::Checker(pictureW, pictureH, num); });
        BoardSound::SetPlayer(this, [this](const std::string& n, bool, float v) {
            sounds.push_back({n, v, engine::Time::frameCount()});
        });
    }
    void TearDown() override {
        // The harness goes first, while the picture source and sound player it may still call are
        // in place. Both callbacks capture this fixture, so they are then removed before it is
        // destroyed.
        h.reset();
        BoardSound::ResetPlayer(this);
        boardpicture::SetSource(nullptr);
    }

    // Builds the game scene's board on a screen of the given size (the controller reads it when created).
    void BuildBoard(engine::Vec2 screenSize = {1080, 1920}, bool software = false) {
        engine::HarnessOptions o;
        o.screen = screenSize;
        o.softwareRenderer = software;
        // Without this reset, make_unique would build the new harness while the old one was still
        // alive, since the assignment frees the old one last.
        h.reset();
        h = std::make_unique<engine::Harness>(o);
        h->Build([this](engine::Scene&) {
            engine::BuildScope scope;
            dataObj = engine::Object::Create("DataMgr");
            data = dataObj->AddComponent<DataMgr>();
            // Resume files its record under this same stage number.
            data->currentStageNum = 7;
            popups = engine::Object::Create("PopupMgr")->AddComponent<PopupMgr>();
            game = engine::Object::Create("GameMgr")->AddComponent<GameMgr>();
            engine::Object* canvas = engine::Object::CreateUI("Canvas");
            canvas->AddComponent<engine::Canvas>();
            engine::Object* label = engine::Object::CreateUI("scoreText", canvas);
            label->rect->anchorMin = label->rect->anchorMax = {0.5f, 1.0f};
            label->rect->anchoredPosition = {0, -120};
            label->rect->sizeDelta = {600, 120};
            game->scoreText = label->AddComponent<engine::Text>();
            rig = BoardScene::Build(nullptr, canvas);
        });
        board = rig.blockMgr;
        touch = rig.touchMgr;
    }
    void Frames(int n) { h->Frames(n); }

    // Lays out and deals n pieces, then runs frames until the reveal lets touches in.
    void Deal(int n, int maxFrames = 600) {
        board->Init(n);
        board->SetBlocks();
        RunUntilReady(maxFrames);
    }
    void RunUntilReady(int maxFrames = 600) {
        // The check comes before each frame, so the wait stops on the very frame touches are let
        // in and runs none if they already are.
        for (int i = 0; i < maxFrames && !touch->IsTouchAllow(); ++i) Frames(1);
        // A failed ASSERT leaves only this helper: the calling test carries on, with the failure
        // recorded.
        ASSERT_TRUE(touch->IsTouchAllow()) << "the reveal did not end";
    }

    // A resumed puzzle: cellOf[i] is the cell of piece i (home index order).
    void Resume(int divCount, const std::vector<int>& cellOf, int moves = 0) {
        // cellOf needs divCount * divCount entries with each cell named once, or BoardConsistent
        // will find a slot with no piece or with two.
        auto rec = std::make_shared<IngStageInfo>();
        rec->imageNum = data->currentStageNum;
        rec->moveCount = moves;
        IngBlockList list;
        // Index and cell both split row by row: with divCount 3, piece 2 and cellOf[2] = 5 give
        // home (2, 0) and slot (2, 1).
        for (int i = 0; i < divCount * divCount; ++i)
            list.Add(std::make_shared<IngBlockInfo>(i % divCount, i / divCount, cellOf[static_cast<size_t>(i)] % divCount,
                                                    cellOf[static_cast<size_t>(i)] / divCount));
        rec->_block = list;
        data->ingData._list.Add(rec);
        // ingGame has to be set before Init and stays set through SetBlocks. It is cleared
        // afterwards so that a later Init in the same test does not find it.
        data->ingGame = std::make_shared<IngStageInfo>(*rec);
        board->Init(divCount * divCount);
        board->SetBlocks();
        data->ingGame.reset();
    }

    // Screen pixel of the centre of cell (x, y).
    engine::Vec2 CellScreen(int x, int y) const {
        const engine::Vec3 local = board::CellCentre(board->width, board->height, x, y);
        // Going through slotParent takes in the board's own position and scale, so the point holds
        // for any screen size given to BuildBoard.
        const engine::Vec3 world = board->slotParent->transform.TransformPoint(local);
        return rig.camera->WorldToScreenPoint(world);
    }
    engine::Vec2 CellScreen(int cell) const { return CellScreen(cell % board->divCount, cell / board->divCount); }

    // Presses a finger on a point, moves it in steps to another and lifts it there.
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 4, int finger = 0) {
        h->Drag(from, to, steps, finger);
    }
    void DragCell(int fromX, int fromY, int toX, int toY) { Drag(CellScreen(fromX, fromY), CellScreen(toX, toY)); }

    // home indexes the solved order and does not change as the piece moves; CellOf gives where it
    // is now, so slot (2, 1) on a board three wide is 1 * 3 + 2 = 5.
    BlockCtrl* Piece(int home) const { return board->_block[static_cast<size_t>(home)]; }
    int CellOf(int home) const { return Piece(home)->slot_y * board->divCount + Piece(home)->slot_x; }
    // Counts from the start of the test or from the last sounds.clear().
    int Count(const std::string& sfx) const {
        return static_cast<int>(std::count_if(sounds.begin(), sounds.end(), [&](const Sfx& s) { return s.name == sfx; }));
    }
    // Every slot holds one piece and every reference agrees, with the record too.
    ::testing::AssertionResult BoardConsistent() const {
        // Call this once the pieces have settled: the position test is exact, so a piece still
        // held or sliding fails it.
        const int n = board->divCount;
        std::vector<int> seen(static_cast<size_t>(n * n), 0);
        for (BlockCtrl* p : board->_block) {
            if (!p->slot) return ::testing::AssertionFailure() << "piece without slot";
            if (p->slot->block != p) return ::testing::AssertionFailure() << "slot does not point back";
            if (p->slot->x != p->slot_x || p->slot->y != p->slot_y) return ::testing::AssertionFailure() << "cell";
            if (!p->ingBlock || p->ingBlock->slot_x != p->slot_x || p->ingBlock->slot_y != p->slot_y)
                return ::testing::AssertionFailure() << "record entry";
            if (p->transform().localPosition != p->slot->pos) return ::testing::AssertionFailure() << "not at rest";
            ++seen[static_cast<size_t>(p->slot_y * n + p->slot_x)];
        }
        // With as many pieces as slots, a doubled slot means an empty one elsewhere; the tally
        // reports whichever comes first.
        for (int s : seen)
            if (s != 1) return ::testing::AssertionFailure() << "a slot holds " << s << " pieces";
        // A board without a stage record skips this part. Otherwise entry i must be the very
        // object piece i holds, not just one with equal values, so the list must stay in home
        // order.
        if (board->ingStageInfo) {
            const auto& rec = *board->ingStageInfo->_block;
            for (size_t i = 0; i < board->_block.size(); ++i)
                if (rec[i] != board->_block[i]->ingBlock) return ::testing::AssertionFailure() << "record list";
        }
        return ::testing::AssertionSuccess();
    }

    // Declared before the harness and so destroyed after it, which keeps the directory there for
    // as long as the engine may use it.
    testsupport::TempDir dir;
    std::unique_ptr<engine::Harness> h;
    int pictureW = 1024, pictureH = 1024;
    engine::Object* dataObj = nullptr;
    DataMgr* data = nullptr;
    PopupMgr* popups = nullptr;
    GameMgr* game = nullptr;
    BoardScene rig;
    BlockMgr* board = nullptr;
    TouchMgr* touch = nullptr;
    std::vector<Sfx> sounds;
};

}  // namespace boardtest
