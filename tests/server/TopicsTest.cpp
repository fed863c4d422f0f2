// Topic messages: only the admin token posts; players read what came after their cursor.
#include <gtest/gtest.h>

#include "ServerFixture.h"
#include "server/auth/Crypto.h"

namespace servertest {
namespace {

// Checks who may post to a topic and how players read on through its messages. Set-up keeps the
// fixture from starting its default server and starts one whose config holds the SHA-256 of admin_
// in hex, while the tests send admin_ itself as the bearer token. Players sign in for a token of
// their own and pass the returned cursor back as "since" to get just the newer messages.
class TopicsTest : public ServerFixture {
protected:
    const std::string admin_ = "admin-token-for-tests-0123456789";
    void SetUp() override {
        autoStart_ = false;
        ServerFixture::SetUp();
        auto config = TestConfig();
        config.adminTokenSha256 = server::Crypto::Hex(server::Crypto::Sha256(admin_));
        StartServer(config);
    }
};

TEST_F(TopicsTest, AdminMessagesReachPlayersAfterTheirCursor) {
    Player p = SignIn("device-topic-01");
    auto posted = Client().Post("/v1/topics/kor/messages", {{"title", "공지"}, {"body", "새 그림"}}, admin_);
    ASSERT_EQ(posted.status, 201u) << posted.body;
    Client().Post("/v1/topics/eng/messages", {{"body", "new pictures"}}, admin_);
    Client().Post("/v1/topics/kor/messages", {{"body", "두 번째"}}, admin_);

    auto all = Client().Get("/v1/topics/kor/messages", p.token).Json();
    // The message posted to eng in between belongs to another topic, so kor holds two.
    ASSERT_EQ(all["messages"].size(), 2u);
    EXPECT_EQ(all["messages"][0]["message"]["title"], "공지");
    EXPECT_EQ(all["messages"][1]["message"]["body"], "두 번째");
    // The test clock has not moved since set-up, so the time is exactly kStart.
    EXPECT_EQ(all["messages"][0]["createdAt"], kStart);
    std::string cursor = all["cursor"];
    EXPECT_EQ(cursor, all["messages"][1]["id"]);
    auto none = Client().Get("/v1/topics/kor/messages?since=" + cursor, p.token).Json();
    EXPECT_TRUE(none["messages"].empty());
    EXPECT_EQ(none["cursor"], cursor) << "the cursor stays where it was when nothing is new";
    Client().Post("/v1/topics/kor/messages", {{"body", "세 번째"}}, admin_);
    auto next = Client().Get("/v1/topics/kor/messages?since=" + cursor, p.token).Json();
    ASSERT_EQ(next["messages"].size(), 1u);
    EXPECT_EQ(next["messages"][0]["message"]["body"], "세 번째");
    EXPECT_EQ(Client().Get("/v1/topics/eng/messages", p.token).Json()["messages"].size(), 1u);
}

TEST_F(TopicsTest, OnlyTheAdminTokenPostsAndMessagesAreChecked) {
    Player p = SignIn("device-topic-02");
    // Without a token the answer is 401; with one that is not the admin's, be it a player's or a
    // near miss, it is 403.
    auto none = Client().Post("/v1/topics/kor/messages", {{"body", "x"}});
    EXPECT_EQ(none.status, 401u);
    auto player = Client().Post("/v1/topics/kor/messages", {{"body", "x"}}, p.token);
    EXPECT_EQ(player.status, 403u);
    EXPECT_EQ(player.ErrorCode(), "forbidden");
    EXPECT_EQ(Client().Post("/v1/topics/kor/messages", {{"body", "x"}}, admin_ + "x").status, 403u);
    EXPECT_EQ(Client().Post("/v1/topics/KOR!/messages", {{"body", "x"}}, admin_).status, 400u);
    EXPECT_EQ(Client().Post("/v1/topics/kor/messages", {{"title", "no body"}}, admin_).status, 400u);
    // The body is present this time but too long at 5000 characters.
    EXPECT_EQ(Client().Post("/v1/topics/kor/messages", {{"body", std::string(5000, 'b')}}, admin_).status, 400u);
    EXPECT_EQ(Client().Get("/v1/topics/kor/messages?since=-4", p.token).status, 400u);
    // Decodes to 1' OR 1=1. A leading digit is not enough; the whole cursor must be a number.
    EXPECT_EQ(Client().Get("/v1/topics/kor/messages?since=1%27%20OR%201=1", p.token).status, 400u);
}

}  // namespace
}  // namespace servertest
