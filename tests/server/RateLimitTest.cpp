// Requests a minute per player and per address, counted in Redis, answered 429 with Retry-After past the limit.
#include <gtest/gtest.h>

#include "ServerFixture.h"

namespace servertest {
namespace {

// Checks how the server refuses requests once a player or an address has used up its count for the
// current minute. Automatic start is switched off before the base set-up runs, so each test first
// lowers the limits it needs in a config and then calls StartServer itself. Time comes from the
// fixture's clock_, which moves only when a test sets it, so a burst of requests falls within one
// minute.
class RateLimitTest : public ServerFixture {
protected:
    void SetUp() override {
        autoStart_ = false;
        ServerFixture::SetUp();
    }
};

TEST_F(RateLimitTest, APlayerPastTheLimitWaitsForTheNextMinute) {
    auto config = TestConfig();
    config.rateLimitPerPlayer = 5;
    StartServer(config);
    Player p = SignIn("device-rate-01"), q = SignIn("device-rate-02");
    // kStart is a midnight, so 6000 seconds later is exactly the start of minute 100. From any
    // later second the wait checked below would be shorter than 60.
    clock_ = kStart + 60 * 100;  // the start of a minute
    for (int i = 0; i < 5; ++i) ASSERT_EQ(Client().Get("/v1/players/me", p.token).status, 200u) << i;
    auto refused = Client().Get("/v1/players/me", p.token);
    EXPECT_EQ(refused.status, 429u);
    EXPECT_EQ(refused.ErrorCode(), "rate_limited");
    EXPECT_EQ(refused.Header("Retry-After"), "60");
    EXPECT_EQ(Client().Get("/v1/players/me", q.token).status, 200u) << "another player has a count of their own";
    // One second of the minute is left: 60 - 59 = 1.
    clock_ = kStart + 60 * 100 + 59;
    EXPECT_EQ(Client().Get("/v1/players/me", p.token).Header("Retry-After"), "1");
    clock_ = kStart + 60 * 101;
    EXPECT_EQ(Client().Get("/v1/players/me", p.token).status, 200u);
}

TEST_F(RateLimitTest, SignInsAndBadTokensCountAgainstTheAddress) {
    auto config = TestConfig();
    config.rateLimitSignInPerAddress = 3;
    config.rateLimitPerAddress = 4;
    StartServer(config);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Client().Post("/v1/auth/device", {{"deviceId", "device-rate-x" + std::to_string(i)}, {"name", "A"}}).status, 200u);
    EXPECT_EQ(Client().Post("/v1/auth/device", {{"deviceId", "device-rate-x9"}, {"name", "A"}}).status, 429u);
    // The four sign-ins above do not use up this limit of 4, so four guesses still get 401 and the
    // fifth gets 429.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(Client().Get("/v1/players/me", "guess-" + std::to_string(i)).status, 401u);
    EXPECT_EQ(Client().Get("/v1/players/me", "guess-5").status, 429u);
    EXPECT_EQ(Client().Get("/healthz").status, 200u) << "health checks are never limited";
}

TEST_F(RateLimitTest, BehindATrustedProxyEachClientAddressHasItsOwnCount) {
    auto config = TestConfig();
    config.rateLimitSignInPerAddress = 2;
    config.trustForwardedFor = true;
    StartServer(config);
    auto signIn = [&](const std::string& device, const std::string& forwarded) {
        return Client().Post("/v1/auth/device", {{"deviceId", device}, {"name", "A"}}, "", {{"X-Forwarded-For", forwarded}}).status;
    };
    EXPECT_EQ(signIn("device-fwd-001", "203.0.113.9, 198.51.100.1"), 200u);
    EXPECT_EQ(signIn("device-fwd-002", "198.51.100.1"), 200u);
    EXPECT_EQ(signIn("device-fwd-003", "10.0.0.1, 198.51.100.1"), 429u) << "only the proxy's own (last) entry counts";
    EXPECT_EQ(signIn("device-fwd-004", "198.51.100.2"), 200u);
}

}  // namespace
}  // namespace servertest
