// The version file and bundles: ETag, If-None-Match, Content-Length, and no way out of the content folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ServerFixture.h"

namespace servertest {
namespace {

namespace fs = std::filesystem;

// Requests content over HTTP and compares the answers with the bytes on disk. Two tests read the
// shared fixture folder. The other two build a folder of their own under the temp directory, name
// it in the config, and call StartServer before signing in and asking for anything. They clear
// that folder at the start as well as the end, so leftovers of an aborted run cannot affect the
// result.
class ContentTest : public ServerFixture {};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // Reads to the end of the stream. A file that cannot be opened gives an empty string, not an
    // error, so a missing fixture shows up as a body mismatch.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ContentTest, TheVersionFileNeedsNoSignIn) {
    // The title asks for it before the player signs in.
    auto v = Client().Get("/v1/content/version.json");
    ASSERT_EQ(v.status, 200u);
    EXPECT_EQ(v.body, ReadFile(std::string(BRINDLE_FIXTURES) + "/server/content/version.json"));
}

TEST_F(ContentTest, FilesComeWithAStrongETagAndRevalidate) {
    Player p = SignIn("device-content-01");
    auto v = Client().Get("/v1/content/version.json", p.token);
    ASSERT_EQ(v.status, 200u);
    EXPECT_EQ(v.body, ReadFile(std::string(BRINDLE_FIXTURES) + "/server/content/version.json"));
    EXPECT_EQ(v.Header("Content-Type"), "application/json");
    EXPECT_EQ(v.Header("Content-Length"), std::to_string(v.body.size()));
    std::string etag = v.Header("ETag");
    // 32 characters and the two quotes. A weak tag would begin with W, so the quote in front shows
    // that it is a strong one.
    ASSERT_EQ(etag.size(), 34u);
    EXPECT_EQ(etag.front(), '"');
    auto same = Client().Get("/v1/content/version.json", p.token, {{"If-None-Match", etag}});
    EXPECT_EQ(same.status, 304u);
    EXPECT_TRUE(same.body.empty());
    EXPECT_EQ(same.Header("ETag"), etag);
    // If-None-Match may hold a list, and one matching tag anywhere in it is enough for a 304.
    EXPECT_EQ(Client().Get("/v1/content/version.json", p.token, {{"If-None-Match", "\"other\", " + etag}}).status, 304u);
    EXPECT_EQ(Client().Get("/v1/content/version.json", p.token, {{"If-None-Match", "\"other\""}}).status, 200u);
    auto bundle = Client().Get("/v1/content/bundles/pictures-01.bin", p.token);
    EXPECT_EQ(bundle.status, 200u);
    EXPECT_EQ(bundle.body, ReadFile(std::string(BRINDLE_FIXTURES) + "/server/content/bundles/pictures-01.bin"));
    EXPECT_NE(bundle.Header("ETag"), etag);
}

TEST_F(ContentTest, AChangedFileGetsANewETag) {
    fs::path dir = fs::path(::testing::TempDir()) / "brindle-content-change";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // server reads it.
    std::ofstream(dir / "version.json") << R"({"version": "1"})";
    auto config = TestConfig();
    config.contentDir = dir.string();
    StartServer(config);
    Player p = SignIn("device-content-02");
    auto first = Client().Get("/v1/content/version.json", p.token).Header("ETag");
    // Rewritten under the running server, from 16 bytes to 30. Both the new body and the new tag
    // must appear without a restart.
    std::ofstream(dir / "version.json") << R"({"version": "2", "more": true})";
    auto second = Client().Get("/v1/content/version.json", p.token);
    EXPECT_EQ(second.body, R"({"version": "2", "more": true})");
    EXPECT_NE(second.Header("ETag"), first);
    fs::remove_all(dir);
}

TEST_F(ContentTest, PathsCannotLeaveTheContentFolder) {
    fs::path base = fs::path(::testing::TempDir()) / "brindle-content-escape";
    fs::remove_all(base);
    fs::create_directories(base / "content" / "sub");
    std::ofstream(base / "secret.txt") << "outside";
    std::ofstream(base / "content" / "ok.txt") << "inside";
    std::ofstream(base / "content" / ".env") << "dot file";
    fs::create_symlink(base / "secret.txt", base / "content" / "link.txt");
    // sub/up points back to base, so sub/up/secret.txt names the outside file without any dots in
    // the path. remove_all deletes links without following them, so this loop does not trouble the
    // cleanup.
    fs::create_directory_symlink(base, base / "content" / "sub" / "up");
    auto config = TestConfig();
    config.contentDir = (base / "content").string();
    StartServer(config);
    Player p = SignIn("device-content-03");
    // Shows that the folder is really being served; otherwise a wrong contentDir would make each
    // 404 below pass.
    EXPECT_EQ(Client().Get("/v1/content/ok.txt", p.token).body, "inside");
    for (const std::string& target :
         {"/v1/content/../secret.txt", "/v1/content/%2e%2e/secret.txt", "/v1/content/sub/%2e%2e/%2e%2e/secret.txt",
          "/v1/content/..%2fsecret.txt", "/v1/content/.env", "/v1/content/link.txt", "/v1/content/sub/up/secret.txt",
          "/v1/content/sub", "/v1/content/missing.json", "/v1/content/%2fetc%2fpasswd", "/v1/content//etc/passwd",
          "/v1/content/ok.txt%00.png"}) {
        // The last target would give ok.txt if the name were cut at the zero byte. Its text is
        // "inside", so the status check is what catches that.
        auto r = Client().Get(target, p.token);
        EXPECT_EQ(r.status, 404u) << target;
        EXPECT_EQ(r.body.find("outside"), std::string::npos) << target;
    }
    fs::remove_all(base);
}

}  // namespace
}  // namespace servertest
