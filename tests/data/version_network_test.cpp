// The version check against a server on loopback that answers as broken and hostile servers do: start-up always
// ends, within its time, holding no answer past its cap, and a first start keeps what it downloaded.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LoopbackHttpServer.h"
#include "engine/platform/Web.h"
#include "startup_fixture.h"

using namespace startuptest;
using testsupport::HttpAnswer;
using testsupport::LoopbackHttpServer;
using nlohmann::json;

namespace {

class VersionNetworkTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        engine::ReadFile(kAssets + "/bundles/moregame.ba", bundle);
        ASSERT_GT(bundle.size(), 1000u);
    }
    void TearDown() override {
        server.Stop();
        engine::Web::Shutdown();
        StartupFixture::TearDown();
    }
    // The version file at addr, read by the next start.
    void PointAt(const std::string& addr) { versionUrl = addr; }
    // One start with the check on; frames run until the load completes, bounded in count and in real time
    // (the network answers on its own clock).
    bool Start(double checkSeconds = 5) {
        dm->versionFileUrl = versionUrl;
        dm->networkLimits = limits.value_or(dm->networkLimits);
        dm->networkLimits.checkSeconds = checkSeconds;
        dm->Init(SCENE::Title);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int i = 0; i < 200000 && std::chrono::steady_clock::now() < deadline; ++i) {
            if (dm->IsLoadComplete()) return true;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return dm->IsLoadComplete();
    }
    json Listing(size_t count, const std::string& path = "/moregame.ba") {
        json list = json::array();
        for (size_t i = 0; i < count; ++i)
            list.push_back(Entry(count == 1 ? "moregame" : "b" + std::to_string(i), "1", server.Url(path)));
        return list;
    }
    size_t HeldBundles() {
        size_t n = 0;
        for (auto& e : fs::directory_iterator(engine::Paths::PersistentDataPath()))
            if (e.path().extension() == ".ba") ++n;
        return n;
    }

    LoopbackHttpServer server;
    std::string bundle, versionUrl;
    std::optional<DataMgr::NetworkLimits> limits;
};

TEST_F(VersionNetworkTest, EveryBrokenAnswerToTheVersionFileEndsTheCheckAndStartUpGoesOn) {
    const std::string good = Version("1.2.0", json::array(), 5).dump();
    fs::create_directories(data.path() + "/local");
    ASSERT_TRUE(engine::WriteFileAtomic(data.path() + "/local/version.json", Version("9.9.9", json::array(), 3).dump()));
    struct Case {
        const char* name;
        HttpAnswer answer;
        bool refused;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"404", HttpAnswer::Status(404), false, "HTTP 404"},
        {"500", HttpAnswer::Status(500), false, "HTTP 500"},
        {"refused", HttpAnswer::Ok(good), true, "Version Check Error -> "},
        {"slow", HttpAnswer::Slow(60, good), false, "Version Check Error -> "},
        {"endless", HttpAnswer::Endless(), false, "larger than 65536 bytes"},
        {"truncated", HttpAnswer::Truncated(good), false, "Version Check Error -> "},
        {"oversized", HttpAnswer::OfSize(100 * 1024), false, "larger than 65536 bytes"},
        {"redirect to a file", HttpAnswer::RedirectTo("file://" + data.path() + "/local/version.json"), false,
         "Version Check Error -> "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("/") + c.name;
        server.Set(path, c.answer);
        PointAt(c.refused ? LoopbackHttpServer::RefusedUrl(path) : server.Url(path));
        Restart();
        ASSERT_TRUE(Start(1.0));
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_EQ(dm->lockStart, 11) << "nothing of a broken answer is applied";
        EXPECT_TRUE(Opened().empty());
    }
    // The same server answering well is applied.
    server.Set("/good", HttpAnswer::Ok(good));
    PointAt(server.Url("/good"));
    Restart();
    ASSERT_TRUE(Start());
    EXPECT_EQ(dm->lockStart, 5);
    // An endless answer ended at its cap: what was sent stays near it, never the gigabyte the server offers.
    EXPECT_LT(server.BytesSent(), uint64_t{64} << 20);
}

TEST_F(VersionNetworkTest, ARelativeBundleAddressIsFetchedBesideAVersionFileFromAServer) {
    MakeRecord();
    server.Set("/v1/content/bundles/moregame.ba", HttpAnswer::Ok(bundle));
    json list = json::array({Entry("moregame", "1", "bundles/moregame.ba")});
    server.Set("/v1/content/version.json", HttpAnswer::Ok(Version("1.2.0", list).dump()));
    PointAt(server.Url("/v1/content/version.json"));
    Restart();
    ASSERT_TRUE(Start());
    EXPECT_EQ(server.Hits("/v1/content/bundles/moregame.ba"), 1);
    EXPECT_EQ(HeldBundles(), 1u);
}

TEST_F(VersionNetworkTest, TenThousandListedBundlesAreCutToTheFirstSixtyFour) {
    MakeRecord();
    // Such a listing is far over the version file's 64 KiB; allowing its size here shows the count's own cap.
    limits = DataMgr::NetworkLimits{};
    limits->versionFileBytes = 8u << 20;
    server.Set("/moregame.ba", HttpAnswer::Ok(bundle));
    server.Set("/version.json", HttpAnswer::Ok(Version("1.2.0", Listing(10000)).dump()));
    PointAt(server.Url("/version.json"));
    Restart();
    ASSERT_TRUE(Start(60));
    EXPECT_TRUE(Logged("lists 10000 bundles; only the first 64 are used"));
    EXPECT_EQ(server.Hits("/moregame.ba"), 64);
    EXPECT_EQ(HeldBundles(), 64u);
}

TEST_F(VersionNetworkTest, ABundleOverItsCapIsDroppedAndLoggedWhileItStreams) {
    MakeRecord();
    limits = DataMgr::NetworkLimits{};
    limits->bundleBytes = bundle.size() + 10;
    for (const char* path : {"/endless.ba", "/oversized.ba"}) {
        SCOPED_TRACE(path);
        server.Set("/endless.ba", HttpAnswer::Endless());
        server.Set("/oversized.ba", HttpAnswer::OfSize(8u << 20));
        server.Set("/version.json", HttpAnswer::Ok(Version("1.2.0", Listing(1, path)).dump()));
        PointAt(server.Url("/version.json"));
        Restart();
        ASSERT_TRUE(Start());
        EXPECT_TRUE(Logged("Download Error -> moregame: answer larger than " + std::to_string(bundle.size() + 10)));
        EXPECT_TRUE(Logged("Download Fail -> moregame"));
        EXPECT_EQ(HeldBundles(), 0u);
        EXPECT_EQ(DownloadList(), "<absent>");
    }
}

TEST_F(VersionNetworkTest, TheDownloadsOfOneStartStopAtTheirTotal) {
    MakeRecord();
    limits = DataMgr::NetworkLimits{};
    // Room for two bundles and a half.
    limits->totalBytes = bundle.size() * 5 / 2;
    server.Set("/moregame.ba", HttpAnswer::Ok(bundle));
    server.Set("/version.json", HttpAnswer::Ok(Version("1.2.0", Listing(4)).dump()));
    PointAt(server.Url("/version.json"));
    Restart();
    ASSERT_TRUE(Start());
    EXPECT_EQ(HeldBundles(), 2u);
    EXPECT_EQ(CountLogged("Download Complete -> "), 2);
    EXPECT_EQ(CountLogged("Download Fail -> "), 2);
}

TEST_F(VersionNetworkTest, ASlowBundleDoesNotHoldTheTitleAndIsFetchedAtTheNextStart) {
    MakeRecord();
    server.Set("/moregame.ba", HttpAnswer::Slow(120, bundle));
    server.Set("/version.json", HttpAnswer::Ok(Version("1.2.0", Listing(1)).dump()));
    PointAt(server.Url("/version.json"));
    Restart();
    // The check's whole budget is one second; the bundle would take two minutes.
    ASSERT_TRUE(Start(1.0));
    EXPECT_TRUE(Logged("Download Fail -> moregame"));
    EXPECT_EQ(HeldBundles(), 0u);
    EXPECT_EQ(DownloadList(), "<absent>") << "not recorded, so tried again";
    server.Set("/moregame.ba", HttpAnswer::Ok(bundle));
    Restart();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Logged("Download Complete -> moregame"));
    EXPECT_EQ(DownloadList(), "moregame,1,MoreGameCtrl");
}

TEST_F(VersionNetworkTest, TheFirstStartKeepsTheBundleListItHasJustRecorded) {
    // No record yet: this is the player's very first start, and it downloads the listed bundle.
    server.Set("/moregame.ba", HttpAnswer::Ok(bundle));
    server.Set("/version.json", HttpAnswer::Ok(Version("1.2.0", Listing(1)).dump()));
    PointAt(server.Url("/version.json"));
    Restart();
    ASSERT_TRUE(Start());
    Frames(2);
    EXPECT_TRUE(Logged("Download Complete -> moregame"));
    ASSERT_TRUE(fs::exists(dm->UserDataPath())) << "the first record was made in this start";
    EXPECT_EQ(DownloadList(), "moregame,1,MoreGameCtrl");
    Restart();
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Logged("Download Start"));
    EXPECT_EQ(server.Hits("/moregame.ba"), 1);
    EXPECT_NE(assets->FindPrefab("MoreGameCtrl"), nullptr);
}

}  // namespace
