// The version check during start-up: store redirect, bundle downloads, re-downloads, deletions and bad input.
#include <gtest/gtest.h>

#include "data/BundleContent.h"
#include "startup_fixture.h"

using namespace startuptest;
using nlohmann::json;

namespace {

// Runs whole start-ups against version files and bundles written into a test package, then checks
// what was logged, stored and loaded. A test writes its files, builds or rebuilds the game
// objects, and calls Start, which turns the check on through Init and runs until loading completes
// or gives up. Tests with several starts share the stored files and the recorded download list
// across Restart, while the log checks see just the latest run. The lockStart value tells whether
// a version file took effect: it reads 11 when none was applied, and the file's own number
// otherwise.
class VersionCheckTest : public StartupFixture {
protected:
    // One run with the version check on; true when it completed.
    bool Start() {
        dm->Init(SCENE::Title);
        return RunUntilLoaded();
    }
    // Reads the stored copy by bundle name, not by the address it came from, so a test can compare
    // it with the bytes that were offered.
    std::string Held(const std::string& name) {
        std::string bytes;
        engine::ReadFile(AssetMgr::BundlePath(name), bytes);
        return bytes;
    }
    // A second, different bundle holding the same template name.
    std::string OfferOtherBundle(const std::string& file) {
        // Has to differ from the shipped bundle in a way that shows after loading: this one holds
        // a single image, the shipped one six, so LoadedImages returns 1 or 6 depending on which
        // was loaded. The prefab name stays MoreGameCtrl, because LoadedImages looks it up by that
        // name.
        std::string folder = data.path() + "/other";
        fs::create_directories(folder + "/images");
        fs::copy_file(kAssets + "/bundles/moregame/images/icon_tidytiles.png", folder + "/images/only.png",
                      fs::copy_options::overwrite_existing);
        EXPECT_TRUE(engine::WriteFileAtomic(folder + "/manifest.json", R"({"format":"brindle-bundle","version":1,
            "templates":[{"name":"MoreGameCtrl","component":"MoreGameCtrl","images":["images/only.png"],
            "data":{"_info":[]}}]})"));
        std::string error;
        std::string bytes = PackBundle(folder, error);
        EXPECT_FALSE(bytes.empty()) << error;
        EXPECT_TRUE(engine::WriteFileAtomic(pkg + "/bundles/" + file, bytes));
        return bytes;
    }
    // Returns 0 when no MoreGameCtrl prefab is loaded, so a bundle that failed to load gives a
    // count mismatch in the calling test and not a crash.
    size_t LoadedImages() {
        engine::Object* o = assets->FindPrefab("MoreGameCtrl");
        return o ? o->GetComponent<BundleContent>()->content.sprites.size() : 0;
    }
};

struct StoreCase {
    const char* app;
    const char* store;
    bool opensStore;
};

class StoreRedirectTest : public VersionCheckTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoreRedirectTest, OpensTheStoreAndStopsOnlyForANewerVersion) {
    WriteVersionFile(Version(GetParam().store));
    Make();
    // Must be set before Start, because Init begins the check that compares it with the store
    // version.
    dm->appVersion = GetParam().app;
    bool called = false;
    dm->loadDataCompleteDelegate.Add(this, [&] { called = true; });
    bool completed = Start();
    if (GetParam().opensStore) {
        ASSERT_EQ(Opened(), (std::vector<std::string>{"https://store.test/brindle"}));
        EXPECT_FALSE(completed);
        EXPECT_FALSE(called);
        // The version file written here carries 5, so 11 shows that a redirect stops before the
        // rest of the file is applied.
        EXPECT_EQ(dm->lockStart, 11) << "nothing after the comparison runs";
    } else {
        EXPECT_TRUE(Opened().empty());
        EXPECT_TRUE(completed);
        EXPECT_EQ(dm->lockStart, 5);
    }
}

// Only the positions both texts have are compared, and the first difference decides. "1.2" against
// "1.2.0" is therefore equal, and "0.9.1" against "1.0.0" is older although its 9 is greater than
// 0. An empty store version never redirects.
INSTANTIATE_TEST_SUITE_P(Cases, StoreRedirectTest,
                         ::testing::Values(StoreCase{"1.2.0", "1.2.1", true}, StoreCase{"1.2.0", "1.2.0", false},
                                           StoreCase{"1.2.0", "1.2", false}, StoreCase{"1.3.0", "1.2.5", false},
                                           StoreCase{"1.0.0", "0.9.1", false}, StoreCase{"1.2.5", "1.3.0", true},
                                           StoreCase{"1.2.0", "", false}));

// Replaces the handler that would take the address, so it has to record the call itself for
// Opened() to show the attempt. Returning false reports that the page did not open.
bool StoreCannotOpen(const std::string& url) {
    Opened().push_back(url);
    return false;
}

// Differs from the redirect test only in the handler's answer. When the store opens, start-up
// stops with lockStart at 11; when it can't, the same newer version lets the run complete and
// apply 5. Comparing with a one-element list also proves that the page was tried once.
TEST_F(VersionCheckTest, WithoutAStoreANewerVersionIsReportedOnceAndStartUpGoesOn) {
    engine::Browser::SetHandler(&StoreCannotOpen);
    WriteVersionFile(Version("9.0.0"));
    Make();
    ASSERT_TRUE(Start());
    EXPECT_EQ(Opened(), (std::vector<std::string>{"https://store.test/brindle"}));
    EXPECT_TRUE(Logged("Store page could not be opened -> https://store.test/brindle"));
    EXPECT_EQ(dm->lockStart, 5) << "the rest of the version file is applied";
}

// An unreadable store version counts as no update: it is logged with its text, no page opens, and
// the remaining values, here lockStart 5, still apply.
TEST_F(VersionCheckTest, ANonNumericVersionIsLoggedAndStartUpGoesOn) {
    WriteVersionFile(Version("1.2.beta"));
    Make();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Logged("Version Error -> \"1.2.beta\""));
    EXPECT_TRUE(Opened().empty());
    EXPECT_EQ(dm->lockStart, 5);
}

// Both files are present with different numbers, so 4 can only come from the test file and 9 would
// mean the normal one was read.
TEST_F(VersionCheckTest, TestModeReadsTheTestFile) {
    WriteVersionFile(Version("1.2.0", json::array(), 4), "version_test.json");
    WriteVersionFile(Version("1.2.0", json::array(), 9));
    Make();
    dm->isTestMode = true;
    ASSERT_TRUE(Start());
    EXPECT_EQ(dm->lockStart, 4);
}

// Five starts in a row over the same stored data, each depending on what the one before left
// behind, so the steps can't be reordered or split without rebuilding that state.
TEST_F(VersionCheckTest, BundlesAreDownloadedOnceAgainForANewVersionAndDeletedWhenNoLongerListed) {
    MakeRecord();
    OfferShippedBundle();
    WriteVersionFile(Version("1.2.0", json::array({Entry("moregame", "1", "bundles/moregame.ba")})));
    Restart();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Logged("Download Start -> moregame"));
    EXPECT_TRUE(Logged("Download Complete -> moregame"));
    EXPECT_EQ(DownloadList(), "moregame,1,MoreGameCtrl");
    EXPECT_EQ(LoadedImages(), 6u);

    // Same version: kept, not fetched again, still loaded.
    Restart();
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Logged("Download Start"));
    EXPECT_EQ(LoadedImages(), 6u);

    // A new version of the same name goes into the same file.
    std::string other = OfferOtherBundle("moregame2.ba");
    WriteVersionFile(Version("1.2.0", json::array({Entry("moregame", "2", "bundles/moregame2.ba")})));
    Restart();
    ASSERT_TRUE(Start());
    // The first start logged this line too; a count of one holds because Restart begins a fresh
    // log view.
    EXPECT_EQ(CountLogged("Download Start -> moregame"), 1);
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print both binary bundles.
    EXPECT_TRUE(Held("moregame") == other);
    EXPECT_EQ(DownloadList(), "moregame,2,MoreGameCtrl");
    EXPECT_EQ(LoadedImages(), 1u);

    // Listed no more: the file goes and nothing is loaded; the preference names it until the next start.
    WriteVersionFile(Version("1.2.0"));
    Restart();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Logged("DeleteFile -> " + AssetMgr::BundlePath("moregame")));
    EXPECT_FALSE(fs::exists(AssetMgr::BundlePath("moregame")));
    EXPECT_TRUE(assets->_prefab.empty());
    EXPECT_EQ(DownloadList(), "moregame,2,MoreGameCtrl");
    Restart();
    ASSERT_TRUE(Start());
    EXPECT_EQ(DownloadList(), "") << "a listed file that has gone empties the list";
}

// An entry lacking any address is skipped for download, yet its name still protects the held file
// from deletion. So version 1 of moregame stays although version 2 is listed, and extra, which was
// never held, gets no file.
TEST_F(VersionCheckTest, IncompleteEntriesAreNotDownloadedButKeepAnEarlierDownload) {
    MakeRecord();
    OfferShippedBundle();
    WriteVersionFile(Version("1.2.0", json::array({Entry("moregame", "1", "bundles/moregame.ba")})));
    Restart();
    ASSERT_TRUE(Start());
    json entry = Entry("moregame", "2", "bundles/moregame.ba");
    // One entry loses the key and the other has it empty; both must count as incomplete.
    entry.erase("url_ios");
    json fresh = Entry("extra", "1", "bundles/moregame.ba");
    fresh["url_ios"] = "";
    WriteVersionFile(Version("1.2.0", json::array({entry, fresh})));
    Restart();
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Logged("Download Start"));
    EXPECT_TRUE(fs::exists(AssetMgr::BundlePath("moregame")));
    EXPECT_FALSE(fs::exists(AssetMgr::BundlePath("extra")));
    EXPECT_EQ(DownloadList(), "moregame,1,MoreGameCtrl");
    EXPECT_EQ(LoadedImages(), 6u);
}

TEST_F(VersionCheckTest, WithUpdatesOffListedBundlesStayAndAreLoaded) {
    MakeRecord();
    OfferShippedBundle();
    WriteVersionFile(Version("1.2.0", json::array({Entry("moregame", "1", "bundles/moregame.ba")})));
    Restart();
    ASSERT_TRUE(Start());
    // The list is empty, which would delete the held bundle if updates were on, so its survival
    // shows that the switch also turns off deletion.
    WriteVersionFile(Version("1.2.0", json::array(), 5, /*update=*/false));
    Restart();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(fs::exists(AssetMgr::BundlePath("moregame")));
    EXPECT_EQ(LoadedImages(), 6u);
}

struct BadInput {
    const char* label;
    std::string versionText;  // "" leaves the version file absent
    const char* logged;
};

class BadVersionInputTest : public VersionCheckTest, public ::testing::WithParamInterface<BadInput> {};

// The first start applies lockStart 6 and stores a bundle; the second reads the bad input. Ending
// at 11, not 6 or "twelve", shows that nothing was taken from the bad file, while the recorded
// list and the six images show that held bundles load without a usable version file.
TEST_P(BadVersionInputTest, IsLoggedChangesNothingAndStillLoadsWhatIsHeld) {
    MakeRecord();
    OfferShippedBundle();
    WriteVersionFile(Version("1.2.0", json::array({Entry("moregame", "1", "bundles/moregame.ba")}), 6));
    Restart();
    ASSERT_TRUE(Start());
    ASSERT_EQ(LoadedImages(), 6u);

    if (GetParam().versionText.empty()) fs::remove(pkg + "/version.json");
    else WriteVersionText(GetParam().versionText);
    Restart();
    ASSERT_TRUE(Start()) << GetParam().label;
    EXPECT_TRUE(Logged(GetParam().logged)) << GetParam().label;
    EXPECT_EQ(dm->lockStart, 11);
    EXPECT_EQ(DownloadList(), "moregame,1,MoreGameCtrl");
    EXPECT_EQ(LoadedImages(), 6u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadVersionInputTest,
    ::testing::Values(BadInput{"absent", "", "Version Check Error -> "},
                      BadInput{"not json", "<html>Bad gateway</html>", "Exception : "},
                      BadInput{"wrong type", R"({"aVer":"1.2.0","lockStart":"twelve"})", "Exception : lockStart"},
                      BadInput{"wrong list", R"({"aVer":"1.2.0","_assetBundleList":7})", "Exception : _assetBundleList"}),
    [](const auto& info) {
        std::string n = info.param.label;
        // GoogleTest accepts only letters, digits and underscores in parameter names, so "not
        // json" becomes "not_json".
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

TEST_F(VersionCheckTest, AFailedDownloadIsLoggedNotRecordedAndTriedAgainNextTime) {
    MakeRecord();
    WriteVersionFile(Version("1.2.0", json::array({Entry("moregame", "1", "bundles/missing.ba")})));
    Restart();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Logged("Download Error -> "));
    EXPECT_TRUE(Logged("Download Fail -> moregame"));
    // "<absent>" means the preference was never written, unlike the empty string left once a
    // recorded file has gone.
    EXPECT_EQ(DownloadList(), "<absent>");
    EXPECT_FALSE(fs::exists(AssetMgr::BundlePath("moregame")));

    // The version file is unchanged; only the missing bundle appears. The retry happens because
    // the failure recorded nothing.
    OfferShippedBundle("missing.ba");
    Restart();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Logged("Download Complete -> moregame"));
    EXPECT_EQ(LoadedImages(), 6u);
}

// The fetch itself succeeds here, so the rejection comes from checking the content, and the bytes
// must not stay under the bundle's path.
TEST_F(VersionCheckTest, ADownloadThatIsNoBundleIsNotKept) {
    MakeRecord();
    ASSERT_TRUE(engine::WriteFileAtomic(pkg + "/bundles/moregame.ba", "<html>404</html>"));
    WriteVersionFile(Version("1.2.0", json::array({Entry("moregame", "1", "bundles/moregame.ba")})));
    Restart();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Logged("is not a bundle"));
    EXPECT_TRUE(Logged("Download Fail -> moregame"));
    EXPECT_FALSE(fs::exists(AssetMgr::BundlePath("moregame")));
}

TEST_F(VersionCheckTest, AHeldBundleThatWasDamagedIsLoggedAndStartUpCompletes) {
    MakeRecord();
    OfferShippedBundle();
    WriteVersionFile(Version("1.2.0", json::array({Entry("moregame", "1", "bundles/moregame.ba")})));
    Restart();
    ASSERT_TRUE(Start());
    std::string bytes = Held("moregame");
    // The recorded version still matches the listed one, so the check fetches nothing and loading
    // meets the cut file. Start-up must log that and complete without prefabs.
    ASSERT_TRUE(engine::WriteFileAtomic(AssetMgr::BundlePath("moregame"), bytes.substr(0, bytes.size() / 3)));
    Restart();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Logged("Failed to load AssetBundle!"));
    EXPECT_TRUE(assets->_prefab.empty());
}

TEST_F(VersionCheckTest, BundleNamesAndAddressesThatWouldLeaveTheirFolderAreRefused) {
    MakeRecord();
    OfferShippedBundle();
    // Each entry is bad in one respect only: the first has a usable address but a climbing name,
    // the second a plain name but a climbing address. Each refusal therefore has its own log line
    // to match.
    WriteVersionFile(Version("1.2.0", json::array({Entry("../../escaped", "1", "bundles/moregame.ba"),
                                       Entry("sneaky", "1", "../../../../etc/hostname")})));
    Restart();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Logged("unsafe bundle name \"../../escaped\""));
    EXPECT_TRUE(Logged("unusable address \"../../../../etc/hostname\""));
    EXPECT_FALSE(fs::exists(fs::path(engine::Paths::PersistentDataPath()).parent_path() / "escaped.ba"));
    EXPECT_FALSE(fs::exists(AssetMgr::BundlePath("sneaky")));
}

TEST_F(VersionCheckTest, TheShippedFilesRunTheWholePathOnOneMachine) {
    engine::Paths::SetPackageDataPath(kAssets);
    // Settings are loaded after the package path is switched, so that they come from the shipped
    // assets.
    StartupSettings::Current() = StartupSettings::LoadFromPackage();
    MakeRecord();
    Restart();
    // Uses the program's real version, so an empty Opened() also shows that the shipped version
    // file doesn't announce a newer one.
    dm->appVersion = engine::Device::AppVersion();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(Logged("Download Complete -> moregame"));
    EXPECT_EQ(dm->lockStart, 11);
    ASSERT_NE(assets->FindPrefab("MoreGameCtrl"), nullptr);
    EXPECT_EQ(LoadedImages(), 6u);
}

}  // namespace
