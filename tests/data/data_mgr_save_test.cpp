// The data manager's record operations and its two save files, driven through real frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/DataMgr.h"
#include "data/RecordEvents.h"
#include "data/SaveCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/Device.h"
#include "engine/platform/Prefs.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

// Runs DataMgr in the fixture's data folder with a clock and a log that the tests control. Save
// requests only set marks and the files are written as frames run, so the tests look at the disk
// before and after Frames. The files are then read back through SaveCodec or by a second manager.
// A record write reads the clock once, so clockCalls counts record writes as long as a test does
// not call the clock itself. The clock and the log listener point into the fixture, so TearDown
// removes both before the fixture goes.
class DataMgrSave : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    SInt::Prepare(1);
    clockCalls = 0;
    // Call n returns the base time plus n seconds, so a save time read back from a file tells
    // which write produced it.
    DataMgr::now = [this] {
      ++clockCalls;
      return nrbf::DateTime::FromTicks(638000000000000000 + clockCalls * nrbf::DateTime::kTicksPerSecond,
                                       nrbf::DateTime::Local);
    };
    logId = engine::Log::AddListener([this](const std::string& text, const std::string&, engine::LogType) {
      log.push_back(text);
    });
  }
  void TearDown() override {
    engine::Log::RemoveListener(logId);
    DataMgr::now = [] { return nrbf::DateTime::NowLocal(); };
    EngineFixture::TearDown();
  }
  DataMgr* Make() { return engine::Object::Create("DataMgr")->AddComponent<DataMgr>(); }
  std::string Dir() const { return engine::Paths::PersistentDataPath(); }
  std::vector<std::string> Kept(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(Dir()))
      if (e.path().filename().string().rfind(name + ".bad-", 0) == 0) out.push_back(e.path().string());
    return out;
  }
  int Count(const std::string& part) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }
  int clockCalls = 0;
  int logId = 0;
  std::vector<std::string> log;
};

TEST_F(DataMgrSave, FirstStartEmptiesThePreferencesAndWritesBothFiles) {
  // These keys must vanish because no record file exists yet, which counts as a first start; a
  // damaged record file leaves the preferences alone.
  engine::Prefs::SetString("language", "Korean");
  engine::Prefs::SetInt("isReviewed", 1);
  DataMgr* dm = Make();
  dm->LoadUserData();
  dm->LoadIngData();
  EXPECT_FALSE(engine::Prefs::HasKey("language"));
  EXPECT_FALSE(engine::Prefs::HasKey("isReviewed"));
  EXPECT_TRUE(fs::exists(dm->IngDataPath())) << "the empty unfinished-puzzle file is written at once";
  EXPECT_FALSE(fs::exists(dm->UserDataPath())) << "the record waits for the end of the frame";
  Frames(1);
  ASSERT_TRUE(fs::exists(dm->UserDataPath()));
  auto back = SaveCodec::BinaryDeserialize<UserDataList>(dm->UserDataPath());
  EXPECT_EQ(back[0].GetString(USER_DATA::Uid), engine::Device::UniqueIdentifier());
  EXPECT_EQ(dm->_stageData.size(), 500u);
  for (size_t i = 0; i < dm->_stageData.size(); ++i) {
    // Stage numbers start at 1, so stage n is at index n - 1, here and in the checks further down.
    EXPECT_EQ(dm->_stageData[i].num, static_cast<int>(i) + 1);
    EXPECT_FALSE(dm->IsClearStage(static_cast<int>(i) + 1));
    EXPECT_EQ(dm->_stageData[i].grade, Grade::None);
  }
}

TEST_F(DataMgrSave, RequestsInOneFrameMakeOneWriteAndTheNextFrameAnother) {
  DataMgr* dm = Make();
  dm->SaveUserDataNow();
  dm->ClearCount(3);
  dm->RankTryCount(2);
  EXPECT_TRUE(dm->isNeedSaveNow);
  // None of the three requests has read the clock yet; a write made inside a setter would show up
  // here.
  EXPECT_EQ(clockCalls, 0);
  Frames(1);
  EXPECT_EQ(clockCalls, 1) << "one record write";
  EXPECT_FALSE(dm->isNeedSaveNow);
  // No save call follows this setter: it asks for the write by itself.
  dm->OpenPuzzleCountStep(1);
  Frames(1);
  EXPECT_EQ(clockCalls, 2);
  auto back = SaveCodec::BinaryDeserialize<UserDataList>(dm->UserDataPath());
  EXPECT_EQ(back[0].GetTime(USER_DATA::SaveTime)->Ticks(), 638000000000000000 + 2 * nrbf::DateTime::kTicksPerSecond)
      << "each record write updates its save time";
  EXPECT_EQ(back[0].GetSInt(USER_DATA::OpenPuzzleCountStep, 0).Get(), 1);
}

TEST_F(DataMgrSave, DeferredSavesWaitForTheBackground) {
  DataMgr* dm = Make();
  dm->SaveIngData();
  dm->SaveUserData();
  Frames(3);
  EXPECT_FALSE(fs::exists(dm->IngDataPath()));
  EXPECT_FALSE(fs::exists(dm->UserDataPath()));
  engine::World::Get().SendApplicationPause(true);
  Frames(1);
  EXPECT_TRUE(fs::exists(dm->IngDataPath()));
  EXPECT_TRUE(fs::exists(dm->UserDataPath()));
  EXPECT_FALSE(dm->isNeedIngSave || dm->isNeedSave);
  int writes = clockCalls;
  dm->SaveIngDataNow();
  Frames(1);
  EXPECT_EQ(clockCalls, writes) << "writing the unfinished puzzles leaves the record's save time alone";
}

TEST_F(DataMgrSave, ClearsCountDistinctStagesAndAskForReviewAtThreeTenAndThirty) {
  DataMgr* dm = Make();
  dm->LoadUserData();
  std::vector<int> firstClears;
  // The handler refers to a local vector, so it has to be cleared again before the test ends.
  RecordEvents::FirstClear().Set(this, [&firstClears](int count) { firstClears.push_back(count); });
  std::vector<int> reviewAt;
  for (int n = 1; n <= 31; ++n)
    if (dm->AddClearStage(n, 10, 9)) reviewAt.push_back(n);
  EXPECT_EQ(reviewAt, (std::vector<int>{3, 10, 30}));
  EXPECT_EQ(dm->ClearCount(), 31);
  // The second clear replaces the values of the first, 10 moves and 9 blocks becoming 30 and 16,
  // but adds nothing to the count and raises no event.
  EXPECT_FALSE(dm->AddClearStage(5, 30, 16)) << "a stage cleared again";
  EXPECT_EQ(dm->ClearCount(), 31);
  EXPECT_EQ(dm->_stageData[4].moveCount, 30);
  EXPECT_EQ(dm->_stageData[4].blockCount, 16);
  EXPECT_EQ(dm->_stageData[4].grade, Grade::Bronze);
  EXPECT_EQ(dm->user.GetDict(USER_DATA::StageMoveCount, "5")->Get(), 30);
  RecordEvents::FirstClear().Clear(this);
  std::vector<int> counts(31);
  for (int n = 1; n <= 31; ++n) counts[static_cast<size_t>(n - 1)] = n;
  EXPECT_EQ(firstClears, counts) << "one event for each first clear, none for the clear again";
  Frames(1);
  dm->SetStageData();
  EXPECT_EQ(dm->_stageData[4].grade, Grade::Bronze) << "the rebuilt list agrees";
}

TEST_F(DataMgrSave, NoReviewOnceReviewed) {
  DataMgr* dm = Make();
  dm->LoadUserData();
  // Set after LoadUserData, because the load of a first start empties the preferences and would
  // remove the flag.
  engine::Prefs::SetInt("isReviewed", 1);
  for (int n = 1; n <= 30; ++n) EXPECT_FALSE(dm->AddClearStage(n, 5, 9));
}

TEST_F(DataMgrSave, RewardedPictureIsStoredOnce) {
  DataMgr* dm = Make();
  dm->LoadUserData();
  dm->AddRewardedPicture(17);
  dm->AddRewardedPicture(17);
  EXPECT_EQ(dm->user.GetList(USER_DATA::RewardedPictureNumList)->Count(), 1u);
  EXPECT_TRUE(dm->IsRewardedPicture(17));
  EXPECT_TRUE(dm->_stageData[16].isRewarded);
}

TEST_F(DataMgrSave, RecordAndPuzzlesSurviveARestart) {
  DataMgr* dm = Make();
  dm->LoadUserData();
  dm->LoadIngData();
  dm->AddClearStage(42, 30, 25);
  IngStageInfo& r = FindOrAddIngStage(dm->ingData, 7);
  r.imageNum = 7;
  r.progress = 0.5f;
  r.lastPlayDate = DataMgr::now();
  r._block.emplace();
  // Piece 0 at (0, 0) gets slot (2, 2) and piece 8 gets slot (0, 0). The slots have to be a
  // permutation, since a record with two pieces in one slot does not count as playable.
  for (int i = 0; i < 9; ++i) r._block->Add(std::make_shared<IngBlockInfo>(i % 3, i / 3, (8 - i) % 3, (8 - i) / 3));
  dm->SaveIngDataNow();
  Frames(1);
  // Ends the first manager's life, so dm and r must not be used after this. The frame before it is
  // needed to carry out the pending writes.
  engine::World::Reset();
  DataMgr* again = Make();
  again->LoadUserData();
  again->LoadIngData();
  EXPECT_TRUE(again->IsClearStage(42));
  // 30 moves earn Silver with 25 blocks but Bronze with 16, as the grade depends on both numbers.
  EXPECT_EQ(again->_stageData[41].grade, Grade::Silver);
  ASSERT_EQ(again->ingData._list.Count(), 1u);
  EXPECT_EQ(again->ingData._list[0]->progress, 0.5f);
  EXPECT_TRUE(Kept("udf.bin").empty());
}

struct BadFile {
  const char* name;
  std::string line;
};

TEST_F(DataMgrSave, AnUnreadableRecordIsKeptAsideAndAFreshOneUsed) {
  IngDataList ing;
  ing.Add(IngData());
  std::string otherKey;
  {
    // The key is shared state: it must be back before the cases below are built, or they would
    // fail for a wrong key instead of for their own reason.
    std::string saved = SaveCodec::Key();
    SaveCodec::SetKey("0123456789abcdef0123456789abcdef");
    UserDataList one;
    one.Add(UserData());
    otherKey = SaveCodec::BinarySerialize(one);
    SaveCodec::SetKey(saved);
  }
  // The lines fail at different depths: the third is encrypted with the right key but holds a
  // broken stream, the fourth is a sound stream of another type, and the fifth has the right type
  // but lacks the one record needed.
  std::vector<BadFile> cases = {
      {"not Base64", "this is *not* base64"},
      {"wrong key", otherKey},
      {"damaged stream", SaveCodec::EncryData(SaveCodec::Base64Encode(std::vector<uint8_t>{0, 1, 0, 0, 0, 9, 9}))},
      {"wrong type", SaveCodec::BinarySerialize(ing)},
      {"empty list", SaveCodec::BinarySerialize(UserDataList())},
      {"empty file", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts like a new run, with no manager from the last one and an empty folder, so
    // that Kept finds a single copy.
    engine::World::Reset();
    fs::remove_all(Dir());
    fs::create_directories(Dir());
    engine::Prefs::Reload();
    engine::Prefs::SetInt("isSoundOn", 0);
    std::ofstream(Dir() + "/udf.bin") << c.line << "\n";
    DataMgr* dm = Make();
    dm->LoadUserData();
    auto kept = Kept("udf.bin");
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream f(kept[0]);
    std::string content;
    std::getline(f, content);
    EXPECT_EQ(content, c.line) << "the damaged file is kept as it was";
    EXPECT_EQ(dm->ClearCount(), 0);
    EXPECT_EQ(dm->_stageData.size(), 500u);
    EXPECT_TRUE(engine::Prefs::HasKey("isSoundOn")) << "settings are not wiped for a damaged record";
    EXPECT_GE(Count("DataLoad Error -> "), 1);
    Frames(1);
    EXPECT_NO_THROW(SaveCodec::BinaryDeserialize<UserDataList>(dm->UserDataPath()));
  }
}

TEST_F(DataMgrSave, AnUnreadablePuzzleFileIsKeptAsideAndAnEmptyOneWritten) {
  std::ofstream(Dir() + "/id.bin") << SaveCodec::EncryData("garbage") << "\n";
  DataMgr* dm = Make();
  // The replacement is written during the load itself, so it can be read back without running a
  // frame.
  dm->LoadIngData();
  EXPECT_EQ(Kept("id.bin").size(), 1u);
  EXPECT_TRUE(dm->ingData._list.Empty());
  EXPECT_TRUE(SaveCodec::BinaryDeserialize<IngDataList>(dm->IngDataPath())[0]._list.Empty());
}

TEST_F(DataMgrSave, AFailedWriteIsLoggedAndLeavesNoPendingMark) {
  DataMgr* dm = Make();
  // A file where the folder should be: nothing can be written beneath it.
  ASSERT_TRUE(engine::WriteFileAtomic(data.path() + "/blocked", "x"));
  engine::Paths::SetPersistentDataPath(data.path() + "/blocked/dir");
  dm->SaveUserDataNow();
  dm->SaveIngDataNow();
  Frames(1);
  // The marks are cleared although both writes failed, so an unusable folder does not bring a new
  // attempt and log line in each frame.
  EXPECT_FALSE(dm->isNeedSaveNow);
  EXPECT_FALSE(dm->isNeedIngSaveNow);
  EXPECT_EQ(Count("Save Failed -> "), 2);
  engine::Paths::SetPersistentDataPath(data.path() + "/data");
  dm->SaveUserDataNow();
  Frames(1);
  EXPECT_TRUE(fs::exists(dm->UserDataPath())) << "later requests still write";
}

}  // namespace
