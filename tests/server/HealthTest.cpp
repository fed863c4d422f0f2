// Health, readiness, metrics, and what any route answers to requests that are not well formed.
#include <gtest/gtest.h>

#include "ServerFixture.h"

namespace servertest {
namespace {

using Verb = boost::beast::http::verb;

// Checks the routes used to watch the server and the errors it gives before any handler's own
// rules apply. The metrics tests send a known number of requests and look for exact lines in the
// text of /metrics, so another request to the same route in those tests would change the expected
// numbers. Broken input is followed by a normal request, to show that the server is still there.
class HealthTest : public ServerFixture {};

TEST_F(HealthTest, HealthAndReadinessAnswerWithBothStoresUp) {
    auto h = Client().Get("/healthz");
    EXPECT_EQ(h.status, 200u);
    EXPECT_EQ(h.Json()["status"], "ok");
    auto r = Client().Get("/readyz");
    EXPECT_EQ(r.status, 200u);
    EXPECT_EQ(r.Json()["postgres"], true);
    EXPECT_EQ(r.Json()["redis"], true);
}

TEST_F(HealthTest, MetricsCountRequestsAndErrorsByRoute) {
    Client().Get("/healthz");
    Client().Get("/healthz");
    Client().Get("/no/such/route");
    auto m = Client().Get("/metrics");
    ASSERT_EQ(m.status, 200u);
    EXPECT_NE(m.Header("Content-Type").find("text/plain"), std::string::npos);
    // The newline belongs to the match: without it a count of 20 would pass as 2.
    EXPECT_NE(m.body.find("brindle_requests_total{route=\"GET /healthz\"} 2\n"), std::string::npos) << m.body;
    // Unknown paths share one label, so made-up addresses do not each add a line to the metrics.
    EXPECT_NE(m.body.find("brindle_responses_total{route=\"unmatched\",status=\"4xx\"} 1\n"), std::string::npos);
    // The +Inf bucket takes in requests of any duration, so it must equal the route's total.
    EXPECT_NE(m.body.find("brindle_request_seconds_bucket{route=\"GET /healthz\",le=\"+Inf\"} 2\n"), std::string::npos);
    EXPECT_NE(m.body.find("# TYPE brindle_request_seconds histogram"), std::string::npos);
}

TEST_F(HealthTest, UnknownRoutesAndMethodsAnswerJsonErrors) {
    auto missing = Client().Get("/v1/nothing");
    EXPECT_EQ(missing.status, 404u);
    EXPECT_EQ(missing.ErrorCode(), "not_found");
    EXPECT_EQ(missing.Header("Content-Type"), "application/json");
    auto wrongMethod = Client().Call(Verb::delete_, "/healthz");
    EXPECT_EQ(wrongMethod.status, 405u);
    EXPECT_EQ(wrongMethod.ErrorCode(), "method_not_allowed");
    // zz is not a pair of hex digits, so the path cannot be decoded. It is answered as not found,
    // not as a bad request.
    auto badEscape = Client().Get("/v1/cloud/%zz");
    EXPECT_EQ(badEscape.status, 404u);
}

TEST_F(HealthTest, GarbageOnTheWireGetsA400AndTheServerKeepsServing) {
    std::string answer = Client().Raw("THIS IS NOT HTTP\r\n\r\n");
    EXPECT_NE(answer.find("400"), std::string::npos) << answer;
    // This request is well formed apart from its size: the 64 KiB header value is what earns the
    // 431.
    std::string huge = "GET /healthz HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(64 * 1024, 'a') + "\r\n\r\n";
    answer = Client().Raw(huge);
    EXPECT_NE(answer.find("431"), std::string::npos) << answer.substr(0, 200);
    EXPECT_EQ(Client().Get("/healthz").status, 200u);
}

TEST_F(HealthTest, KeepAliveServesManyRequestsOnOneConnection) {
    for (int i = 0; i < 50; ++i) ASSERT_EQ(Client().Get("/healthz").status, 200u);
    auto m = Client().Get("/metrics");
    // Asking for the metrics counts under its own route, so the total stays at 50.
    EXPECT_NE(m.body.find("brindle_requests_total{route=\"GET /healthz\"} 50\n"), std::string::npos);
}

TEST_F(HealthTest, HandlersCanRunOnTheIoThreadsWithoutAWorkerPool) {
    auto config = TestConfig();
    // With no worker threads, the sign-in and score handlers must finish on the I/O threads,
    // including their waits for the stores.
    config.workerThreads = 0;
    config.ioThreads = 3;
    StartServer(config);
    Player p = SignIn("device-io-only-1", "Io");
    EXPECT_EQ(Client().Post("/v1/leaderboards/CLASSIC/scores", {{"score", 7}}, p.token).Json()["rank"], 1);
    EXPECT_EQ(Client().Get("/v1/leaderboards/CLASSIC/me", p.token).Json()["score"], 7);
}

}  // namespace
}  // namespace servertest
