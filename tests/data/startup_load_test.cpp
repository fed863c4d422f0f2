// The start-up load: settings from the preferences, the load sequence, the load-complete callbacks, Snow.
#include <gtest/gtest.h>

#include "data/SaveCodec.h"
#include "engine/core/Scene.h"
#include "engine/platform/Web.h"
#include "startup_fixture.h"

using namespace startuptest;

namespace {

// Runs the start-up load from DataMgr::Init to its callbacks and checks what it leaves in the
// preferences, the text table, the log and the recorded browser calls. The load advances with
// frames, so a test prepares files, preferences and device language first, creates the manager,
// sets its switches, calls Init and then pumps frames. Restart plays a new process: objects and
// tables go, stored preferences and folders stay. A run without a record counts as a first start
// and empties the preferences, which decides where a test has to seed them.
class StartupLoadTest : public StartupFixture {
protected:
    // Puts a one-row table where GetLoadPath points while isDataTest is off. Call it before Init,
    // which is where the data file is requested.
    void WriteLocalData() {
        LocalTextInfo row;
        row.key = "title";
        row.eng = "Brindle";
        row.kor = "브린들";
        SaveCodec::BinarySerialize(LocalTextList::CopyOf({row}), pkg + "/ld.bin");
    }
};

// The package folder holds neither a version file nor ld.bin here, so the sequence has to reach
// its end through failed loads alone.
TEST_F(StartupLoadTest, FirstStartTurnsEverythingOnTakesTheDeviceLanguageAndCompletesWithoutAnyDataFile) {
    engine::Device::SetSystemLanguageCode("de-DE");
    Make();
    dm->Init(SCENE::Title);
    EXPECT_TRUE(dm->IsSoundOn() && dm->IsBgmOn() && dm->IsPushOn());
    // "de-DE" carries a region, so the lookup has to succeed on the language part of the code.
    EXPECT_EQ(dm->Language(), SystemLanguage::German);
    EXPECT_EQ(engine::Prefs::GetString("language"), "German") << "a first start stores the device language";
    // Read before a frame has run, so 11 is the default that Init sets and not a value from a
    // version file.
    EXPECT_EQ(dm->lockStart, 11);
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_TRUE(Logged("DataLoad Error -> "));
    EXPECT_TRUE(LocalTable::Shared()._localTxt.Empty());
    // Creating the first record clears the store, the stored language with it.
    EXPECT_FALSE(engine::Prefs::HasKey("language"));
    // Only the stored copy was cleared; the value in memory has to carry the session to its end.
    EXPECT_EQ(dm->Language(), SystemLanguage::German);
    // Gives the record time to reach the disk. Without it the next start would count as a first
    // one too and would clear the language again.
    Frames(2);

    // The next start takes the device language again, and this time keeps it.
    engine::Device::SetSystemLanguageCode("fr_FR.UTF-8");
    // The device now reports French, so a German result below would reveal a value carried over
    // from the first run.
    Restart();
    dm->Init(SCENE::Title);
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(dm->Language(), SystemLanguage::French);
    EXPECT_EQ(engine::Prefs::GetString("language"), "French");
}

// Pairs the raw preference text with the language it must be read as.
struct StoredCase {
    const char* stored;
    SystemLanguage expected;
};

// StartupLoadTest already brings the gtest base class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StoredLanguageTest : public StartupLoadTest, public ::testing::WithParamInterface<StoredCase> {};

// The device says German and no case expects German, so an accidental fallback to the device fails
// in each case.
TEST_P(StoredLanguageTest, WinsOverTheDeviceAndIsNotWrittenAgain) {
    engine::Device::SetSystemLanguageCode("de");
    engine::Prefs::SetString("language", GetParam().stored);
    engine::Prefs::SetInt("isSoundOn", 0);
    engine::Prefs::SetInt("isBgmOn", 2);  // anything but 1 is off
    engine::Prefs::SetInt("isPushOn", 1);
    Make();
    dm->Init(SCENE::Title);
    EXPECT_EQ(dm->Language(), GetParam().expected);
    // The stored text must stay as it was, even where it differs from the name the setter writes:
    // "Hugarian" is read as Hungarian, and writing it again would turn it into "Hungarian".
    EXPECT_EQ(engine::Prefs::GetString("language"), GetParam().stored);
    EXPECT_FALSE(dm->IsSoundOn());
    EXPECT_FALSE(dm->IsBgmOn());
    EXPECT_TRUE(dm->IsPushOn());
    // Common holds the language as well and must agree with the manager after Init.
    EXPECT_EQ(Common::CurrentLanguage(), GetParam().expected);
}

// The spelling "Hugarian" is deliberate input. Correcting it would remove the case in which the
// stored text and the written name differ.
INSTANTIATE_TEST_SUITE_P(Cases, StoredLanguageTest,
                         ::testing::Values(StoredCase{"Korean", SystemLanguage::Korean},
                                           StoredCase{"Hugarian", SystemLanguage::Hungarian},
                                           StoredCase{"Pil", SystemLanguage::Pil}));

// Unlike a recognised value, an unknown one is replaced in the store, so the next start finds a
// name it can read.
TEST_F(StartupLoadTest, AnUnknownStoredLanguageFallsBackToTheDeviceAndIsLogged) {
    engine::Device::SetSystemLanguageCode("ko_KR");
    engine::Prefs::SetString("language", "Klingon");
    Make();
    dm->Init(SCENE::Title);
    EXPECT_EQ(dm->Language(), SystemLanguage::Korean);
    EXPECT_EQ(engine::Prefs::GetString("language"), "Korean");
    EXPECT_TRUE(Logged("Unknown language -> Klingon"));
}

// Init is not called: the setters alone must write through to the preferences.
TEST_F(StartupLoadTest, SettingPropertiesStoreTheirValues) {
    Make();
    dm->IsSoundOn(false);
    dm->IsBgmOn(false);
    dm->IsPushOn(true);
    dm->Language(SystemLanguage::Hungarian);
    // Drops the values held in memory, so the reads below show what was really stored.
    engine::Prefs::Reload();
    // The default passed here is the opposite of the expected value. A key that was never stored
    // would give 1 and fail; the push check below does the same with 0.
    EXPECT_EQ(engine::Prefs::GetInt("isSoundOn", 1), 0);
    EXPECT_EQ(engine::Prefs::GetInt("isBgmOn", 1), 0);
    EXPECT_EQ(engine::Prefs::GetInt("isPushOn", 0), 1);
    EXPECT_EQ(engine::Prefs::GetString("language"), "Hungarian");
    EXPECT_FALSE(dm->IsSoundOn());
}

TEST_F(StartupLoadTest, TheSaveKeyIsASettingThatIsNeverLogged) {
    const std::string key = "Zz0123456789abcdefghijklmnopqrs!";
    // The key must have 32 characters to be accepted; the refused one further down has 18.
    ASSERT_EQ(key.size(), 32u);
    ASSERT_TRUE(engine::WriteFileAtomic(pkg + "/settings.json", "{\"isCheckVer\": false, \"saveKey\": \"" + key + "\"}"));
    // SetUp installed default settings. They have to be dropped after the file is written and
    // before Init, so that the configured key is picked up.
    StartupSettings::ResetCurrent();
    Restart();
    dm->Init(SCENE::Title);
    ASSERT_TRUE(RunUntilLoaded());
    Frames(2);
    // The record is enciphered with the configured key: it reads back with it, and only with it.
    const std::string line = SaveCodec::ReadFirstLine(dm->UserDataPath());
    const std::string shipped = SaveCodec::Key();
    EXPECT_EQ(shipped, key);
    EXPECT_NO_THROW(SaveCodec::BinaryDeserializeFromString<UserDataList>(line));
    // This key has a valid length too, so the failure below comes from its content and not from a
    // refused key.
    SaveCodec::SetKey("q7Vd2LwX9sRkT4mZ8nBc3hYf6jPa1GeU");
    EXPECT_THROW(SaveCodec::BinaryDeserializeFromString<UserDataList>(line), SaveError);
    // A key of the wrong length is refused with a warning that does not show it.
    const std::string bad = "SecretSecretSecret";
    std::vector<std::string> warnings;
    ASSERT_TRUE(engine::WriteFileAtomic(pkg + "/settings.json", "{\"saveKey\": \"" + bad + "\"}"));
    // A refused key leaves the field empty, and the warning goes to the caller's list, where its
    // text can be inspected.
    EXPECT_EQ(StartupSettings::Load(pkg + "/settings.json", &warnings).saveKey, "");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].find(bad), std::string::npos) << warnings[0];
    // Restart emptied the log, so this covers the lines from the whole start-up that used the key.
    for (const auto& l : log) EXPECT_EQ(l.find(key), std::string::npos) << l;
}

TEST_F(StartupLoadTest, WithTheVersionCheckOffTheOnlyRequestIsTheDataFileAndNoBundleLoads) {
    // The record must exist before the download list is seeded, because a first start would empty
    // the preferences and the test would pass for the wrong reason.
    MakeRecord();
    OfferShippedBundle();
    // Bait for a version check: 9.9.9 is above the app's 1.2.0, lockStart is 5 instead of 11, and
    // a bundle is on offer. Acting on any of these would show in the checks below.
    WriteVersionFile(Version("9.9.9", nlohmann::json::array({Entry("moregame", "1", "bundles/moregame.ba")})));
    // A bundle downloaded on an earlier run.
    fs::copy_file(kAssets + "/bundles/moregame.ba", AssetMgr::BundlePath("moregame"));
    engine::Prefs::SetString("downloadAssetList", "moregame,1,MoreGameCtrl");
    Restart();
    // Restart created a new manager, so the switch has to be set again, and before Init.
    dm->isCheckVer = false;
    dm->Init(SCENE::Title);
    // Counted before a frame runs, while the request is still waiting. A version request would
    // make it 2.
    EXPECT_EQ(engine::Web::Pending(), 1) << "only the data file is asked for";
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_TRUE(Opened().empty());
    EXPECT_EQ(dm->lockStart, 11) << "the version file was read";
    EXPECT_FALSE(Logged("Download Start"));
    EXPECT_TRUE(assets->_prefab.empty());
}

TEST_F(StartupLoadTest, TheDataFileFillsTheTable) {
    WriteLocalData();
    Make();
    dm->isCheckVer = false;
    dm->Init(SCENE::Title);
    ASSERT_TRUE(RunUntilLoaded());
    // The rows must arrive in two places: the manager's own list and the shared table that
    // outlives it.
    ASSERT_EQ(dm->_localTxt.size(), 1u);
    EXPECT_EQ(dm->_localTxt[0].kor, "브린들");
    EXPECT_EQ(LocalTable::Shared()._localTxt.Count(), 1);
    EXPECT_FALSE(Logged("DataLoad Error"));
}

// The first load fills the table with one good row; the second meets a file that cannot be read.
TEST_F(StartupLoadTest, ADamagedDataFileKeepsTheOldTableAndStartUpStillCompletes) {
    WriteLocalData();
    Make();
    dm->isCheckVer = false;
    dm->Init(SCENE::Title);
    ASSERT_TRUE(RunUntilLoaded());
    ASSERT_TRUE(engine::WriteFileAtomic(pkg + "/ld.bin", "not a data file"));
    dm->isLoadGame = true;
    // The completion flag is still true from the first load, so RunUntilLoaded would return at
    // once. A callback added only now can come from nothing but the second load.
    bool again = false;
    dm->loadDataCompleteDelegate.Add(this, [&] { again = true; });
    dm->Init(SCENE::Title);
    for (int i = 0; i < 20 && !again; ++i) Frames(1);
    ASSERT_TRUE(again);
    EXPECT_TRUE(Logged("DataLoad Error -> "));
    // The count of 1 dates from the first load; clearing the table before the new data had been
    // decoded would leave 0.
    EXPECT_EQ(LocalTable::Shared()._localTxt.Count(), 1) << "the table keeps its rows";
}

TEST_F(StartupLoadTest, CallbacksRunInOrderAfterTheTwoManagersAndBeforeLoadCompleteIsSet) {
    std::vector<std::string> order;
    // The hooks are static and capture a local by reference, so they must not outlive the test;
    // TearDown resets them.
    DataMgr::soundMgrInit = [&] { order.push_back("sound"); };
    DataMgr::pushMgrInit = [&] { order.push_back("push"); };
    Make();
    dm->isCheckVer = false;
    // Only the addresses count. Each serves as the owner key of one callback, which lets
    // Remove(&b) pick out a single entry.
    int a = 0, b = 0, c = 0;
    dm->loadDataCompleteDelegate.Add(&a, [&] {
        order.push_back("title");
        // Callbacks run while the load still counts as unfinished, so code called from one must
        // not wait for IsLoadComplete.
        EXPECT_FALSE(dm->IsLoadComplete());
        EXPECT_FALSE(dm->isLoadGame);
    });
    dm->loadDataCompleteDelegate.Add(&b, [&] {
        order.push_back("main");
        // The list shrinks while it is being run. "game" comes right after "main" and must not be
        // skipped because of that.
        dm->loadDataCompleteDelegate.Remove(&b);  // a scene's initialisation takes itself out
    });
    dm->loadDataCompleteDelegate.Add(&c, [&] { order.push_back("game"); });
    dm->Init(SCENE::Title);
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(order, (std::vector<std::string>{"sound", "push", "title", "main", "game"}));
    // Three were added and one removed itself, which leaves two for a later load.
    EXPECT_EQ(dm->loadDataCompleteDelegate.Count(), 2u);
}

TEST_F(StartupLoadTest, AManagerInitThatThrowsIsLoggedAndTheCallbacksStillRun) {
    // An exception that escaped here would end the sequence before the callbacks and before
    // completion is set.
    DataMgr::soundMgrInit = [] { throw std::runtime_error("no audio device"); };
    Make();
    dm->isCheckVer = false;
    bool called = false;
    dm->loadDataCompleteDelegate.Add(this, [&] { called = true; });
    dm->Init(SCENE::Title);
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_TRUE(called);
    EXPECT_TRUE(Logged("SoundMgr.Init -> no audio device"));
}

TEST_F(StartupLoadTest, AfterACloudRestoreTheVersionCheckIsSkippedAndTheCallbacksRunAgain) {
    // The store version equals the app version 1.2.0, so the first run gives no reason to open the
    // store page; 7 only proves that the file was read.
    WriteVersionFile(Version("1.2.0", nlohmann::json::array(), 7));
    Make();
    int calls = 0;
    dm->loadDataCompleteDelegate.Add(this, [&] { ++calls; });
    dm->Init(SCENE::Title);
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(dm->lockStart, 7);
    EXPECT_EQ(calls, 1);

    // A newer store version now, which a version check would act on.
    WriteVersionFile(Version("2.0.0", nlohmann::json::array(), 3));
    // Marks the next Init as following a restore. The load clears it again before the callbacks
    // run.
    dm->isLoadGame = true;
    dm->currentMenu = Menu::Ing;
    dm->Init(SCENE::Title);
    EXPECT_TRUE(dm->IsLoadComplete()) << "stays true during the second start-up";
    // Waits on the call count because IsLoadComplete is already true and says nothing about this
    // second run.
    for (int i = 0; i < 20 && calls < 2; ++i) Frames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(dm->isLoadGame);
    // The three possible values tell the outcomes apart: 7 would mean Init kept the old value, 3
    // that the new version file was read, 11 that only the default was set.
    EXPECT_EQ(dm->lockStart, 11) << "Init gives the default and no version file replaced it";
    EXPECT_TRUE(Opened().empty());
}

TEST_F(StartupLoadTest, SnowIsFoundByNameAndLookedUpAgainOnceDestroyed) {
    Make();
    EXPECT_EQ(dm->Snow(), nullptr);
    engine::Object* first = engine::Object::Create("Particle System_snow");
    // This lookup leaves a pointer to the first object behind; returning it after the destruction
    // would hand out a dead object.
    EXPECT_EQ(dm->Snow(), first);
    engine::Object::Destroy(first);
    Frames(1);
    engine::Object* second = engine::Object::Create("Particle System_snow");
    EXPECT_EQ(dm->Snow(), second);
}

// Compares paths only, so no data file has to exist. END has no file and yields an empty name.
TEST_F(StartupLoadTest, LoadPathsFollowTheDataTestSwitch) {
    Make();
    EXPECT_EQ(DataMgr::GetBinFileName(DataMgr::DATA_TYPE::LOCALIZE), "ld");
    EXPECT_EQ(DataMgr::GetBinFileName(DataMgr::DATA_TYPE::END), "");
    EXPECT_EQ(dm->GetLoadPath(DataMgr::DATA_TYPE::LOCALIZE), pkg + "/ld.bin");
    dm->isDataTest = true;
    EXPECT_EQ(dm->GetLoadPath(DataMgr::DATA_TYPE::LOCALIZE), engine::Paths::PersistentDataPath() + "/ld.bin");
}

TEST_F(StartupLoadTest, DataTestModeReadsTheDataFileFromThePersistentFolder) {
    WriteLocalData();
    // Moved, not copied: the package folder is left without the file, so a filled table proves
    // that the persistent folder was read.
    fs::rename(pkg + "/ld.bin", engine::Paths::PersistentDataPath() + "/ld.bin");
    Make();
    dm->isCheckVer = false;
    dm->isDataTest = true;
    dm->Init(SCENE::Title);
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(dm->_localTxt.size(), 1u);
}

// First pins the shipped values, then feeds in a wrong type and broken JSON.
TEST(StartupSettingsTest, ReadsTheShippedFileAndToleratesBadOnes) {
    auto shipped = StartupSettings::Load(kAssets + "/settings.json");
    EXPECT_TRUE(shipped.isCheckVer);
    EXPECT_FALSE(shipped.isTestMode);
    EXPECT_FALSE(shipped.isDataTest);
    EXPECT_EQ(shipped.versionFileUrl, "version.json");
    EXPECT_EQ(shipped.testVersionFileUrl, "version_test.json");

    testsupport::TempDir dir;
    std::vector<std::string> warnings;
    ASSERT_TRUE(engine::WriteFileAtomic(dir.path() + "/s.json", R"({"isCheckVer": "no", "isTestMode": true})"));
    auto s = StartupSettings::Load(dir.path() + "/s.json", &warnings);
    // A text where a boolean belongs keeps the default true and gives one warning, while the valid
    // isTestMode beside it is still taken.
    EXPECT_TRUE(s.isCheckVer);
    EXPECT_TRUE(s.isTestMode);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("isCheckVer"), std::string::npos);
    ASSERT_TRUE(engine::WriteFileAtomic(dir.path() + "/s.json", "{{"));
    // Emptied so that the count below belongs to the broken JSON alone, which must give one
    // warning and default values.
    warnings.clear();
    EXPECT_TRUE(StartupSettings::Load(dir.path() + "/s.json", &warnings).isCheckVer);
    EXPECT_EQ(warnings.size(), 1u);
}

// Full web and file addresses pass unchanged and a plain relative name gets the package folder in
// front. A path that climbs out, an absolute path and an empty one give an empty result.
TEST(StartupSettingsTest, RelativeAddressesResolveInsideThePackageFolder) {
    engine::Paths::SetPackageDataPath("/opt/brindle/assets");
    EXPECT_EQ(ResolveAddress("version.json"), "file:///opt/brindle/assets/version.json");
    EXPECT_EQ(ResolveAddress("https://x.test/v.json"), "https://x.test/v.json");
    EXPECT_EQ(ResolveAddress("file:///tmp/v.json"), "file:///tmp/v.json");
    EXPECT_EQ(ResolveAddress("../secret"), "");
    EXPECT_EQ(ResolveAddress("/etc/passwd"), "");
    EXPECT_EQ(ResolveAddress(""), "");
    // The package path is shared by the whole process and this test has no fixture to restore it.
    engine::Paths::SetPackageDataPath(kAssets);
}

}  // namespace

// The record creation of a first start empties the preferences: a language asked for on the command line
// must survive it.
TEST_F(StartupLoadTest, ALanguageAskedForAtLaunchSurvivesTheFirstStartsEmptyPreferences) {
    engine::Device::SetSystemLanguageCode("de-DE");
    // Has to be set before Init. With a German device and preferences emptied by the first start,
    // "Korean" can only be in the store at the end if it was written after the clearing.
    StartupSettings::Current().language = "Korean";
    Make();
    dm->Init(SCENE::Title);
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(dm->Language(), SystemLanguage::Korean);
    EXPECT_EQ(engine::Prefs::GetString("language"), "Korean");
    EXPECT_TRUE(StartupSettings::Current().language.empty()) << "applied once, not on every later load";
}
