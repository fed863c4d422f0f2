// The whole game scene in the test harness: a data manager made by the test, the scene's builder, quick
// pictures and thumbnails, the shipped localisation table and a share sheet that records requests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineFixture.h"
#include "data/CsvReader.h"
#include "data/DataMgr.h"
#include "data/LocalTable.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Texture.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "puzzle/BlockCtrl.h"
#include "puzzle/BlockMgr.h"
#include "puzzle/BoardPicture.h"
#include "puzzle/SlotCtrl.h"
#include "puzzle/TouchMgr.h"
#include "screens/GameMgr.h"
#include "screens/GameSceneBuilder.h"
#include "screens/PictureThumbs.h"
#include "services/ShareSheet.h"
#include "ui/PopupMgr.h"

namespace gametest {

// The shipped table, read once per test program.
inline void LoadShippedTexts() {
    static const std::vector<CsvRow> rows = CsvReader::Read(std::string(BRINDLE_SOURCE_ASSETS) +
                                                                "/brindle_LocalData_201213.csv", "utf-8");
    LocalTable::Shared().Clear();
    LocalTextList list;
    ASSERT_TRUE(LocalTable::RowsFromCsv(rows, list));
    LocalTable::Shared()._localTxt = list;
}

class GameSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Paths::SetPersistentDataPath(dir.path() + "/data");
        engine::Paths::SetTemporaryCachePath(dir.path() + "/cache");
        engine::Paths::EnsureDir(dir.path() + "/data");
        engine::Prefs::Reload();
        engine::Prefs::DeleteAll();
        boardpicture::SetSource([this](int num) { return boardpicture::Checker(pictureSize, pictureSize, num); });
        picturethumbs::SetSource([](int num) { return boardpicture::Checker(64, 64, num); });
        share = std::make_shared<RecordingShareSheet>();
        ShareSheet::SetCurrent(share);
        LoadShippedTexts();
    }
    void TearDown() override {
        h.reset();
        boardpicture::SetSource(nullptr);
        picturethumbs::SetSource(nullptr);
        ShareSheet::SetCurrent(nullptr);
        LocalTable::Shared().Clear();
    }

    // Builds the scene; prepare runs on the fresh data manager before the scene starts.
    void Build(engine::Vec2 screen = {1080, 1920}, std::function<void(DataMgr&)> prepare = nullptr, bool software = false) {
        engine::HarnessOptions o;
        o.screen = screen;
        o.softwareRenderer = software;
        h.reset();
        h = std::make_unique<engine::Harness>(o);
        h->Build(
            [&](engine::Scene& scene) {
                {
                    engine::BuildScope scope;
                    engine::Object* obj = engine::Object::Create("DataMgr");
                    data = obj->AddComponent<DataMgr>();
                    obj->AddComponent<PopupMgr>();
                    if (extraManagers) extraManagers(*obj);
                }
                data->InitUserData();
                data->SetStageData();
                data->isLoadComplete = true;
                data->isLoadGame = false;
                if (prepare) prepare(*data);
                game = gamescene::Build(scene);
            },
            gamescene::kName);
        board = BlockMgr::instance;
        touch = TouchMgr::instance;
    }

    engine::Button* Btn(const std::string& name) const { return h->FindComponent<engine::Button>(name); }
    std::string TextOf(engine::Text* t) const { return t ? t->text : std::string("<no label>"); }

    void RunUntilPlayable(int maxFrames = 900) {
        ASSERT_TRUE(h->RunUntil([this] { return touch && touch->IsTouchAllow(); }, maxFrames)) << "the board never opened";
    }

    // Screen pixel of the centre of cell (x, y) of the board.
    engine::Vec2 CellScreen(int cell) const {
        const int n = board->divCount;
        const engine::Vec3 local = board::CellCentre(board->width, board->height, cell % n, cell / n);
        const engine::Vec3 world = board->slotParent->transform.TransformPoint(local);
        return board->mainCam->WorldToScreenPoint(world);
    }
    int CellOf(const BlockCtrl* p) const { return p->slot_y * board->divCount + p->slot_x; }

    // Plays the board to its clear with finger drags: each turn drags one loose piece onto its home cell
    // (its group comes along); a refused drop moves nothing and the next piece is tried. Returns the drags made.
    int Solve(int maxDrags = 400) {
        int drags = 0;
        size_t start = 0;
        while (!board->isClear && drags < maxDrags) {
            const size_t n = board->_block.size();
            BlockCtrl* pick = nullptr;
            for (size_t k = 0; k < n && !pick; ++k) {
                BlockCtrl* p = board->_block[(start + k) % n];
                const int home = static_cast<int>((start + k) % n);
                if (!p->isFixed && CellOf(p) != home) pick = p;
            }
            if (!pick) break;
            const int home = static_cast<int>(std::find(board->_block.begin(), board->_block.end(), pick) -
                                              board->_block.begin());
            h->Drag(CellScreen(CellOf(pick)), CellScreen(home), 4);
            ++drags;
            start = (start + 1) % n;
            h->RunUntil([this] { return board->isClear || touch->IsTouchAllow(); }, 300);
        }
        return drags;
    }

    testsupport::TempDir dir;
    std::unique_ptr<engine::Harness> h;
    int pictureSize = 300;
    std::function<void(engine::Object&)> extraManagers;
    DataMgr* data = nullptr;
    GameMgr* game = nullptr;
    BlockMgr* board = nullptr;
    TouchMgr* touch = nullptr;
    std::shared_ptr<RecordingShareSheet> share;
};

}  // namespace gametest
