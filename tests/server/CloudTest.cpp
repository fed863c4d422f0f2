// Cloud values: versions as ETags, If-Match on every overwrite, 412 with the current version, a player's own keys.
#include <gtest/gtest.h>

#include "ServerFixture.h"

namespace servertest {
namespace {

using Verb = boost::beast::http::verb;

// Checks the key-value store behind /v1/cloud, where each value has a version that a client must
// name to replace it. A first write needs no version and makes version 1; a later write or delete
// that names an old version gets 412 and the current number, so the client can read again and
// retry. Put is the shared way to write, and statuses tell the outcomes apart: 201 for a new key,
// 200 for an overwrite.
class CloudTest : public ServerFixture {
protected:
    Reply Put(const Player& p, const std::string& key, const std::string& value, const std::string& ifMatch = "") {
        std::vector<std::pair<std::string, std::string>> h;
        // An empty ifMatch sends no header at all, which is how a test asks for a first write.
        if (!ifMatch.empty()) h.emplace_back("If-Match", ifMatch);
        return Client().Send(Verb::put, "/v1/cloud/" + key, value, p.token, h);
    }
};

TEST_F(CloudTest, WritesAreNumberedAndAnOverwriteMustNameTheCurrentVersion) {
    Player p = SignIn("device-cloud-01");
    EXPECT_EQ(Client().Get("/v1/cloud/save", p.token).status, 404u);
    auto created = Put(p, "save", "first");
    EXPECT_EQ(created.status, 201u);
    EXPECT_EQ(created.Header("ETag"), "\"1\"");
    EXPECT_EQ(created.Json()["version"], 1);

    auto got = Client().Get("/v1/cloud/save", p.token);
    EXPECT_EQ(got.status, 200u);
    EXPECT_EQ(got.body, "first");
    EXPECT_EQ(got.Header("ETag"), "\"1\"");
    EXPECT_EQ(got.Header("Content-Type"), "application/octet-stream");

    // A second device that never saw version 1 cannot overwrite it blindly.
    auto blind = Put(p, "save", "other device");
    // Leaving out If-Match is allowed for a new key only; on an existing one it counts as a
    // mismatch.
    EXPECT_EQ(blind.status, 412u);
    EXPECT_EQ(blind.Json()["currentVersion"], 1);
    EXPECT_EQ(blind.Header("ETag"), "\"1\"");

    auto second = Put(p, "save", "second", "\"1\"");
    EXPECT_EQ(second.status, 200u);
    EXPECT_EQ(second.Header("ETag"), "\"2\"");
    // The version is given without quotes here and is still understood: the answer is a mismatch
    // with 2, not a malformed header.
    auto stale = Put(p, "save", "stale", "1");
    EXPECT_EQ(stale.status, 412u);
    EXPECT_EQ(stale.ErrorCode(), "version_mismatch");
    EXPECT_EQ(stale.Json()["currentVersion"], 2);
    EXPECT_EQ(Client().Get("/v1/cloud/save", p.token).body, "second") << "a refused write changes nothing";
    // A reader that already holds version 2 gets 304 and need not fetch the value again.
    EXPECT_EQ(Client().Get("/v1/cloud/save", p.token, {{"If-None-Match", "\"2\""}}).status, 304u);

    EXPECT_EQ(Put(p, "save", "x", "\"abc\"").status, 400u);
    // Naming a version of a key that does not exist is a mismatch too, so the write does not
    // create the key.
    EXPECT_EQ(Put(p, "never-written", "x", "\"3\"").status, 412u);
}

TEST_F(CloudTest, DeleteHonoursIfMatchAndThenTheKeyIsGone) {
    Player p = SignIn("device-cloud-02");
    Put(p, "save", "v1");
    // This overwrite must succeed, or the version 1 named below would not be stale.
    Put(p, "save", "v2", "1");
    auto stale = Client().Send(Verb::delete_, "/v1/cloud/save", "", p.token, {{"If-Match", "\"1\""}});
    EXPECT_EQ(stale.status, 412u);
    EXPECT_EQ(stale.Json()["currentVersion"], 2);
    EXPECT_EQ(Client().Send(Verb::delete_, "/v1/cloud/save", "", p.token, {{"If-Match", "\"2\""}}).status, 204u);
    EXPECT_EQ(Client().Get("/v1/cloud/save", p.token).status, 404u);
    EXPECT_EQ(Client().Send(Verb::delete_, "/v1/cloud/save", "", p.token).status, 404u);
    // After the delete the key counts as new, so a write without a version is accepted again.
    EXPECT_EQ(Put(p, "save", "again").status, 201u);
}

TEST_F(CloudTest, AnotherPlayersKeyAnswersAsIfItDidNotExist) {
    Player owner = SignIn("device-cloud-owner"), other = SignIn("device-cloud-other");
    Put(owner, "save", "mine");
    // 404 and not 403, so the answer does not reveal that another player uses this key.
    EXPECT_EQ(Client().Get("/v1/cloud/save", other.token).status, 404u);
    EXPECT_EQ(Client().Send(Verb::delete_, "/v1/cloud/save", "", other.token).status, 404u);
    // The other player's first write makes their own key; the owner's value is untouched.
    EXPECT_EQ(Put(other, "save", "theirs").status, 201u);
    EXPECT_EQ(Client().Get("/v1/cloud/save", owner.token).body, "mine");
    EXPECT_EQ(Client().Get("/v1/cloud/save", other.token).body, "theirs");
}

TEST_F(CloudTest, ValuesAreBytesUpToOneMebibyte) {
    Player p = SignIn("device-cloud-03");
    std::string binary;
    // All 256 byte values, starting with NUL, so a value cut at a terminator or treated as text
    // would not compare equal.
    for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
    binary += "'); DELETE FROM cloud_values; --";
    ASSERT_EQ(Put(p, "bin", binary).status, 201u);
    EXPECT_EQ(Client().Get("/v1/cloud/bin", p.token).body, binary);
    std::string full(1024 * 1024, 'm');
    EXPECT_EQ(Put(p, "full", full).status, 201u);
    EXPECT_EQ(Client().Get("/v1/cloud/full", p.token).body.size(), full.size());
    // Exactly 1048576 bytes fit; one more is refused, and the 404 below shows that no shortened
    // value was kept.
    auto over = Put(p, "over", full + "x");
    EXPECT_EQ(over.status, 413u);
    EXPECT_EQ(over.ErrorCode(), "body_too_large");
    EXPECT_EQ(Client().Get("/v1/cloud/over", p.token).status, 404u);
    // An empty value is still a value: the key exists and reads back as an empty body.
    EXPECT_EQ(Put(p, "empty", "").status, 201u);
    EXPECT_EQ(Client().Get("/v1/cloud/empty", p.token).body, "");
}

TEST_F(CloudTest, KeysAreAPlainAlphabet) {
    Player p = SignIn("device-cloud-04");
    for (const std::string& bad : std::vector<std::string>{"a%20b", "%27%3B--", "a%2Fb", std::string(129, 'k'), "..", "k%00"}) {
        auto r = Put(p, bad, "v");
        // Either status will do, since a key such as a%2Fb or .. may fail as a path before it is
        // looked at as a key.
        EXPECT_TRUE(r.status == 400u || r.status == 404u) << bad << " -> " << r.status;
    }
    // 128 characters is the longest key; the 129 above are refused.
    EXPECT_EQ(Put(p, std::string(128, 'k'), "v").status, 201u);
    EXPECT_EQ(Put(p, "slot.1_a-b:c", "v").status, 201u);
}

}  // namespace
}  // namespace servertest
