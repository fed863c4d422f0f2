// Analytics events: the names and parameters of each operation, nothing while unavailable, the local event log.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "data/RecordEvents.h"
#include "engine/core/Log.h"
#include "services/LocalAnalytics.h"

namespace {

// Checks the events that FirebaseMgr's static calls hand to the analytics back end. SendAll makes
// one call of each kind, and the tests compare what arrives with the manager available,
// unavailable or gone from the world. One test swaps in the back end that writes a JSON-lines
// file, and the last two follow the path from a first clear in the record, through the
// RecordEvents hook, to the manager that owns it.
class FirebaseMgrTest : public testsupport::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        MakeDataMgrObject();
    }
    void SendAll() {
        FirebaseMgr::LogEvent("ClearCount_3", "1", 1);
        FirebaseMgr::LogClear(3);
        FirebaseMgr::LogPostScore(1234);
        FirebaseMgr::LogShare("Boast", "1");
        FirebaseMgr::LogContentType("MoreGameLinked", "icon_tiles");
    }
};

// Strings are quoted and integers are not, so a parameter sent as the text "1" cannot pass for the
// number 1.
std::string Text(const AnalyticsParameter& p) {
    if (auto* i = std::get_if<int64_t>(&p.value)) return p.name + "=" + std::to_string(*i);
    return p.name + "=\"" + std::get<std::string>(p.value) + "\"";
}

TEST_F(FirebaseMgrTest, EachOperationSendsItsEventWithItsParameters) {
    SendAll();
    std::vector<std::string> got;
    for (const auto& e : analytics->events) {
        std::string line = e.name;
        for (const auto& p : e.parameters) line += " " + Text(p);
        got.push_back(line);
    }
    EXPECT_EQ(got, (std::vector<std::string>{
                       "ClearCount_3 1=1",
                       "level_up level=3",
                       "post_score score=1234",
                       "share content_type=\"Boast\" item_id=\"1\"",
                       "select_content content_type=\"MoreGameLinked\" item_id=\"icon_tiles\"",
                   }));
}

TEST_F(FirebaseMgrTest, WhileUnavailableNoEventIsSentAndNoErrorReported) {
    firebase->isAvailable = false;
    // Errors and warnings are added together, so a new one of either kind changes the sum.
    int errors = engine::Log::Count(engine::LogType::Error) + engine::Log::Count(engine::LogType::Warning);
    SendAll();
    // A positive score also logs an event on its way through PlatformMgr, so this covers the
    // indirect route as well.
    platform->ReportScore(PlatformMgr::L_Competition, 50, [] {});
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error) + engine::Log::Count(engine::LogType::Warning), errors);
}

TEST_F(FirebaseMgrTest, WithoutTheManagerNothingIsSent) {
    // Resetting the world takes the manager away; the static calls must then do nothing instead of
    // relying on an instance.
    engine::World::Reset();
    SendAll();
    EXPECT_TRUE(analytics->events.empty());
}

TEST_F(FirebaseMgrTest, AvailabilityComesFromTheServicesSettings) {
    ServiceSettings off;
    off.analyticsAvailable = false;
    // The settings must be in place before the component is added, because availability is already
    // decided when AddComponent returns.
    Services::SetSettings(off);
    engine::Object* o = engine::Object::Create("Another");
    EXPECT_FALSE(o->AddComponent<FirebaseMgr>()->isAvailable);
}

TEST_F(FirebaseMgrTest, TheLocalBackEndAppendsOneJsonLinePerEvent) {
    std::string path = engine::Paths::PersistentDataPath() + "/analytics.jsonl";
    // The fixed clock makes the "time" field predictable: 77 in the line checked below.
    Services::SetAnalytics(std::make_shared<LocalAnalytics>(path, [] { return int64_t{77}; }));
    FirebaseMgr::LogPostScore(5);
    FirebaseMgr::LogShare("SharePicture", "1");
    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    // Each line is parsed on its own, and a line that is not complete JSON makes parse throw,
    // which fails the test.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (nlohmann::json{{"time", 77}, {"event", "post_score"}, {"params", {{"score", 5}}}}));
    EXPECT_EQ(lines[1]["event"], "share");
    EXPECT_EQ(lines[1]["params"], (nlohmann::json{{"content_type", "SharePicture"}, {"item_id", "1"}}));
}


TEST_F(FirebaseMgrTest, FirstClearsOfTheRecordSendACountForTheFirstNineAndEveryTenth) {
    dataMgr->InitUserData();
    dataMgr->SetStageData();
    // Clears 1 to 31 give counts for 1 to 9 and then for 10, 20 and 30, twelve in all, while
    // level_up is sent for all 31.
    for (int n = 1; n <= 31; ++n) dataMgr->AddClearStage(n, 10, 9);
    dataMgr->AddClearStage(5, 10, 9);  // cleared again: no event
    std::vector<std::string> counts;
    int levels = 0;
    for (const auto& e : analytics->events) {
        // rfind with position 0 is a prefix test, and 11 is the length of "ClearCount_", which
        // leaves just the number.
        if (e.name.rfind("ClearCount_", 0) == 0) counts.push_back(e.name.substr(11));
        if (e.name == "level_up") ++levels;
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "20", "30"}));
    EXPECT_EQ(levels, 31);
}

TEST_F(FirebaseMgrTest, AManagerGoneLeavesTheRecordsHookToTheOneThatReplacedIt) {
    // A new scene's manager wakes before the old one is destroyed.
    FirebaseMgr* next = engine::Object::Create("NextScene")->AddComponent<FirebaseMgr>();
    // The old manager is gone once the frame has run. It may release the hook only if it still
    // owns it; clearing it regardless would cut off the new manager.
    engine::Object::Destroy(firebase->gameObject());
    engine::World::Get().Frame();
    EXPECT_EQ(RecordEvents::FirstClear().Owner(), next);
}

}  // namespace
