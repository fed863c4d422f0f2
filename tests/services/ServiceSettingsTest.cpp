// The services settings: defaults, the per-user file over the package's, and bad values skipped.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "services/ServiceSettings.h"

namespace {

// Checks how settings are built up: defaults first, then the package's file, then the user's, each
// replacing only the keys it holds. Apply merges one JSON text into an existing object and logs an
// error for each value it rejects, leaving the earlier value in place. The error counter runs on
// across tests, so each check compares it with a reading taken just before Apply.
class ServiceSettingsTest : public testsupport::EngineFixture {};

TEST_F(ServiceSettingsTest, TheUsersFileOverridesThePackagesKeyByKey) {
    std::string package = data.path() + "/assets";
    engine::Paths::EnsureDir(package);
    std::string oldPackage = engine::Paths::PackageDataPath();
    engine::Paths::SetPackageDataPath(package);
    // Each key tests one route: playerName is in both files, declineSignIn only in the package's,
    // cloudFolder only in the user's, and gameService in neither.
    ASSERT_TRUE(engine::WriteFileAtomic(package + "/services.json", R"({"playerName":"Pkg","declineSignIn":true})"));
    ASSERT_TRUE(engine::WriteFileAtomic(engine::Paths::PersistentDataPath() + "/services.json",
                                        R"({"playerName":"Mine","cloudFolder":"/srv/shared"})"));
    ServiceSettings s = ServiceSettings::Load();
    // The package path is global, so it is put back as soon as Load has read the files.
    engine::Paths::SetPackageDataPath(oldPackage);
    EXPECT_EQ(s.playerName, "Mine");
    EXPECT_TRUE(s.declineSignIn);
    EXPECT_EQ(s.CloudFolder(), "/srv/shared");
    EXPECT_EQ(s.gameService, "local");
}

TEST_F(ServiceSettingsTest, BadValuesAreLoggedAndLeaveTheValueBefore) {
    struct Case {
        const char* json;
        int errors;
    };
    // Values are judged one at a time: a text that cannot be used as a whole costs one error,
    // while two keys of the wrong type cost two. The last case is valid and shows that a good
    // value logs nothing.
    for (Case c : {Case{"not json", 1}, Case{"[1]", 1}, Case{R"({"declineSignIn":"yes","playerName":3})", 2},
                   Case{R"({"cloudStore":"remote"})", 1}, Case{R"({"analyticsAvailable":false})", 0}}) {
        // A new object for each case, so no value carries over from the one before.
        ServiceSettings s;
        int before = engine::Log::Count(engine::LogType::Error);
        s.Apply(c.json, "test");
        EXPECT_EQ(engine::Log::Count(engine::LogType::Error) - before, c.errors) << c.json;
        EXPECT_FALSE(s.declineSignIn) << c.json;
        EXPECT_EQ(s.cloudStore, "local") << c.json;
        EXPECT_EQ(s.playerName, "") << c.json;
    }
}

TEST_F(ServiceSettingsTest, TheDefaultCloudFolderSitsBesideThePersistentFolder) {
    ServiceSettings s;
    engine::Paths::SetPersistentDataPath("/home/u/.local/share/brindle");
    EXPECT_EQ(s.CloudFolder(), "/home/u/.local/share/brindle-cloud");
    // A trailing slash has to be dropped before "-cloud" is added, or the result would be
    // brindle/-cloud, a folder inside the persistent one.
    engine::Paths::SetPersistentDataPath("/home/u/.local/share/brindle/");
    EXPECT_EQ(s.CloudFolder(), "/home/u/.local/share/brindle-cloud");
}

TEST_F(ServiceSettingsTest, OnlineNeedsAUsableServerAddress) {
    struct Case {
        const char* json;
        const char* game;    // the game service after the file
        const char* server;  // serverUrl after the file
        int errors;
    };
    // A missing address costs one error, for the service that cannot go online. A bad one costs
    // two, for the address itself and for the fallback, and serverUrl stays empty. The bad ones
    // have another scheme, a space, a user part before the host, or no host.
    for (Case c : {Case{R"({"gameService":"online","serverUrl":"http://127.0.0.1:8787"})", "online",
                        "http://127.0.0.1:8787", 0},
                   // No address to go online to: every online service falls back to the local one.
                   Case{R"({"gameService":"online"})", "local", "", 1},
                   Case{R"({"gameService":"online","serverUrl":"file:///etc/passwd"})", "local", "", 2},
                   Case{R"({"gameService":"online","serverUrl":"http://a b"})", "local", "", 2},
                   Case{R"({"gameService":"online","serverUrl":"http://evil@host"})", "local", "", 2},
                   Case{R"({"gameService":"online","serverUrl":"https://"})", "local", "", 2}}) {
        ServiceSettings s;
        int before = engine::Log::Count(engine::LogType::Error);
        s.Apply(c.json, "test");
        EXPECT_EQ(engine::Log::Count(engine::LogType::Error) - before, c.errors) << c.json;
        EXPECT_EQ(s.gameService, c.game) << c.json;
        EXPECT_EQ(s.serverUrl, c.server) << c.json;
    }
}

TEST_F(ServiceSettingsTest, UseServerSwitchesEveryServiceForTheRun) {
    ServiceSettings s;
    s.UseServer("http://127.0.0.1:9000");
    // Pointers to the members let one loop check all five services, and a failure would point to
    // the same line for each.
    for (const std::string* f : {&s.gameService, &s.cloudStore, &s.notifications, &s.analytics, &s.content})
        EXPECT_EQ(*f, "online");
    EXPECT_TRUE(s.AnyOnline());
    EXPECT_FALSE(ServiceSettings{}.AnyOnline());
}

}  // namespace

namespace {

TEST(ShippedServiceSettingsTest, ThePackagesFileReadsCleanlyAndKeepsTheLocalDefaults) {
    std::string text;
    // Read from the source tree through a path fixed at build time, so the user's file cannot
    // affect the result.
    ASSERT_TRUE(engine::ReadFile(std::string(BRINDLE_SOURCE_ASSETS) + "/services.json", text));
    ServiceSettings s;
    int before = engine::Log::Count(engine::LogType::Error);
    // Apply returns true for a text it could use; the unchanged error count then shows that no
    // single value was skipped.
    EXPECT_TRUE(s.Apply(text, "services.json"));
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error), before);
    EXPECT_EQ(s.gameService, "local");
    EXPECT_EQ(s.cloudStore, "local");
    EXPECT_FALSE(s.declineSignIn);
    EXPECT_TRUE(s.analyticsAvailable);
}

}  // namespace
