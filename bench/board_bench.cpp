// One drop on a 10x10 board with mixed groups: the move, slot references, links from nothing, and the check.
#include <benchmark/benchmark.h>

#include "data/DataMgr.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/testing/Harness.h"
#include "puzzle/BlockCtrl.h"
#include "puzzle/BlockMgr.h"
#include "puzzle/BoardPicture.h"
#include "puzzle/BoardScene.h"
#include "puzzle/BoardSound.h"
#include "puzzle/SlotCtrl.h"
#include "puzzle/TouchMgr.h"
#include "screens/GameMgr.h"

namespace {

// A 10x10 board resumed with bands of solved rows shifted, so it holds groups of many sizes and a few
// fixed pieces, and a lone piece that moves back and forth between two cells.
struct BoardBench {
    std::unique_ptr<engine::Harness> h;
    BoardScene rig;

    BoardBench() {
        engine::Log::SetQuiet(true);
        boardpicture::SetSource([](int num) { return boardpicture::Checker(1000, 1000, num); });
        BoardSound::SetPlayer(this, [](const std::string&, bool, float) {});
        h = std::make_unique<engine::Harness>();
        DataMgr* data = nullptr;
        h->Build([&](engine::Scene&) {
            engine::BuildScope scope;
            data = engine::Object::Create("DataMgr")->AddComponent<DataMgr>();
            engine::Object::Create("GameMgr")->AddComponent<GameMgr>();
            rig = BoardScene::Build();
        });
        const int n = 10;
        std::vector<int> cellOf(100);
        for (int i = 0; i < 100; ++i) {
            int x = i % n, y = i / n;
            if (y % 3 == 1) x = (x + y) % n;               // rows shifted: one long group split in two
            else if (y % 3 == 2 && x < 6) x = (x + 1) % 6;  // short shifted runs
            cellOf[static_cast<size_t>(i)] = y * n + x;
        }
        auto rec = std::make_shared<IngStageInfo>();
        rec->imageNum = 1;
        IngBlockList list;
        for (int i = 0; i < 100; ++i)
            list.Add(std::make_shared<IngBlockInfo>(i % n, i / n, cellOf[static_cast<size_t>(i)] % n,
                                                    cellOf[static_cast<size_t>(i)] / n));
        rec->_block = list;
        data->ingData._list.Add(rec);
        data->ingGame = std::make_shared<IngStageInfo>(*rec);
        rig.blockMgr->Init(100);
        rig.blockMgr->SetBlocks();
        data->ingGame.reset();
        h->RunUntil([&] { return rig.touchMgr->IsTouchAllow(); }, 600);
        h->Frames(120);
    }
    ~BoardBench() {
        h.reset();
        BoardSound::ResetPlayer(this);
        boardpicture::SetSource(nullptr);
    }
};

void BM_DropOn10x10(benchmark::State& state) {
    BoardBench b;
    BlockMgr* mgr = b.rig.blockMgr;
    TouchMgr* touch = b.rig.touchMgr;
    // A group from a shifted row and the cells it swaps with, one row up and back.
    SlotCtrl* a = mgr->GetSlotByLocation(2, 4);
    SlotCtrl* c = mgr->GetSlotByLocation(2, 5);
    int groups = 0;
    for (BlockCtrl* p : mgr->_block) groups += p->linkParentBlock == p;
    state.counters["groups"] = groups;
    bool up = true;
    for (auto _ : state) {
        SlotCtrl* from = up ? a : c;
        SlotCtrl* to = up ? c : a;
        touch->selectedBlock = from->block;
        mgr->SetLinkedBlocks(touch->selectedBlock);
        const engine::Vec3 diff = mgr->slotParent->transform.TransformPoint(to->pos) -
                                  mgr->slotParent->transform.TransformPoint(from->pos);
        mgr->MoveLinkedBlocks(touch->selectedBlock, diff);
        touch->SwapBlock();
        up = !up;
        benchmark::DoNotOptimize(mgr->isClear);
        // The frame after the drop runs its animations and sound, as in play; it is not part of the drop.
        state.PauseTiming();
        b.h->Frames(1);
        state.ResumeTiming();
    }
    state.counters["moves"] = mgr->MoveCount();
}
BENCHMARK(BM_DropOn10x10)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LinksOf10x10WithoutAScene(benchmark::State& state) {
    board::Grid g(10);
    engine::Random::Generator rng(3);
    for (int s = 0; s < 30; ++s) {
        const int p = static_cast<int>(rng.Below(100)), q = static_cast<int>(rng.Below(100));
        std::swap(g.cellOf[static_cast<size_t>(p)], g.cellOf[static_cast<size_t>(q)]);
    }
    for (int p = 0; p < 100; ++p) g.pieceAt[static_cast<size_t>(g.cellOf[static_cast<size_t>(p)])] = p;
    board::Links l;
    for (auto _ : state) {
        board::ComputeLinks(g, l);
        benchmark::DoNotOptimize(l.linkedCount);
    }
}
BENCHMARK(BM_LinksOf10x10WithoutAScene)->Unit(benchmark::kMicrosecond);

}  // namespace
