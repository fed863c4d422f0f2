// One frame of the game scene while a finger drags a piece group across a resumed 10x10 board: the game's own
// work with the null backend, and the whole frame drawn by the software renderer in the 540x960 window.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "data/CsvReader.h"
#include "data/DataMgr.h"
#include "data/LocalTable.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Harness.h"
#include "puzzle/BlockCtrl.h"
#include "puzzle/BlockMgr.h"
#include "puzzle/BoardPicture.h"
#include "puzzle/BoardLayout.h"
#include "puzzle/TouchMgr.h"
#include "screens/GameSceneBuilder.h"
#include "ui/PopupMgr.h"

namespace {

// A resumed 100-piece stage with most pieces one cell along their row, with the real picture, played until
// the board takes touches; then one finger holds a piece and swings it between two cells.
struct DragRig {
    std::string dir;
    std::unique_ptr<engine::Harness> h;
    BlockMgr* board = nullptr;
    engine::Vec2 a, b;

    explicit DragRig(engine::Vec2 screen, bool software) {
        engine::Log::SetQuiet(true);
        std::random_device rd;
        dir = (std::filesystem::temp_directory_path() / ("brindle-bench-" + std::to_string(rd()))).string();
        engine::Paths::SetPersistentDataPath(dir + "/data");
        engine::Paths::SetTemporaryCachePath(dir + "/cache");
        engine::Paths::EnsureDir(dir + "/data");
        engine::Prefs::Reload();
        engine::Prefs::DeleteAll();
        static const std::vector<CsvRow> rows =
            CsvReader::Read(std::string(BRINDLE_SOURCE_ASSETS) + "/brindle_LocalData_201213.csv", "utf-8");
        LocalTable::Shared().Clear();
        LocalTextList list;
        LocalTable::RowsFromCsv(rows, list);
        LocalTable::Shared()._localTxt = list;

        engine::HarnessOptions o;
        o.screen = screen;
        o.softwareRenderer = software;
        h = std::make_unique<engine::Harness>(o);
        h->Build(
            [&](engine::Scene& scene) {
                DataMgr* data = nullptr;
                {
                    engine::BuildScope scope;
                    engine::Object* obj = engine::Object::Create("DataMgr");
                    data = obj->AddComponent<DataMgr>();
                    obj->AddComponent<PopupMgr>();
                }
                data->InitUserData();
                data->SetStageData();
                data->isLoadComplete = true;
                data->isLoadGame = false;
                data->currentStageNum = 12;
                auto rec = std::make_shared<IngStageInfo>();
                rec->imageNum = 12;
                IngBlockList blocks;
                for (int i = 0; i < 100; ++i) {
                    const int x = i % 10, y = i / 10;
                    const int cell = y * 10 + (y % 2 ? (x + 1) % 10 : (x + 3) % 10);
                    blocks.Add(std::make_shared<IngBlockInfo>(x, y, cell % 10, cell / 10));
                }
                rec->_block = blocks;
                data->ingData._list.Add(rec);
                data->ingGame = std::make_shared<IngStageInfo>(*rec);
                gamescene::Build(scene);
            },
            gamescene::kName);
        board = BlockMgr::instance;
        h->RunUntil([] { return TouchMgr::instance && TouchMgr::instance->IsTouchAllow(); }, 900);
        h->Frames(60);
        a = Cell(44);
        b = Cell(66);
        h->Press(a);
        h->MoveTo(Mid(0.2f));
    }
    ~DragRig() {
        h->Release(b);
        h.reset();
        LocalTable::Shared().Clear();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    engine::Vec2 Cell(int cell) const {
        const int n = board->divCount;
        const engine::Vec3 local = board::CellCentre(board->width, board->height, cell % n, cell / n);
        return board->mainCam->WorldToScreenPoint(board->slotParent->transform.TransformPoint(local));
    }
    engine::Vec2 Mid(float t) const { return a + (b - a) * t; }
};

void Drag(benchmark::State& state, engine::Vec2 screen, bool software) {
    DragRig rig(screen, software);
    int step = 0;
    for (auto _ : state) {
        // 40 frames from one cell to the other and back.
        const float t = 0.2f + 0.6f * static_cast<float>(step < 20 ? step : 40 - step) / 20.f;
        step = (step + 1) % 40;
        rig.h->Device().ResetStats();
        rig.h->MoveTo(rig.Mid(t));
    }
    const engine::DrawList& last = engine::Renderer::LastFrame();
    state.counters["items"] = last.submitted;
    state.counters["culled"] = last.culled;
    state.counters["drawCalls"] = rig.h->Device().drawCalls;
    state.counters["pieces"] = static_cast<double>(rig.board->_block.size());
    // 1 while a piece group is held: the frames measured are those of a drag, not of an idle board.
    state.counters["holding"] = TouchMgr::instance && TouchMgr::instance->selectedBlock ? 1 : 0;
}

// Goal: under 1 ms (median): updates, routines, tweens, layout and the draw list, no pixels.
void BM_GameFrameDragNull(benchmark::State& state) { Drag(state, {540, 960}, false); }
// Goal: under 8 ms (median) for the whole frame in the default window.
void BM_GameFrameDragSoftware540x960(benchmark::State& state) { Drag(state, {540, 960}, true); }
// The same at the reference 1080x1920 screen, for comparison with render_bench.
void BM_GameFrameDragSoftware1080x1920(benchmark::State& state) { Drag(state, {1080, 1920}, true); }

BENCHMARK(BM_GameFrameDragNull)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GameFrameDragSoftware540x960)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GameFrameDragSoftware1080x1920)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
