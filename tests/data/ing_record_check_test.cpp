// Unfinished puzzles from files and the cloud are checked before anything resumes them: odd piece counts,
// pictures outside the list, pieces that are not a permutation, and clears of pictures that do not exist.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

#include "data/DataMgr.h"
#include "data/SaveCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "support/EngineFixture.h"

namespace {

// A record of picture num with n x n pieces, each lying in the slot of its mirror image (a permutation).
std::shared_ptr<IngStageInfo> Record(int num, int n) {
    auto r = std::make_shared<IngStageInfo>();
    r->imageNum = num;
    r->moveCount = 4;
    r->progress = 0.25f;
    // _block is optional, and having no list differs from having an empty one; emplace creates the
    // empty list that Add then fills.
    r->_block.emplace();
    for (int i = 0; i < n * n; ++i) {
        // For n = 3, piece 0 at (0, 0) goes to slot 8, which is (2, 2), and piece 4 stays in the
        // middle slot (1, 1).
        const int j = n * n - 1 - i;
        r->_block->Add(std::make_shared<IngBlockInfo>(i % n, i / n, j % n, j / n));
    }
    return r;
}

// A record with count pieces that otherwise looks sound (pieces at their own index, distinct slots).
std::shared_ptr<IngStageInfo> WithCount(int count) {
    auto r = Record(3, 1);
    // Replaces the single piece made by Record and keeps its other fields. The new pieces lie in
    // one row: with count 5 they run from (0, 0) to (4, 0).
    r->_block.emplace();
    for (int i = 0; i < count; ++i) r->_block->Add(std::make_shared<IngBlockInfo>(i, 0, i, 0));
    return r;
}

TEST(IngRecordCheck, OnlySoundRecordsOfOfferedSizesAndRealPicturesArePlayable) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<IngStageInfo>()> make;
        bool playable;
    };
    // The accepted edges are sides of 3 and 10 and pictures 1 and 500, with the nearest value
    // outside each refused. Many refused records are a good 3 x 3 with one thing changed: moving
    // piece 4 to slot (2, 2) puts it on top of piece 0, slot_x = 3 is past the last column 2, and
    // x = 0 in entry 1 makes it a second piece (0, 0). Each case builds its own record, so a
    // change cannot reach another case.
    const std::vector<Case> cases = {
        {"3 x 3", [] { return Record(1, 3); }, true},
        {"4 x 4 of the last picture", [] { return Record(500, 4); }, true},
        {"10 x 10", [] { return Record(250, 10); }, true},
        {"no piece list", [] { auto r = Record(1, 3); r->_block.reset(); return r; }, false},
        {"0 pieces", [] { return WithCount(0); }, false},
        {"1 piece", [] { return Record(1, 1); }, false},
        {"5 pieces", [] { return WithCount(5); }, false},
        {"10 pieces", [] { return WithCount(10); }, false},
        {"2 x 2", [] { return Record(1, 2); }, false},
        {"11 x 11", [] { return Record(1, 11); }, false},
        {"900 pieces", [] { return Record(1, 30); }, false},
        {"picture 0", [] { return Record(0, 3); }, false},
        {"picture -7", [] { return Record(-7, 3); }, false},
        {"picture 501", [] { return Record(501, 3); }, false},
        {"picture INT_MAX", [] { return Record(INT_MAX, 3); }, false},
        {"two pieces in one slot", [] { auto r = Record(1, 3); (*r->_block)[4]->slot_x = 2; (*r->_block)[4]->slot_y = 2; return r; }, false},
        {"a slot off the board", [] { auto r = Record(1, 3); (*r->_block)[0]->slot_x = 3; return r; }, false},
        {"a negative slot", [] { auto r = Record(1, 3); (*r->_block)[0]->slot_y = -1; return r; }, false},
        {"a piece cut from outside the picture", [] { auto r = Record(1, 3); (*r->_block)[8]->x = 5; return r; }, false},
        {"two entries of one piece", [] { auto r = Record(1, 3); (*r->_block)[1]->x = 0; return r; }, false},
        {"a missing entry", [] { auto r = Record(1, 3); (*r->_block)[2] = nullptr; return r; }, false},
        {"negative moves", [] { auto r = Record(1, 3); r->moveCount = -1; return r; }, false},
        {"progress not a number", [] { auto r = Record(1, 3); r->progress = std::nanf(""); return r; }, false},
        {"progress over 1", [] { auto r = Record(1, 3); r->progress = 1.5f; return r; }, false},
    };
    for (const Case& c : cases) {
        std::string why;
        // 500 is the highest picture number allowed. A refusal must also leave its reason in why.
        EXPECT_EQ(IsPlayableIngStage(*c.make(), 500, &why), c.playable) << c.name << ": " << why;
        if (!c.playable) EXPECT_FALSE(why.empty()) << c.name;
    }
}

class IngRecordLoad : public testsupport::EngineFixture {};

TEST_F(IngRecordLoad, AStoredRecordThatCannotBeResumedIsDroppedWithAnErrorAndTheRestKept) {
    IngData stored;
    stored._list.Add(WithCount(10));
    // The one record to keep; the others fail for 10 pieces, picture 0 and a single piece.
    stored._list.Add(Record(12, 4));
    stored._list.Add(Record(0, 3));
    stored._list.Add(Record(1, 1));
    for (auto& r : stored._list) r->lastPlayDate = nrbf::DateTime::NowLocal();
    IngDataList file;
    file.Add(std::move(stored));
    // Written straight to the file that the manager loads, so the unsound records reach
    // LoadIngData just as they are.
    SaveCodec::BinarySerialize(file, engine::Paths::PersistentDataPath() + "/id.bin");
    DataMgr* dm = engine::Object::Create("DataMgr")->AddComponent<DataMgr>();
    // Errors logged earlier stay in the count, so the check below uses the difference: 3, one for
    // each dropped record.
    const int errors = engine::Log::Count(engine::LogType::Error);
    dm->LoadIngData();
    ASSERT_EQ(dm->ingData._list.Count(), 1u);
    EXPECT_EQ(dm->ingData._list[0]->imageNum, 12);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error), errors + 3);
}

TEST_F(IngRecordLoad, AClearOfAPictureOutsideTheListIsNotRecorded) {
    DataMgr* dm = engine::Object::Create("DataMgr")->AddComponent<DataMgr>();
    dm->LoadUserData();
    for (int num : {0, -7, 501, INT_MAX}) {
        // Taken anew for each number, since every refused clear adds exactly one error.
        const int errors = engine::Log::Count(engine::LogType::Error);
        dm->AddClearStage(num, 5, 9);
        EXPECT_FALSE(dm->IsClearStage(num)) << num;
        EXPECT_EQ(dm->ClearCount(), 0) << num;
        EXPECT_EQ(engine::Log::Count(engine::LogType::Error), errors + 1) << num;
    }
}

}  // namespace
