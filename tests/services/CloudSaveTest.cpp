// Copying the progress to the cloud store and back: the two questions, adoption with a restart, and bad values.
#include <gtest/gtest.h>

#include <string>

#include "ServicesFixture.h"
#include "data/SaveCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "engine/platform/Paths.h"
#include "services/CloudSave.h"

namespace {

// Drives the copy of the player's records to the cloud store and back, and compares three places
// afterwards: the values in the store, the live records in dataMgr, and the files on disk. A
// transfer is only started by StartSaveToCloud or StartLoadFromCloud; the tests run Frames so that
// it can finish. The tests that adopt a copy ask LoadQuestion first and then start the load. The
// fixture's clock feeds DataMgr::now, which makes save times exact, and titleLoads shows whether
// the game was sent back to its title scene.
const std::string kUserKey = "BrindlePuzzle_userData";
const std::string kIngKey = "BrindlePuzzle_ingData";

class CloudSaveTest : public testsupport::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        savedNow = DataMgr::now;
        // The lambda reads the fixture's clock at each call, so a test that adds to now moves the
        // time DataMgr sees.
        DataMgr::now = [this] { return nrbf::DateTime::LocalFromUnix(static_cast<std::time_t>(now)); };
        AddText("askSave", "Save your progress?");
        AddText("askOverwrite", "Replace the copy of {0}?");
        AddText("askLoad", "Load the copy of {0}?");
        AddText("savedDate", "Saved {0}");
        // Registering a counter under the scene's name makes the restart after an adopted copy
        // visible without building a real title scene.
        engine::Scenes::Register("titleScene", [this](engine::Scene&) { ++titleLoads; });
        MakeDataMgrObject();
        dataMgr->LoadUserData();
        dataMgr->LoadIngData();
        Frames(1);
        // The store has to be initialised here: until then reads give none and writes are dropped,
        // as a later test shows.
        platform->InitCloudSevice();
    }
    void TearDown() override {
        // DataMgr::now is shared by the whole program and the replacement holds this fixture's
        // address, so leaving it in place would let a later test call into a destroyed object.
        DataMgr::now = savedNow;
        ServicesFixture::TearDown();
    }
    // A record as another device would have uploaded it.
    static UserData OtherDevicesUser(int clears, std::optional<nrbf::DateTime> saved) {
        UserData u;
        u.SetString(USER_DATA::Uid, "other-device");
        u.SetSInt(USER_DATA::ClearCount, clears);
        // An empty time is allowed and gives a record that decodes but has no date, which the
        // questions treat differently from a dated one.
        u.SetTime(USER_DATA::SaveTime, saved);
        return u;
    }
    std::string FileText(const std::string& name) {
        std::string t;
        // The name is joined to the folder as it stands, with no separator added.
        engine::ReadFile(engine::Paths::PersistentDataPath() + name, t);
        return t;
    }
    std::function<nrbf::DateTime()> savedNow;
    int titleLoads = 0;
};

TEST_F(CloudSaveTest, SavingAsksSaveWhenTheCloudIsEmptyAndOverwriteWithTheDateOfADatedCopy) {
    EXPECT_EQ(CloudSave::SaveQuestion(*dataMgr), "Save your progress?");

    dataMgr->ClearCount(4);
    CloudSave::StartSaveToCloud();
    Frames(2);
    ASSERT_TRUE(cloud->values.count(kUserKey));
    ASSERT_TRUE(cloud->values.count(kIngKey));
    // Both keys are written before a single synchronise, not one for each key.
    EXPECT_EQ(cloud->synchroniseCalls, 1);

    // The upload stamps the live record itself. The test clock has not moved since, so the stamp
    // equals the present time exactly.
    auto stamped = dataMgr->user.GetTime(USER_DATA::SaveTime);
    ASSERT_TRUE(stamped);
    EXPECT_EQ(*stamped, DataMgr::now());
    now += 3600;  // the question is asked later; it names the copy's time, not the present
    EXPECT_EQ(CloudSave::SaveQuestion(*dataMgr), "Replace the copy of " + Common::GetTimeString(stamped) + "?");
    ASSERT_TRUE(dataMgr->cloudUser);
    EXPECT_EQ(dataMgr->cloudUser->GetSInt(USER_DATA::ClearCount, 0).Get(), 4);
    EXPECT_EQ(CloudSave::SavedDataInfo(*dataMgr), "Saved " + Common::GetTimeString(stamped));
}

TEST_F(CloudSaveTest, TheSavedDateLineIsRefreshedAfterEveryUpload) {
    int refreshed = 0;
    PlatformMgr::hooks.setSavedDataInfo = [&] { ++refreshed; };
    CloudSave::StartSaveToCloud();
    // Nothing has been refreshed when the call returns; the line is updated in the frames that
    // follow, once the upload has run.
    EXPECT_EQ(refreshed, 0);
    Frames(2);
    EXPECT_EQ(refreshed, 1);
}

TEST_F(CloudSaveTest, ALoadWithoutCloudPuzzlesReplacesTheRecordAndKeepsTheLocalPuzzles) {
    IngStageInfo& local = FindOrAddIngStage(dataMgr->ingData, 7);
    local.imageNum = 7;
    local.moveCount = 33;
    auto saved = DataMgr::now();
    // Only the user key is filled. A missing puzzle key means that there is nothing to adopt for
    // puzzles, not that the local list should be emptied, so puzzle 7 with its 33 moves must
    // survive while the clear count becomes 12.
    cloud->values[kUserKey] = SaveCodec::SerializeSingle(OtherDevicesUser(12, saved));
    // The menu starts at a different value so that the change to Menu::Ing after the load can be
    // seen.
    dataMgr->currentMenu = Menu::Settings;

    auto question = CloudSave::LoadQuestion(*dataMgr);
    ASSERT_TRUE(question);
    EXPECT_EQ(*question, "Load the copy of " + Common::GetTimeString(saved) + "?");
    EXPECT_FALSE(dataMgr->cloudIng);

    CloudSave::StartLoadFromCloud();
    Frames(3);
    EXPECT_EQ(dataMgr->ClearCount(), 12);
    ASSERT_EQ(dataMgr->ingData._list.Count(), 1u);
    EXPECT_EQ(dataMgr->ingData._list[0]->imageNum, 7);
    EXPECT_EQ(dataMgr->ingData._list[0]->moveCount, 33);
    EXPECT_TRUE(dataMgr->isLoadGame);
    EXPECT_EQ(dataMgr->currentMenu, Menu::Ing);
    EXPECT_EQ(titleLoads, 1);
}

TEST_F(CloudSaveTest, TheAdoptedRecordCarriesThisDevicesIdentifierAndIsSavedLocally) {
    // The uploaded record names "other-device" as its owner. Adoption has to replace that with
    // this device's identifier, in memory and in the saved file, while the clear count of 3 is
    // kept.
    UserData theirs = OtherDevicesUser(3, DataMgr::now());
    IngData ing;
    FindOrAddIngStage(ing, 21).imageNum = 21;
    cloud->values[kUserKey] = SaveCodec::SerializeSingle(theirs);
    cloud->values[kIngKey] = SaveCodec::SerializeSingle(ing);
    ASSERT_TRUE(CloudSave::LoadQuestion(*dataMgr));
    CloudSave::StartLoadFromCloud();
    Frames(3);
    const std::string mine = engine::Device::UniqueIdentifier();
    EXPECT_EQ(dataMgr->user.GetString(USER_DATA::Uid), mine);
    ASSERT_EQ(dataMgr->ingData._list.Count(), 1u);
    EXPECT_EQ(dataMgr->ingData._list[0]->imageNum, 21);

    // Reading the files back shows that adoption saved both records by itself; the test makes no
    // save call.
    UserDataList onDisk = SaveCodec::BinaryDeserialize<UserDataList>(dataMgr->UserDataPath());
    EXPECT_EQ(onDisk[0].GetString(USER_DATA::Uid), mine);
    EXPECT_EQ(onDisk[0].GetSInt(USER_DATA::ClearCount, 0).Get(), 3);
    IngDataList ingOnDisk = SaveCodec::BinaryDeserialize<IngDataList>(dataMgr->IngDataPath());
    EXPECT_EQ(ingOnDisk[0]._list.Count(), 1u);
}

TEST_F(CloudSaveTest, CancellingEitherQuestionLeavesCloudAndLocalDataUnchanged) {
    dataMgr->ClearCount(2);
    // Both files are written first, so the later comparison has a known state to start from.
    dataMgr->SaveUserDataNow();
    dataMgr->SaveIngDataNow();
    Frames(1);
    cloud->values[kUserKey] = SaveCodec::SerializeSingle(OtherDevicesUser(9, DataMgr::now()));
    // This copies the whole map, so any key added, removed or altered later shows up in the
    // comparison.
    auto cloudBefore = cloud->values;
    std::string udf = FileText(DataMgr::kUserDataFile), id = FileText(DataMgr::kIngDataFile);
    int sets = cloud->setCalls;

    // The questions are asked; the player answers "cancel", so no confirm action runs.
    EXPECT_NE(CloudSave::SaveQuestion(*dataMgr), "Save your progress?");
    EXPECT_TRUE(CloudSave::LoadQuestion(*dataMgr));
    // Spare frames give any work wrongly queued by asking a question the time to show itself.
    Frames(5);

    EXPECT_EQ(cloud->values, cloudBefore);
    EXPECT_EQ(cloud->setCalls, sets);
    EXPECT_EQ(FileText(DataMgr::kUserDataFile), udf);
    EXPECT_EQ(FileText(DataMgr::kIngDataFile), id);
    EXPECT_EQ(dataMgr->ClearCount(), 2);
    EXPECT_EQ(titleLoads, 0);
}

TEST_F(CloudSaveTest, AnUndecodableCloudValueIsLoggedAndChangesNothingLocally) {
    FindOrAddIngStage(dataMgr->ingData, 4);
    dataMgr->ClearCount(6);
    UserData good = OtherDevicesUser(40, DataMgr::now());
    struct Case {
        std::string user, ing;
    };
    // Three ways to fail: text that does not decode, a good user record beside a broken puzzle
    // value, and a well-formed save text of the wrong type. The second shows that the two values
    // are taken together or not at all: the good record's count of 40 must not replace the local
    // 6.
    for (const Case& c : {Case{"not a save text", ""}, Case{SaveCodec::SerializeSingle(good), "garbage=="},
                          Case{SaveCodec::SerializeSingle(IngData()), ""}}) {
        cloud->values[kUserKey] = c.user;
        // An empty string in the table stands for an absent key, not for a stored empty value.
        if (c.ing.empty()) cloud->values.erase(kIngKey);
        else cloud->values[kIngKey] = c.ing;
        // The log's count runs on between rounds, so each round compares with its own starting
        // figure.
        int errors = engine::Log::Count(engine::LogType::Error);
        EXPECT_FALSE(CloudSave::LoadUserDataFromCloud(*dataMgr));
        EXPECT_GT(engine::Log::Count(engine::LogType::Error), errors);
        EXPECT_FALSE(dataMgr->cloudUser);
        EXPECT_FALSE(CloudSave::LoadQuestion(*dataMgr));
        CloudSave::StartLoadFromCloud();
        Frames(3);
        EXPECT_EQ(dataMgr->ClearCount(), 6);
        EXPECT_EQ(dataMgr->ingData._list.Count(), 1u);
        EXPECT_EQ(titleLoads, 0);
    }
}

TEST_F(CloudSaveTest, ACloudRecordWithoutASaveTimeCountsAsAbsent) {
    cloud->values[kUserKey] = SaveCodec::SerializeSingle(OtherDevicesUser(8, std::nullopt));
    EXPECT_FALSE(CloudSave::LoadQuestion(*dataMgr));
    // The record was decoded and is kept, yet without a date it offers no load, gives the plain
    // save question and leaves the saved-date line empty.
    EXPECT_TRUE(dataMgr->cloudUser);
    EXPECT_EQ(CloudSave::SaveQuestion(*dataMgr), "Save your progress?");
    EXPECT_EQ(CloudSave::SavedDataInfo(*dataMgr), "");
}

TEST_F(CloudSaveTest, BeforeTheStoreIsInitialisedReadsGiveNoneAndStartItsInitialisation) {
    auto fresh = std::make_shared<MemoryCloudStore>();
    fresh->values[kUserKey] = SaveCodec::SerializeSingle(OtherDevicesUser(8, DataMgr::now()));
    // While initialisation keeps failing, each of the three operations below tries it once more,
    // so the count goes 1, 2, 3 and no value reaches the store.
    fresh->initialiseSucceeds = false;
    Services::SetCloud(fresh);
    EXPECT_FALSE(platform->ReadStringFromCloud(CLOUD_DATA::BrindlePuzzle_userData));
    EXPECT_EQ(fresh->initialiseCalls, 1);
    platform->SaveStringToCloud(CLOUD_DATA::BrindlePuzzle_ingData, "x");
    EXPECT_EQ(fresh->setCalls, 0);
    EXPECT_EQ(fresh->initialiseCalls, 2);
    platform->SynchroniseDataWithCloud();
    EXPECT_EQ(fresh->synchroniseCalls, 0);
    EXPECT_EQ(fresh->initialiseCalls, 3);

    fresh->initialiseSucceeds = true;
    // Even when initialisation succeeds during this call, the read that started it still answers
    // none; the next read gets the value.
    EXPECT_FALSE(platform->ReadStringFromCloud(CLOUD_DATA::BrindlePuzzle_userData));  // this one starts it
    EXPECT_TRUE(platform->ReadStringFromCloud(CLOUD_DATA::BrindlePuzzle_userData));
}

TEST_F(CloudSaveTest, RemovingTakesOutBothKeys) {
    cloud->values[kUserKey] = "a";
    cloud->values[kIngKey] = "b";
    cloud->values["other"] = "c";
    CloudSave::RemoveUserDataFromCloud();
    // The unrelated key stays, so removal works by name and does not clear the store.
    EXPECT_EQ(cloud->values.size(), 1u);
    EXPECT_EQ(cloud->removeCalls, 2);
}

}  // namespace
