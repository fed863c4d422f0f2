// The whole service in one object: stores, route groups, router, metrics and the HTTP listener. main() runs one;
// tests run one in-process with a fixed clock.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "server/Config.h"
#include "server/ServerContext.h"
#include "server/http/HttpServer.h"
#include "server/http/Metrics.h"
#include "server/http/Router.h"

namespace server {

class Auth;
class Leaderboards;
class Cloud;
class Analytics;
class Content;
class Topics;
class RateLimiter;
class RunVerifier;

class ServerApp {
public:
    // config must already be valid (Config::Validate).
    explicit ServerApp(Config config, std::function<int64_t()> clock = nullptr);
    ~ServerApp();

    // Applies the schema and starts listening; returns the bound port. Throws when a store or the port is unusable.
    uint16_t Start();
    void Stop();

    // Serves one request (the HTTP listener calls this on a worker thread).
    Response Dispatch(const RawRequest& raw, const std::string& remoteAddress);
    Leaderboards& Boards() { return *boards_; }
    ServerContext& Context() { return ctx_; }

private:
    void AddRoutes();

    ServerContext ctx_;
    std::unique_ptr<PgPool> pg_;
    std::unique_ptr<RedisPool> redis_;
    std::unique_ptr<RunVerifier> verifier_;
    std::unique_ptr<Auth> auth_;
    std::unique_ptr<Leaderboards> boards_;
    std::unique_ptr<Cloud> cloud_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<Content> content_;
    std::unique_ptr<Topics> topics_;
    std::unique_ptr<RateLimiter> limiter_;
    Router router_;
    std::unique_ptr<Metrics> metrics_;
    std::unique_ptr<HttpServer> http_;
};

// The pool of PostgreSQL connections with every route group's statements prepared.
std::unique_ptr<PgPool> MakePgPool(const Config& config);
// The replay of rank-game runs, when this build has the game's rules.
std::unique_ptr<RunVerifier> MakeRunVerifier();

}  // namespace server
