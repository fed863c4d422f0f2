// Two data folders stand for two devices sharing one cloud folder: progress saved on the first is read on the second.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "EngineFixture.h"
#include "data/DataMgr.h"
#include "data/SaveCodec.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "services/CloudSave.h"
#include "services/FirebaseMgr.h"
#include "services/MemoryAnalytics.h"
#include "services/PlatformMgr.h"
#include "services/Services.h"

namespace {

class TwoDevicesTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetQuiet(true); }
    void TearDown() override {
        engine::World::Reset();
        Services::Reset();
        PlatformMgr::hooks = {};
    }

    // Starts the game on one device: its own data folder, the default cloud folder beside it, local back ends.
    DataMgr* StartDevice(const std::string& name) {
        engine::World::Reset();
        engine::Time::UseFixedStep(1.0 / 60.0);
        engine::Time::Reset();
        Services::Reset();
        engine::Paths::SetPersistentDataPath(root.path() + "/" + name);
        engine::Paths::EnsureDir(root.path() + "/" + name);
        engine::Prefs::Reload();
        Services::SetAnalytics(std::make_shared<MemoryAnalytics>());
        engine::Scenes::Register("titleScene", [this](engine::Scene&) { ++titleLoads; });
        engine::Object* o = engine::Object::Create("DataMgr");
        DataMgr* dm = o->AddComponent<DataMgr>();
        o->AddComponent<FirebaseMgr>();
        platform = o->AddComponent<PlatformMgr>();
        dm->LoadUserData();
        dm->LoadIngData();
        Frames(1);
        platform->Authenticate();  // signs in, then starts the cloud store
        return dm;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame();
    }

    testsupport::TempDir root;
    PlatformMgr* platform = nullptr;
    int titleLoads = 0;
};

TEST_F(TwoDevicesTest, ProgressSavedOnTheFirstDeviceIsReadBackOnTheSecond) {
    DataMgr* first = StartDevice("deviceA");
    const std::string firstId = engine::Device::UniqueIdentifier();
    EXPECT_EQ(Services::Settings().CloudFolder(), root.path() + "/brindle-cloud");
    first->ClearCount(17);
    first->RankTryCount(5);
    IngStageInfo& ing = FindOrAddIngStage(first->ingData, 42);
    ing.imageNum = 42;
    ing.moveCount = 9;
    CloudSave::StartSaveToCloud();
    Frames(3);
    ASSERT_TRUE(std::filesystem::exists(root.path() + "/brindle-cloud/BrindlePuzzle_userData"));
    ASSERT_TRUE(std::filesystem::exists(root.path() + "/brindle-cloud/BrindlePuzzle_ingData"));

    DataMgr* second = StartDevice("deviceB");
    const std::string secondId = engine::Device::UniqueIdentifier();
    ASSERT_NE(firstId, secondId);
    EXPECT_EQ(second->ClearCount(), 0);
    ASSERT_TRUE(CloudSave::LoadQuestion(*second));
    CloudSave::StartLoadFromCloud();
    Frames(3);

    EXPECT_EQ(titleLoads, 1);
    EXPECT_EQ(second->ClearCount(), 17);
    EXPECT_EQ(second->RankTryCount(), 5);
    ASSERT_EQ(second->ingData._list.Count(), 1u);
    EXPECT_EQ(second->ingData._list[0]->imageNum, 42);
    EXPECT_EQ(second->ingData._list[0]->moveCount, 9);
    EXPECT_EQ(second->user.GetString(USER_DATA::Uid), secondId);

    // The second device's own files now hold the adopted progress; the first device's are untouched.
    UserDataList onB = SaveCodec::BinaryDeserialize<UserDataList>(root.path() + "/deviceB/udf.bin");
    EXPECT_EQ(onB[0].GetSInt(USER_DATA::ClearCount, 0).Get(), 17);
    EXPECT_EQ(onB[0].GetString(USER_DATA::Uid), secondId);
    UserDataList onA = SaveCodec::BinaryDeserialize<UserDataList>(root.path() + "/deviceA/udf.bin");
    EXPECT_EQ(onA[0].GetString(USER_DATA::Uid), firstId);
}

TEST_F(TwoDevicesTest, TheOtherDevicesUploadIsSeenAsAnOutsideChange) {
    DataMgr* first = StartDevice("deviceA");
    (void)first;
    // A second running copy writes the shared folder while this one runs.
    ASSERT_TRUE(engine::WriteFileAtomic(root.path() + "/brindle-cloud/BrindlePuzzle_userData", "from elsewhere"));
    int changes = 0;
    Services::Cloud().changedExternally.Add([&](CloudChangeReason, const auto&) { ++changes; });
    Frames(90);  // more than a second of frames
    EXPECT_EQ(changes, 1);
}

}  // namespace
