// The network back ends one by one against the real server: a refused rank score, a cloud write that meets a newer
// copy, topic messages, and an outbox that keeps its order and its bounds across a restart.
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "OnlineFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Web.h"
#include "services/online/OnlineCloudStore.h"
#include "services/online/OnlineGameService.h"
#include "services/online/OnlineRemoteMessaging.h"
#include "services/online/Outbox.h"
#include "services/online/ServerClient.h"

namespace online {
namespace {
namespace fs = std::filesystem;

// Runs the web layer until done() holds, for at most ten seconds.
template <class Pred>
bool PumpUntil(Pred done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end) {
        engine::Web::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

// Runs the web layer for a while, to see that nothing more arrives.
void PumpFor(double seconds, const std::function<void()>& each) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        engine::Web::Poll();
        each();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

class OnlineClientTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // The topic cursors live in the preferences: in the test's own folder.
        engine::Paths::SetPersistentDataPath(root_ + "/prefs");
        engine::Prefs::DeleteAll();
    }

    std::shared_ptr<ServerClient> Client(const std::string& device, const std::string& url = "") {
        ServerClient::Config c;
        c.baseUrl = url.empty() ? server_.Url() : url;
        c.deviceId = device;
        c.playerName = device;
        c.tokenPath = root_ + "/" + device + "-token.json";
        return std::make_shared<ServerClient>(c);
    }
};

TEST_F(OnlineClientTest, ARefusedRankScoreIsLoggedWithTheServersReasonAndLeavesNothingWaiting) {
    auto client = Client("device-refused-1");
    auto outbox = std::make_shared<Outbox>(*client, root_ + "/outbox.json");
    OnlineGameService game(client, outbox, false);
    bool signedIn = false, done = false, accepted = true;
    std::string error;
    game.AuthenticateLocalUser([&](bool ok, const std::string&) { signedIn = ok; });
    ASSERT_TRUE(PumpUntil([&] { return signedIn; }));
    // A run with no board cannot have scored anything.
    const int before = engine::Log::Count(engine::LogType::Error);
    game.ReportScoreWithRun(57, "COMPETITION", R"({"version":1,"boards":[],"score":57})",
                            [&](bool ok, const std::string& e) {
                                done = true;
                                accepted = ok;
                                error = e;
                            });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(error.empty());
    EXPECT_GT(engine::Log::Count(engine::LogType::Error), before) << "the refusal is logged";
    EXPECT_EQ(outbox->Size(), 0u) << "a refusal is final: it is not sent again";
    // The player's row on the server did not move.
    auto me = Http("GET", server_.Url() + "/v1/leaderboards/COMPETITION/me", "",
                   {"Authorization: Bearer " +
                    nlohmann::json::parse(e2e::ReadAll(root_ + "/device-refused-1-token.json"))["token"].get<std::string>()});
    EXPECT_EQ(me.status, 404) << me.body;
}

TEST_F(OnlineClientTest, AWriteOverANewerCopyIsNotMadeAndRaisesTheChangeWithTheServersValue) {
    auto phone = Client("device-cloud-1"), tablet = Client("device-cloud-1");
    OnlineCloudStore a(phone, {"BrindlePuzzle_userData"}), b(tablet, {"BrindlePuzzle_userData"});
    bool aReady = false, bReady = false;
    a.initialised.Add([&](bool ok) { aReady = ok; });
    b.initialised.Add([&](bool ok) { bReady = ok; });
    a.Initialise();
    b.Initialise();
    ASSERT_TRUE(PumpUntil([&] { return aReady && bReady; }));
    a.SetString("BrindlePuzzle_userData", "from the phone");
    ASSERT_TRUE(PumpUntil([&] { return a.PendingWrites() == 0; }));
    // The tablet never saw the phone's copy: its write must not replace it.
    std::vector<std::string> changed;
    b.changedExternally.Add([&](CloudChangeReason r, const std::optional<std::vector<std::string>>& keys) {
        EXPECT_EQ(r, CloudChangeReason::ServerChange);
        if (keys) changed = *keys;
    });
    b.SetString("BrindlePuzzle_userData", "from the tablet");
    ASSERT_TRUE(PumpUntil([&] { return !changed.empty(); }));
    EXPECT_EQ(changed, std::vector<std::string>{"BrindlePuzzle_userData"});
    EXPECT_EQ(b.GetString("BrindlePuzzle_userData"), "from the phone");
    // Now it knows the phone's version: a write after the player's yes goes through.
    b.SetString("BrindlePuzzle_userData", "from the tablet, confirmed");
    ASSERT_TRUE(PumpUntil([&] { return b.PendingWrites() == 0; }));
    bool synced = false;
    a.didSynchronise.Add([&](bool) { synced = true; });
    a.Synchronise();
    ASSERT_TRUE(PumpUntil([&] { return synced; }));
    EXPECT_EQ(a.GetString("BrindlePuzzle_userData"), "from the tablet, confirmed");
}

TEST_F(OnlineClientTest, TopicMessagesArriveOnceAcrossRuns) {
    auto post = [&](const std::string& body) {
        return Http("POST", server_.Url() + "/v1/topics/eng/messages", nlohmann::json{{"title", "News"}, {"body", body}}.dump(),
                    {"Content-Type: application/json", std::string("Authorization: Bearer ") + kAdminToken});
    };
    ASSERT_EQ(post("first").status, 201);
    std::vector<std::string> seen;
    {
        OnlineRemoteMessaging m(Client("device-topics-1"), 0);
        m.messageReceived.Add([&](const RemoteMessage& msg) { seen.push_back(msg.data.at("body")); });
        m.SubscribeToTopic("eng");
        ASSERT_TRUE(PumpUntil([&] {
            m.Poll(0);
            return seen.size() == 1;
        }));
    }
    ASSERT_EQ(post("second").status, 201);
    OnlineRemoteMessaging again(Client("device-topics-1"), 0);
    again.messageReceived.Add([&](const RemoteMessage& msg) { seen.push_back(msg.data.at("body")); });
    again.SubscribeToTopic("eng");
    ASSERT_TRUE(PumpUntil([&] {
        again.Poll(0);
        return seen.size() >= 2;
    }));
    PumpFor(1.5, [&] { again.Poll(0); });
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
}

TEST_F(OnlineClientTest, AnOutboxKeepsItsOrderAndItsScoresWhenFullAndAcrossARestart) {
    // A closed port: nothing is sent, everything waits.
    const std::string closed = "http://127.0.0.1:1";
    const std::string path = root_ + "/outbox.json";
    {
        auto client = Client("device-outbox-1", closed);
        Outbox box(*client, path, 2000);
        box.Add(Outbox::Kind::Events, "/v1/events", std::string(600, 'a'));
        box.Add(Outbox::Kind::Score, "/v1/leaderboards/COMPETITION/scores", R"({"score":1})");
        box.Add(Outbox::Kind::Events, "/v1/events", std::string(600, 'b'));
        box.Add(Outbox::Kind::Score, "/v1/leaderboards/COMPETITION/scores", R"({"score":2})");
        box.Add(Outbox::Kind::Events, "/v1/events", std::string(600, 'c'));
        box.Add(Outbox::Kind::Events, "/v1/events", std::string(600, 'd'));
        PumpUntil([&] { return !box.Busy(); });
    }
    auto client = Client("device-outbox-1", closed);
    Outbox box(*client, path, 2000);
    std::vector<std::string> bodies;
    for (const auto& e : box.Entries()) bodies.push_back(e.body.substr(0, 12));
    // Over 2000 bytes the oldest analytics batches went (the one on its way excepted); both scores stayed, in order.
    EXPECT_EQ(bodies, (std::vector<std::string>{std::string(12, 'a'), R"({"score":1})", R"({"score":2})",
                                                std::string(12, 'd')}));
}

}  // namespace
}  // namespace online
