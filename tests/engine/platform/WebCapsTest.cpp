// The web client against a loopback server: caps hold while the answer streams, failures say what went wrong.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "EngineFixture.h"
#include "LoopbackHttpServer.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Web.h"

using namespace engine;
using testsupport::HttpAnswer;
using testsupport::LoopbackHttpServer;

namespace {

// Runs the web client against a local server that can answer well, badly, slowly or without end,
// and checks how each request finishes. A test registers answers by path, starts a request with a
// time limit and a byte cap, then lets Finish poll it to its end before reading error and text. No
// frames are stepped here, so that polling is what moves requests along.
class WebCapsTest : public testsupport::EngineFixture {
protected:
    void TearDown() override {
        server.Stop();
        Web::Shutdown();
        // The base teardown goes last, after the server and the web client have stopped using what
        // the fixture provides.
        EngineFixture::TearDown();
    }
    // Polls until the request is done, bounded in real time (the server answers on its own clock).
    static bool Finish(const std::shared_ptr<WebRequest>& r) {
        // The steady clock is immune to wall-clock changes, and 30 seconds is far beyond the
        // limits the tests give their requests.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!r->isDone() && std::chrono::steady_clock::now() < deadline) {
            Web::Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // False means the deadline passed, and the callers assert on it so that they never read an
        // unfinished request.
        return r->isDone();
    }
    LoopbackHttpServer server;
};

TEST_F(WebCapsTest, EachKindOfAnswerEndsWithItsOwnOutcome) {
    const std::string body(5000, 'b');
    // The text is a marker: if a redirect could reach local files, it would turn up in the answer.
    ASSERT_TRUE(WriteFileAtomic(data.path() + "/local.txt", "secret"));
    server.Set("/ok", HttpAnswer::Ok(body));
    server.Set("/500", HttpAnswer::Status(500));
    server.Set("/slow", HttpAnswer::Slow(60, body));
    server.Set("/endless", HttpAnswer::Endless());
    server.Set("/truncated", HttpAnswer::Truncated(body));
    server.Set("/oversized", HttpAnswer::OfSize(1u << 20));
    server.Set("/to-file", HttpAnswer::RedirectTo("file://" + data.path() + "/local.txt"));
    server.Set("/to-ok", HttpAnswer::RedirectTo(server.Url("/ok")));
    struct Case {
        std::string url;
        // The fragments leave out the first letter so that either case matches: onnect is found in
        // both Connect and connect.
        const char* error;  // "" for success
    };
    const std::vector<Case> cases = {
        {server.Url("/ok"), ""},
        {server.Url("/to-ok"), ""},
        {server.Url("/missing"), "HTTP 404"},
        {server.Url("/500"), "HTTP 500"},
        {LoopbackHttpServer::RefusedUrl("/x"), "onnect"},
        {server.Url("/slow"), "imeout"},
        {server.Url("/endless"), "larger than 20000 bytes"},
        {server.Url("/oversized"), "larger than 20000 bytes"},
        {server.Url("/truncated"), "ransfer"},
        {server.Url("/to-file"), "rotocol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The 5000-byte body fits the 20000-byte cap, while the oversized answer of 1048576 bytes
        // does not.
        auto r = WebRequest::Get(c.url, 0.5, 20000);
        ASSERT_TRUE(Finish(r));
        if (std::string(c.error).empty()) {
            EXPECT_EQ(r->error(), "");
            EXPECT_EQ(r->text(), body);
        } else {
            EXPECT_NE(r->error().find(c.error), std::string::npos) << r->error();
            EXPECT_EQ(r->text().find("secret"), std::string::npos);
        }
        // Going over the cap drops the part already received, so a caller never mistakes it for a
        // whole answer.
        if (std::string(c.error).find("larger") != std::string::npos) EXPECT_TRUE(r->text().empty());
    }
    // The total covers every answer sent in this test and must stay under 16777216 bytes, which
    // leaves room for data sent ahead into socket buffers.
    EXPECT_LT(server.BytesSent(), uint64_t{16} << 20) << "the endless answer was cut off early";
}

TEST_F(WebCapsTest, AFileAddressHonoursTheSameCap) {
    ASSERT_TRUE(WriteFileAtomic(data.path() + "/big.bin", std::string(3000, 'x')));
    // The cap is inclusive: 3000 bytes fail against 2999 and pass against 3000.
    auto over = WebRequest::Get("file://" + data.path() + "/big.bin", 1, 2999);
    auto fits = WebRequest::Get("file://" + data.path() + "/big.bin", 1, 3000);
    ASSERT_TRUE(Finish(over));
    ASSERT_TRUE(Finish(fits));
    EXPECT_NE(over->error().find("too large"), std::string::npos) << over->error();
    EXPECT_EQ(fits->error(), "");
    EXPECT_EQ(fits->text().size(), 3000u);
}

}  // namespace
