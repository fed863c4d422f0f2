// Analytics batches for the server: 50 events make a batch, an older batch goes after 30 s, and a pause sends what
// there is; each batch waits in the outbox (here towards a closed port, so nothing leaves).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "engine/platform/Web.h"
#include "services/online/OnlineAnalytics.h"
#include "services/online/Outbox.h"
#include "services/online/ServerClient.h"

namespace {

class OnlineAnalyticsTest : public testsupport::EngineFixture {
protected:
    void TearDown() override {
        engine::Web::Shutdown();
        testsupport::EngineFixture::TearDown();
    }
    // The events of each batch waiting in the outbox.
    std::vector<size_t> Batches() const {
        std::vector<size_t> sizes;
        for (const auto& e : outbox->Entries()) sizes.push_back(nlohmann::json::parse(e.body)["events"].size());
        return sizes;
    }
    ServerClient client{ServerClient::Config{"http://127.0.0.1:1", "device", "Player", "", 1, [] { return 1000; }}};
    std::shared_ptr<Outbox> outbox = std::make_shared<Outbox>(client, "");
    OnlineAnalytics analytics{outbox, [] { return int64_t{1767225600}; }};
};

TEST_F(OnlineAnalyticsTest, FiftyEventsMakeABatchAndAnOlderOneGoesAfterThirtySeconds) {
    analytics.Poll(100);
    for (int i = 0; i < 49; ++i) analytics.LogEvent("level_up", {{"level", int64_t{i}}});
    EXPECT_EQ(Batches(), std::vector<size_t>{});
    analytics.LogEvent("share", {{"content_type", std::string("picture")}});
    EXPECT_EQ(Batches(), std::vector<size_t>{50});

    analytics.LogEvent("level_up", {});
    analytics.Poll(129);
    EXPECT_EQ(Batches(), std::vector<size_t>{50}) << "29 s old: it waits";
    analytics.Poll(130);
    EXPECT_EQ(Batches(), (std::vector<size_t>{50, 1}));

    analytics.LogEvent("post_score", {{"score", int64_t{57}}});
    analytics.Flush();  // the game pauses
    EXPECT_EQ(Batches(), (std::vector<size_t>{50, 1, 1}));
    const auto last = nlohmann::json::parse(outbox->Entries().back().body)["events"][0];
    EXPECT_EQ(last["event"], "post_score");
    EXPECT_EQ(last["time"], 1767225600);
    EXPECT_EQ(last["params"]["score"], 57);
}

}  // namespace
