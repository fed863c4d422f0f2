// Every request takes the same path: decode the target, find the route, check the caller (rate limits, token),
// run the handler, and turn any failure into a JSON error with its status.
#include "server/ServerApp.h"

#include <chrono>
#include <csignal>
#include <ctime>
#include <pqxx/pqxx>

#include "server/Log.h"
#include "server/analytics/Analytics.h"
#include "server/auth/Auth.h"
#include "server/cloud/Cloud.h"
#include "server/content/Content.h"
#include "server/http/HttpError.h"
#include "server/http/RateLimiter.h"
#include "server/leaderboards/Leaderboards.h"
#include "server/store/Idempotency.h"
#include "server/store/Migrations.h"
#include "server/topics/Topics.h"

namespace server {

// Builds the stores and route groups, binds the routes to them and carries each request from the
// listener to its handler. The constructor fills ctx_ before it makes the groups from it, and adds
// the routes before the metrics that are named after them. Start brings the schema up to date and
// only then listens. From there the listener calls Dispatch, which runs the checks in a fixed
// order and turns whatever is thrown into a response, so handlers report failure by throwing.
std::unique_ptr<PgPool> MakePgPool(const Config& config) {
    return std::make_unique<PgPool>(config.postgresUrl, config.postgresPoolSize,
                                    std::chrono::milliseconds(config.storeTimeoutMs), [](pqxx::connection& c) {
                                        // Prepared statements belong to one PostgreSQL session, so
                                        // each connection needs the full set. A new group must be
                                        // listed here or its exec_prepared calls will fail, and
                                        // statement names must be unique across the groups because
                                        // they share the connection.
                                        for (const auto* group : {&Auth::Statements(), &Leaderboards::Statements(),
                                                                  &ScoreWriter::Statements(), &Cloud::Statements(),
                                                                  &Analytics::Statements(), &Topics::Statements(),
                                                                  &Idempotency::Statements()})
                                            for (const auto& s : *group) c.prepare(s.name, s.sql);
                                    });
}

ServerApp::ServerApp(Config config, std::function<int64_t()> clock) {
    // From here on read ctx_.config; the parameter has been moved from.
    ctx_.config = std::move(config);
    ctx_.now = clock ? std::move(clock) : [] { return static_cast<int64_t>(std::time(nullptr)); };
    pg_ = MakePgPool(ctx_.config);
    redis_ = std::make_unique<RedisPool>(ctx_.config.redisUrl, ctx_.config.redisPoolSize,
                                         std::chrono::milliseconds(ctx_.config.storeTimeoutMs));
    // ctx_ only borrows the pools. They are declared before the groups in the class, so they are
    // destroyed after them.
    ctx_.pg = pg_.get();
    ctx_.redis = redis_.get();
    verifier_ = MakeRunVerifier();
    auth_ = std::make_unique<Auth>(ctx_);
    boards_ = std::make_unique<Leaderboards>(ctx_, verifier_.get());
    cloud_ = std::make_unique<Cloud>(ctx_);
    analytics_ = std::make_unique<Analytics>(ctx_);
    content_ = std::make_unique<Content>(ctx_);
    topics_ = std::make_unique<Topics>(ctx_);
    limiter_ = std::make_unique<RateLimiter>(ctx_);
    AddRoutes();
    // The names are in router order, which lets Dispatch use a route's position as its metrics
    // index. Routes must therefore all be added before this point. The /metrics handler reads
    // metrics_ only when a request comes, so it does no harm that it is still null in AddRoutes.
    std::vector<std::string> names;
    for (const auto& r : router_.Routes()) names.push_back(r.name);
    metrics_ = std::make_unique<Metrics>(names);
}

// The listener has to stop before the members are destroyed, since its callbacks use them through
// this.
ServerApp::~ServerApp() { Stop(); }

void ServerApp::AddRoutes() {
    using V = http::verb;
    const Config& c = ctx_.config;
    auto add = [&](V method, std::string pattern, Access access, Limit limit, int64_t bodyLimit,
                   std::function<Response(Request&)> handler, bool quick = false) {
        // The name is built before pattern is moved away; it reads like "GET /healthz" and labels
        // the route in metrics and in the error log.
        std::string name = std::string(http::to_string(method)) + " " + pattern;
        router_.Add({method, std::move(pattern), std::move(name), access, limit, bodyLimit, std::move(handler), quick});
    };
    const bool quick = true;
    // The usual body limit in bytes, not the JSON type.
    const int64_t json = c.maxBodyBytes;
    add(V::post, "/v1/auth/device", Access::Public, Limit::SignIn, json, [this](Request& r) { return auth_->SignIn(r); });
    add(V::get, "/v1/players/me", Access::Player, Limit::Normal, json, [this](Request& r) { return auth_->GetMe(r); });
    add(V::patch, "/v1/players/me", Access::Player, Limit::Normal, json, [this](Request& r) {
        // NamesChanged must follow the rename; when Rename throws, it is not called.
        Response answer = auth_->Rename(r);
        boards_->NamesChanged();
        return answer;
    });
    // A score post may carry a whole run, so it has a body limit of its own.
    add(V::post, "/v1/leaderboards/{}/scores", Access::Player, Limit::Normal, c.maxRunBodyBytes,
        [this](Request& r) { return boards_->PostScore(r); });
    add(V::get, "/v1/leaderboards/{}/top", Access::Player, Limit::Normal, json, [this](Request& r) { return boards_->Top(r); },
        quick);
    add(V::get, "/v1/leaderboards/{}/around-me", Access::Player, Limit::Normal, json,
        [this](Request& r) { return boards_->AroundMe(r); }, quick);
    add(V::get, "/v1/leaderboards/{}/me", Access::Player, Limit::Normal, json, [this](Request& r) { return boards_->Me(r); },
        quick);
    add(V::get, "/v1/cloud/{}", Access::Player, Limit::Normal, json, [this](Request& r) { return cloud_->Get(r); });
    add(V::put, "/v1/cloud/{}", Access::Player, Limit::Normal, c.maxCloudValueBytes, [this](Request& r) { return cloud_->Put(r); });
    add(V::delete_, "/v1/cloud/{}", Access::Player, Limit::Normal, json, [this](Request& r) { return cloud_->Delete(r); });
    // A full batch of the largest events, plus the list's own punctuation.
    add(V::post, "/v1/events", Access::Player, Limit::Normal,
        static_cast<int64_t>(c.maxEventsPerBatch) * (c.maxEventBytes + 16) + 1024,
        [this](Request& r) { return analytics_->PostBatch(r); });
    // Content is the same for every player and is asked for before anyone signs in (the title checks the version
    // first): public, limited per address.
    add(V::get, "/v1/content/{*}", Access::Public, Limit::Normal, json, [this](Request& r) { return content_->Get(r); });
    // No rate limit is needed to keep players out: Dispatch refuses a caller without the admin
    // token before the handler runs.
    add(V::post, "/v1/topics/{}/messages", Access::Admin, Limit::None, json, [this](Request& r) { return topics_->Post(r); });
    add(V::get, "/v1/topics/{}/messages", Access::Player, Limit::Normal, json, [this](Request& r) { return topics_->List(r); });
    add(V::get, "/healthz", Access::Public, Limit::None, json, [](Request&) { return Response::Json(200, {{"status", "ok"}}); },
        quick);
    // Not marked quick, because it also waits for PostgreSQL and the quick threads are meant for
    // routes answered from Redis alone.
    add(V::get, "/readyz", Access::Public, Limit::None, json, [this](Request&) {
        // Both pings run before the results are combined, so the answer shows the state of each
        // store even when the first is down.
        bool pg = pg_->Ping(), redis = redis_->Ping();
        return Response::Json(pg && redis ? 200 : 503, {{"status", pg && redis ? "ready" : "unavailable"},
                                                        {"postgres", pg}, {"redis", redis}});
    });
    add(V::get, "/metrics", Access::Public, Limit::None, json, [this](Request&) {
        Response r;
        r.contentType = "text/plain; version=0.0.4";
        r.body = metrics_->Text();
        return r;
    });
}

uint16_t ServerApp::Start() {
    // hiredis writes to its socket with write(): a Redis gone away must be an error to handle, not a signal that
    // ends the process.
    std::signal(SIGPIPE, SIG_IGN);
    // Done before the listener exists, so no request can meet an old schema. If it throws, http_
    // stays null and Stop does nothing.
    Migration::ApplyAll(*pg_);
    HttpServer::Options o;
    o.host = ctx_.config.ListenHost();
    o.port = ctx_.config.ListenPort();
    o.ioThreads = ctx_.config.ioThreads;
    o.workerThreads = ctx_.config.workerThreads;
    o.quickWorkerThreads = ctx_.config.quickWorkerThreads;
    o.defaultBodyLimit = ctx_.config.maxBodyBytes;
    o.idleTimeoutSeconds = ctx_.config.idleTimeoutSeconds;
    // The callbacks capture this, so the app must stay in place while the listener runs. The last
    // one records a status with no route and no duration, under the unmatched entry.
    http_ = std::make_unique<HttpServer>(
        o, [this](const RawRequest& raw, const std::string& remote) { return Dispatch(raw, remote); },
        [this](http::verb m, const std::string& target) { return router_.PlanFor(m, target, ctx_.config.maxBodyBytes); },
        [this](unsigned status) { metrics_->Record(metrics_->Unmatched(), status, 0); });
    return http_->Start();
}

void ServerApp::Stop() {
    // http_ is null when Start was never reached. After an explicit Stop the destructor calls this
    // again, so HttpServer::Stop has to accept a second call.
    if (http_) http_->Stop();
}

Response ServerApp::Dispatch(const RawRequest& raw, const std::string& remoteAddress) {
    auto started = std::chrono::steady_clock::now();
    // Requests that fail before a route is found are counted under this entry.
    size_t routeIndex = metrics_->Unmatched();
    Response answer;
    try {
        Request req;
        req.raw = &raw;
        req.remoteAddress = remoteAddress;
        if (ctx_.config.trustForwardedFor) {
            std::string forwarded = req.Header("X-Forwarded-For");
            // Only the last entry is used, since proxies append to the header and what stands
            // before may come from the client. "a, b" gives " b", then "b" once trimmed. A missing
            // header or one of spaces ends up empty, and the connection's own address stays.
            std::string last = forwarded.substr(forwarded.rfind(',') == std::string::npos ? 0 : forwarded.rfind(',') + 1);
            last.erase(0, last.find_first_not_of(' '));
            last.erase(last.find_last_not_of(' ') + 1);
            if (!last.empty() && last.size() <= 64) req.remoteAddress = last;
        }
        if (!Router::SplitTarget(std::string(raw.target()), req.path, req.query))
            throw HttpError(400, "bad_request", "the request target is not well encoded");
        auto match = router_.Find(raw.method(), req.path, req.params);
        if (!match.route) {
            // A path that exists under another method gets 405, an unknown one 404.
            if (match.pathKnown) throw HttpError(405, "method_not_allowed", "this method is not allowed here");
            throw HttpError(404, "not_found", "no such route");
        }
        const Route& route = *match.route;
        // The position in the route list, found by pointer distance; it holds because match.route
        // points into that same vector.
        routeIndex = static_cast<size_t>(&route - router_.Routes().data());
        if (route.access == Access::Admin) {
            // No Authorization header at all is 401; a header that is not the admin's is 403.
            if (raw.find(http::field::authorization) == raw.end())
                throw HttpError(401, "unauthorized", "an admin token is required");
            if (!auth_->IsAdmin(req)) throw HttpError(403, "forbidden", "this needs the admin token");
        }
        // Checked before the handler does any work. No player is known yet, so only the address is
        // counted.
        if (route.limit == Limit::SignIn) limiter_->Check(req.remoteAddress, ctx_.config.rateLimitSignInPerAddress, 0, 0, "signin");
        if (route.access == Access::Player) {
            try {
                // This comes before the normal limit, which needs the player id. Only an HttpError
                // counts against the address, so a store outage during sign-in does not. If Check
                // throws in turn, its error replaces the original one.
                req.playerId = auth_->Authenticate(req);
            } catch (const HttpError&) {
                // Failed sign-ins count against the address, so that guessing tokens is slow.
                limiter_->Check(req.remoteAddress, ctx_.config.rateLimitPerAddress, 0, 0, "api");
                throw;
            }
        }
        if (route.limit == Limit::Normal)
            limiter_->Check(req.remoteAddress, ctx_.config.rateLimitPerAddress, req.playerId, ctx_.config.rateLimitPerPlayer, "api");
        answer = route.handler(req);
    } catch (const HttpError& e) {
        // These errors are meant for the client, so their code and text are passed on, with extra
        // headers if the thrower set some.
        answer = Response::Error(e.status, e.code, e.what(), e.extra);
        for (const auto& h : e.headers) answer.headers.push_back(h);
    } catch (const StoreUnavailable& e) {
        answer = Response::Error(503, "unavailable", "the service is briefly unavailable; try again");
        answer.headers.emplace_back("Retry-After", "1");
    } catch (const std::exception& e) {
        // The details go to the log only; the client gets a general message. The index test covers
        // a failure before routing, when there is no name to print.
        Log::Error(std::string(http::to_string(raw.method())) + " " + (routeIndex < router_.Routes().size()
                       ? router_.Routes()[routeIndex].name : std::string("?")) + ": " + e.what());
        answer = Response::Error(500, "internal", "internal error");
    }
    // Failed requests are timed and recorded too. The steady clock keeps a change of the system
    // time from distorting the duration.
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    metrics_->Record(routeIndex, answer.status, seconds);
    return answer;
}

}  // namespace server
