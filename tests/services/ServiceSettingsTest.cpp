// The services settings: defaults, the per-user file over the package's, and bad values skipped.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "services/ServiceSettings.h"

namespace {

class ServiceSettingsTest : public testsupport::EngineFixture {};

TEST_F(ServiceSettingsTest, TheUsersFileOverridesThePackagesKeyByKey) {
    std::string package = data.path() + "/assets";
    engine::Paths::EnsureDir(package);
    std::string oldPackage = engine::Paths::PackageDataPath();
    engine::Paths::SetPackageDataPath(package);
    ASSERT_TRUE(engine::WriteFileAtomic(package + "/services.json", R"({"playerName":"Pkg","declineSignIn":true})"));
    ASSERT_TRUE(engine::WriteFileAtomic(engine::Paths::PersistentDataPath() + "/services.json",
                                        R"({"playerName":"Mine","cloudFolder":"/srv/shared"})"));
    ServiceSettings s = ServiceSettings::Load();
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
    for (Case c : {Case{"not json", 1}, Case{"[1]", 1}, Case{R"({"declineSignIn":"yes","playerName":3})", 2},
                   Case{R"({"cloudStore":"remote"})", 1}, Case{R"({"analyticsAvailable":false})", 0}}) {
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
    engine::Paths::SetPersistentDataPath("/home/u/.local/share/brindle/");
    EXPECT_EQ(s.CloudFolder(), "/home/u/.local/share/brindle-cloud");
}

}  // namespace

namespace {

TEST(ShippedServiceSettingsTest, ThePackagesFileReadsCleanlyAndKeepsTheLocalDefaults) {
    std::string text;
    ASSERT_TRUE(engine::ReadFile(std::string(BRINDLE_SOURCE_ASSETS) + "/services.json", text));
    ServiceSettings s;
    int before = engine::Log::Count(engine::LogType::Error);
    EXPECT_TRUE(s.Apply(text, "services.json"));
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error), before);
    EXPECT_EQ(s.gameService, "local");
    EXPECT_EQ(s.cloudStore, "local");
    EXPECT_FALSE(s.declineSignIn);
    EXPECT_TRUE(s.analyticsAvailable);
}

}  // namespace
