// Analytics batches (limits, checks, retries) and the daily report over what was stored.
#include <gtest/gtest.h>

#include <pqxx/pqxx>
#include <sstream>

#include "ServerFixture.h"
#include "server/analytics/Analytics.h"

namespace servertest {
namespace {

// Posts batches to /v1/events and then checks the database itself, not just the answer. Event
// builds one entry of a batch, and Stored counts the committed rows over a separate connection.
// The tests compare that count before and after refused or repeated posts, so a partly written
// batch would show. The last test fills two days with events and matches the text that
// Analytics::Report prints.
class EventsTest : public ServerFixture {
protected:
    static nlohmann::json Event(const std::string& name, int64_t time, nlohmann::json params = nlohmann::json::object()) {
        return {{"event", name}, {"time", time}, {"params", params}};
    }
    static int64_t Stored() {
        pqxx::connection c(Scratch::PostgresUrl());
        pqxx::work t(c);
        // exec1 throws unless exactly one row comes back, which count(*) guarantees. The
        // transaction only reads, so it can end without a commit.
        return t.exec1("SELECT count(*) FROM events")[0].as<int64_t>();
    }
};

TEST_F(EventsTest, ABatchIsStoredWholeOrNotAtAll) {
    Player p = SignIn("device-ev-01");
    auto ok = Client().Post("/v1/events", {{"events", {Event("level_up", kStart, {{"level", 3}}), Event("share", kStart + 1)}}}, p.token);
    EXPECT_EQ(ok.status, 202u) << ok.body;
    EXPECT_EQ(ok.Json()["accepted"], 2);
    EXPECT_EQ(Stored(), 2);
    // One bad event in the middle refuses the batch.
    auto bad = Client().Post("/v1/events", {{"events", {Event("share", kStart), Event("bad name!", kStart)}}}, p.token);
    EXPECT_EQ(bad.status, 400u);
    // Events are numbered from 0 in the message: "event 1" is the second one, the one with the bad
    // name.
    EXPECT_NE(bad.Json()["error"]["message"].get<std::string>().find("event 1"), std::string::npos);
    EXPECT_EQ(Stored(), 2);
    // All of these are well-formed JSON, so it is the checks on shape, types and names that refuse
    // them. After the last one, the count below also shows that the events table still exists.
    const std::vector<std::string> badBatches = {
        R"({})", R"({"events": []})", R"({"events": {}})", R"({"events": [1]})",
        R"({"events": [{"event": "share"}]})", R"({"events": [{"event": "share", "time": "now"}]})",
        R"({"events": [{"event": "share", "time": 1, "params": [1]}]})",
        R"({"events": [{"event": "x'); DROP TABLE events;--", "time": 1}]})"};
    for (const auto& b : badBatches)
        EXPECT_EQ(Client().Send(boost::beast::http::verb::post, "/v1/events", b, p.token).status, 400u) << b;
    EXPECT_EQ(Stored(), 2);
}

TEST_F(EventsTest, FiveHundredEventsOfFourKibibytesAtMost) {
    Player p = SignIn("device-ev-02");
    nlohmann::json full = nlohmann::json::array();
    // Each event just under 4 KiB once written out.
    std::string pad(4096 - 80, 'p');
    // The pad is 4016 characters and the names, quotes and time around it add 68, so an event is
    // 4084 bytes, 12 under the limit. 500 of them make a body of about 2 MB, which the server must
    // accept too.
    for (int i = 0; i < 500; ++i) full.push_back(Event("select_content", kStart + i, {{"item_id", pad}}));
    ASSERT_LE(full[0].dump().size(), 4096u);
    auto ok = Client().Post("/v1/events", {{"events", full}}, p.token);
    EXPECT_EQ(ok.status, 202u) << ok.body.substr(0, 200);
    EXPECT_EQ(Stored(), 500);
    // The 501st event is small, so it is the count that breaks the limit here, not the size of an
    // event.
    full.push_back(Event("share", kStart));
    EXPECT_EQ(Client().Post("/v1/events", {{"events", full}}, p.token).status, 413u);
    // The value alone fills 4096 bytes, so the written event must be over. Too many events also
    // answer 413; the error code tells this case apart.
    auto big = Client().Post("/v1/events", {{"events", {Event("share", kStart, {{"item_id", std::string(4096, 'b')}})}}}, p.token);
    EXPECT_EQ(big.status, 413u);
    EXPECT_EQ(big.ErrorCode(), "event_too_large");
    EXPECT_EQ(Stored(), 500);
}

TEST_F(EventsTest, ARetriedBatchIsStoredOnce) {
    Player p = SignIn("device-ev-03");
    nlohmann::json batch = {{"events", {Event("share", kStart), Event("share", kStart + 5)}}};
    auto first = Client().Post("/v1/events", batch, p.token, {{"Idempotency-Key", "batch-7"}});
    auto again = Client().Post("/v1/events", batch, p.token, {{"Idempotency-Key", "batch-7"}});
    EXPECT_EQ(first.status, 202u);
    EXPECT_EQ(again.status, 202u);
    EXPECT_EQ(again.body, first.body);
    // Two rows, not four: the second post got the first one's answer without storing anything.
    EXPECT_EQ(Stored(), 2);
}

TEST_F(EventsTest, TheReportCountsPlayersClearsRankGamesAndSharesPerDay) {
    Player a = SignIn("device-rep-a"), b = SignIn("device-rep-b");
    // Times are in seconds, so adding 86400 moves exactly one day on.
    const int64_t day1 = kStart, day2 = kStart + 86400;  // 2026-01-01 and 2026-01-02
    Client().Post("/v1/events", {{"events", {Event("level_up", day1, {{"level", 1}, {"size", "4x5"}}),
                                             Event("level_up", day1 + 10, {{"level", 2}, {"size", "4x5"}}),
                                             Event("level_up", day1 + 20, {{"level", 3}, {"size", "6x8"}}),
                                             Event("post_score", day1 + 30, {{"score", 1200}}),
                                             Event("share", day2, {{"content_type", "Boast"}})}}},
                  a.token);
    // The score post has no params and the clear has no size. Both must still count, the clear
    // under "unknown".
    Client().Post("/v1/events", {{"events", {Event("post_score", day1 + 40), Event("level_up", day2, {{"level", 1}})}}}, b.token);
    std::ostringstream out;
    server::Analytics::Report(*app_->Context().pg, "", out);
    std::string text = out.str();
    // Day one has two players, two posted scores, no shares, and three clears split by size. The
    // match includes the spaces, so a change of column width in the report fails here.
    EXPECT_NE(text.find("2026-01-01  2        2          0       4x5:2 6x8:1"), std::string::npos) << text;
    // Day two has player a's share and player b's clear: two players, no posted scores, one share.
    EXPECT_NE(text.find("2026-01-02  2        0          1       unknown:1"), std::string::npos) << text;
    std::ostringstream later;
    // A start day leaves out the days before it but keeps that day itself.
    server::Analytics::Report(*app_->Context().pg, "2026-01-02", later);
    EXPECT_EQ(later.str().find("2026-01-01"), std::string::npos);
    EXPECT_NE(later.str().find("2026-01-02"), std::string::npos);
    // The day must be a plain date; one with SQL text after it throws instead of reaching a query.
    EXPECT_THROW(server::Analytics::Report(*app_->Context().pg, "2026-01-02'; --", later), std::runtime_error);
}

}  // namespace
}  // namespace servertest
