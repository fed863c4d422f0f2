// Sign-in by device, tokens and their expiry, display names, and the checks every request body goes through.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pqxx/pqxx>

#include "ServerFixture.h"

namespace servertest {
namespace {

using Verb = boost::beast::http::verb;

// Drives the server over HTTP to check who may sign in, how long a token lasts and which bodies
// and names are refused, and checks the configuration rules directly. Most tests sign a device in,
// use its token on other routes and compare status and error code. Two of them also open their own
// database connection, to see what was really stored and not just what the API reports. Time comes
// from the fixture's clock_, which a test moves by hand, so expiry needs no waiting.
class AuthTest : public ServerFixture {};

TEST_F(AuthTest, ADeviceSignsInAsTheSamePlayerWithANewTokenEachTime) {
    auto first = Client().Post("/v1/auth/device", {{"deviceId", "device-aaaa-0001"}, {"name", "Ann"}});
    ASSERT_EQ(first.status, 200u) << first.body;
    auto a = first.Json();
    EXPECT_EQ(a["created"], true);
    EXPECT_EQ(a["name"], "Ann");
    // 256 random bits in URL-safe Base64 without padding: 43 characters.
    EXPECT_EQ(a["token"].get<std::string>().size(), 43u);
    // The fixed clock starts at 2026-01-01T00:00:00Z and tokens live 30 days.
    EXPECT_EQ(a["expiresAt"], "2026-01-31T00:00:00Z");

    // The device id alone finds the player, so the other name in this body has no effect.
    auto again = Client().Post("/v1/auth/device", {{"deviceId", "device-aaaa-0001"}, {"name", "Someone else"}}).Json();
    EXPECT_EQ(again["playerId"], a["playerId"]);
    EXPECT_EQ(again["created"], false);
    EXPECT_EQ(again["name"], "Ann") << "a returning device keeps its name; renaming is PATCH /v1/players/me";
    EXPECT_NE(again["token"], a["token"]);
    // Both tokens work.
    EXPECT_EQ(Client().Get("/v1/players/me", a["token"]).status, 200u);
    // A second sign-in adds a session and does not replace the first, so a token still in use
    // elsewhere keeps working.
    EXPECT_EQ(Client().Get("/v1/players/me", again["token"]).status, 200u);

    auto other = Client().Post("/v1/auth/device", {{"deviceId", "device-bbbb-0002"}, {"name", "Bo"}}).Json();
    EXPECT_NE(other["playerId"], a["playerId"]);
}

TEST_F(AuthTest, NeitherTokenNorDeviceIdIsStoredInTheClear) {
    auto p = Client().Post("/v1/auth/device", {{"deviceId", "device-secret-77"}, {"name", "Cy"}}).Json();
    pqxx::connection c(Scratch::PostgresUrl());
    // The transaction just reads; it is never committed and rolls back when t goes out of scope.
    pqxx::work t(c);
    std::string token = p["token"];
    // position looks for the token's bytes anywhere in the column, so a token stored with
    // something before or after it would be found too.
    EXPECT_EQ(t.exec_params1("SELECT count(*) FROM sessions WHERE position($1::bytea in token_hash) > 0", pqxx::binarystring(token))[0].as<int>(), 0);
    EXPECT_EQ(t.exec_params1("SELECT count(*) FROM players WHERE position($1::bytea in device_hash) > 0",
                             pqxx::binarystring(std::string("device-secret-77")))[0].as<int>(), 0);
    // 32 bytes is the length of a 256-bit digest, while the token text has 43 characters. exec1
    // throws unless exactly one row comes back, so this also holds the single sign-in to a single
    // session.
    EXPECT_EQ(t.exec1("SELECT length(token_hash) FROM sessions")[0].as<int>(), 32);
}

TEST_F(AuthTest, EveryPlayerRouteRefusesAMissingWrongOrExpiredToken) {
    Player p = SignIn("device-expiry-01");
    const std::vector<std::pair<Verb, std::string>> routes = {
        {Verb::get, "/v1/players/me"},
        {Verb::patch, "/v1/players/me"},
        {Verb::post, "/v1/leaderboards/COMPETITION/scores"},
        {Verb::get, "/v1/leaderboards/COMPETITION/top"},
        {Verb::get, "/v1/leaderboards/COMPETITION/around-me"},
        {Verb::get, "/v1/leaderboards/COMPETITION/me"},
        {Verb::get, "/v1/cloud/save"},
        {Verb::put, "/v1/cloud/save"},
        {Verb::delete_, "/v1/cloud/save"},
        {Verb::post, "/v1/events"},
        {Verb::get, "/v1/topics/eng/messages"},
    };
    // All the routes get the same small body, even those that would refuse it, so a 401 here shows
    // that the token is checked before the body.
    for (const auto& [verb, target] : routes) {
        auto none = Client().Send(verb, target, "{}", "");
        EXPECT_EQ(none.status, 401u) << target;
        EXPECT_EQ(none.ErrorCode(), "unauthorized") << target;
        auto wrong = Client().Send(verb, target, "{}", "not-a-token");
        EXPECT_EQ(wrong.status, 401u) << target;
        // The token is a good one this time and just the scheme is wrong, so the server must not
        // take whatever follows the first word as a token.
        auto basic = Client().Call(verb, target, "{}", {{"Authorization", "Basic " + p.token}});
        EXPECT_EQ(basic.status, 401u) << target;
    }
    // One second before the expiry the token works; at the expiry it does not.
    clock_ = kStart + 30LL * 24 * 3600 - 1;
    EXPECT_EQ(Client().Get("/v1/players/me", p.token).status, 200u);
    // The expiry is an exclusive bound: 2592000 seconds after the start the token is dead, at
    // 2591999 it still works.
    clock_ = kStart + 30LL * 24 * 3600;
    auto expired = Client().Get("/v1/players/me", p.token);
    EXPECT_EQ(expired.status, 401u);
    // A code different from "unauthorized" lets a client tell a token that ran out from one that
    // was never known.
    EXPECT_EQ(expired.ErrorCode(), "token_expired");
    // Signing in again gives a fresh token.
    Player again = SignIn("device-expiry-01");
    EXPECT_EQ(again.id, p.id);
    EXPECT_EQ(Client().Get("/v1/players/me", again.token).status, 200u);
}

TEST_F(AuthTest, DisplayNamesAreCheckedCharacterByCharacter) {
    struct Case {
        std::string name;
        bool ok;
        const char* why;
    };
    // The limit counts characters and not bytes: 24 Hangul syllables pass although they take 72
    // bytes, while 25 Latin letters fail with 25. The refused characters are written as UTF-8
    // bytes because they would be invisible in the source.
    const std::vector<Case> cases = {
        {"Ann", true, "plain"},
        {"김민준", true, "Hangul"},
        {"José 😀", true, "accent and emoji"},
        {std::string(24, 'x'), true, "24 characters"},
        {"가나다라마바사아자차카타파하가나다라마바사아자차", true, "24 Hangul syllables (72 bytes)"},
        {std::string(25, 'x'), false, "25 characters"},
        {"", false, "empty"},
        {" Ann", false, "leading space"},
        {"Ann ", false, "trailing space"},
        {"An\nn", false, "newline"},
        {"An\tn", false, "tab"},
        {"An\x1b[31mn", false, "escape sequence"},
        {"An\xe2\x80\xaen", false, "right-to-left override U+202E"},
        {"An\xe2\x80\x8bn", false, "zero-width space U+200B"},
        {"An\xc2\x85n", false, "next line U+0085"},
        {"An\xe2\x80\xa8n", false, "line separator U+2028"},
    };
    Player p = SignIn("device-names-001");
    for (const auto& c : cases) {
        auto r = Client().Send(Verb::patch, "/v1/players/me", nlohmann::json({{"name", c.name}}).dump(), p.token);
        EXPECT_EQ(r.status, c.ok ? 200u : 400u) << c.why << ": " << r.body;
        if (c.ok) {
            // An accepted name must come back unchanged, neither trimmed nor normalised.
            EXPECT_EQ(Client().Get("/v1/players/me", p.token).Json()["name"], c.name) << c.why;
        } else {
            EXPECT_EQ(r.ErrorCode(), "invalid_name") << c.why;
        }
        // The device id is the same for all rows, so after the first row it belongs to a known
        // player. A bad name is still refused then, although a returning device's name is
        // otherwise ignored.
        auto signIn = Client().Post("/v1/auth/device", {{"deviceId", "device-names-new"}, {"name", c.name}});
        EXPECT_EQ(signIn.status, c.ok ? 200u : 400u) << "sign-in, " << c.why;
    }
    // Invalid UTF-8 cannot be put through nlohmann::json, so it is written by hand.
    auto raw = Client().Send(Verb::patch, "/v1/players/me", "{\"name\": \"A\xff\xfe\"}", p.token);
    EXPECT_EQ(raw.status, 400u) << raw.body;
}

TEST_F(AuthTest, SqlMetacharactersInEveryTextFieldAreStoredAsText) {
    const std::string nasty = "'; DROP TABLE players;--";
    auto r = Client().Post("/v1/auth/device", {{"deviceId", "device-sql-0001"}, {"name", nasty}});
    ASSERT_EQ(r.status, 200u) << r.body;
    std::string token = r.Json()["token"];
    EXPECT_EQ(Client().Get("/v1/players/me", token).Json()["name"], nasty);
    // Holds a LIKE wildcard, a backslash, both kinds of meaning a quote or $1 can have in a
    // statement, and a cast; any of them would change or break a statement pasted together from
    // text.
    const std::string percent = "5% \\ \"q\" $1 ::text";
    EXPECT_EQ(Client().Send(Verb::patch, "/v1/players/me", nlohmann::json({{"name", percent}}).dump(), token).status, 200u);
    EXPECT_EQ(Client().Get("/v1/players/me", token).Json()["name"], percent);
    // A device id is limited to a plain alphabet, so quotes are refused rather than stored.
    auto device = Client().Post("/v1/auth/device", {{"deviceId", "x' OR '1'='1"}, {"name", "Eve"}});
    EXPECT_EQ(device.status, 400u);
    pqxx::connection c(Scratch::PostgresUrl());
    pqxx::work t(c);
    // One row shows that the table is still there and that the refused device id left no player
    // behind.
    EXPECT_EQ(t.exec1("SELECT count(*) FROM players")[0].as<int>(), 1);
}

TEST_F(AuthTest, MalformedBodiesAreRefusedWith400AndOversizedOnesWith413) {
    struct Case {
        std::string body;
        unsigned status;
        const char* why;
    };
    // The deeply nested row and the oversized row also carry a good device id and name, so a
    // missing field cannot be what gets them refused. The padding is 70 * 1024 = 71680 bytes,
    // above the limit of 65536.
    const std::vector<Case> cases = {
        {"", 400, "empty"},
        {"{", 400, "truncated"},
        {"[]", 400, "not an object"},
        {"{\"deviceId\": 12345678, \"name\": \"A\"}", 400, "number device id"},
        {"{\"deviceId\": \"short\", \"name\": \"A\"}", 400, "device id too short"},
        {"{\"deviceId\": \"device-ok-0001\"}", 400, "no name"},
        {"{\"deviceId\": \"device-ok-0001\", \"name\": \"A\\u0000B\"}", 400, "NUL in a name"},
        {std::string(40, '[') + std::string(40, ']'), 400, "nested arrays"},
        {"{\"a\":" + std::string(100, '[') + std::string(100, ']') + ", \"deviceId\": \"device-ok-0001\", \"name\": \"A\"}", 400,
         "nested too deeply"},
        {"{\"deviceId\": \"device-ok-0001\", \"name\": \"A\", \"pad\": \"" + std::string(70 * 1024, 'p') + "\"}", 413,
         "over the 64 KiB JSON body limit"},
    };
    for (const auto& c : cases) {
        auto r = Client().Call(Verb::post, "/v1/auth/device", c.body, {{"Content-Type", "application/json"}});
        EXPECT_EQ(r.status, c.status) << c.why << ": " << r.body.substr(0, 200);
        // A refusal must carry an error code in its body, also when the request could not be
        // parsed.
        EXPECT_FALSE(r.ErrorCode().empty()) << c.why;
    }
    // A chunked body without a length is cut off at the limit too.
    std::string chunk(70 * 1024, 'x');
    char size[16];
    // Chunk sizes are written in hexadecimal: 71680 becomes 11800.
    std::snprintf(size, sizeof size, "%zx", chunk.size());
    // Sent as raw text because the request has no Content-Length; the server cannot refuse it from
    // the headers and has to count the bytes as they arrive.
    std::string answer = Client().Raw("POST /v1/auth/device HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" +
                                      std::string(size) + "\r\n" + chunk + "\r\n0\r\n\r\n");
    EXPECT_NE(answer.find(" 413 "), std::string::npos) << answer.substr(0, 200);
    // Cutting a request off must not take the server down with it.
    EXPECT_EQ(Client().Get("/healthz").status, 200u);
}

TEST_F(AuthTest, TheShippedExampleSecretIsRefusedOutsideTestMode) {
    server::Config c = TestConfig();
    // The secret stays as TestConfig set it, so leaving test mode is the one change that makes
    // Validate throw.
    c.testMode = false;
    EXPECT_THROW(c.Validate(), std::runtime_error);
    c.tokenSecret = "a-secret-of-our-own-0123456789";
    EXPECT_NO_THROW(c.Validate());
    // Being different from the example is not enough: 5 characters are refused where the 30 above
    // pass.
    c.tokenSecret = "short";
    EXPECT_THROW(c.Validate(), std::runtime_error);
}

TEST_F(AuthTest, SettingsComeFromTheFileAndTheEnvironmentOverridesThem) {
    std::string dir = ::testing::TempDir() + "/brindle-config-test";
    std::filesystem::create_directories(dir);
    std::string file = dir + "/server.json";
    {
        // The inner block closes the stream, so the text is on disk before Load opens the file.
        std::ofstream out(file);
        out << R"({"listen": "127.0.0.1:9999", "workerThreads": 3, "boards": ["A", "B"], "acceptUnverifiedScores": true})";
    }
    ::setenv("BRINDLE_SERVER_WORKER_THREADS", "5", 1);
    auto c = server::Config::Load(file);
    ::unsetenv("BRINDLE_SERVER_WORKER_THREADS");
    EXPECT_EQ(c.listen, "127.0.0.1:9999");
    EXPECT_EQ(c.ListenPort(), 9999);
    // The file says 3 and the environment 5, and the environment wins. The variable belongs to the
    // whole process, so it is removed right after the load to keep it from later loads.
    EXPECT_EQ(c.workerThreads, 5);
    EXPECT_EQ(c.boards, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(c.acceptUnverifiedScores);
    for (const char* bad : {R"({"workerThreads": "many"})", R"({"workerThreads": -1})", R"({"nope": 1})", "[1,2]", "{"}) {
        // The temporary stream empties the file, writes and closes within this statement, so Load
        // sees just the current text. The rows are a wrong type, a negative count, an unknown key,
        // a top level that is not an object, and cut-off JSON.
        std::ofstream(file) << bad;
        EXPECT_THROW(server::Config::Load(file), std::runtime_error) << bad;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace servertest
