// The game server's request decoding: the target (percent-decoded path and query, matched against the route
// patterns), then the JSON body and the field checks every route uses. Input: the target, a newline, the body.
#include <cstddef>
#include <cstdint>
#include <string>

#include "server/http/HttpError.h"
#include "server/http/Request.h"
#include "server/http/Router.h"
#include "server/http/Validate.h"

namespace {

const server::Router& Routes() {
    // Built on the first call and kept for the whole process, so later inputs pay only for the
    // matching.
    static const server::Router router = [] {
        server::Router r;
        // Every pattern goes in under GET, the verb Find is asked for below. The 204 handler only
        // completes the route: this target looks routes up and never runs one.
        for (const char* p : {"/v1/auth/device", "/v1/leaderboards/{}/scores", "/v1/leaderboards/{}/top", "/v1/cloud/{}",
                              "/v1/content/{*}", "/v1/topics/{}/messages"})
            r.Add({server::http::verb::get, p, p, server::Access::Player, server::Limit::Normal, 0,
                   [](server::Request&) { return server::Response::Empty(204); }});
        return r;
    }();
    return router;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    auto newline = input.find('\n');
    // Without a newline, find gives npos: substr then takes the whole input as the target, and the
    // body further down is left empty.
    std::string target = input.substr(0, newline);
    std::string path;
    std::map<std::string, std::string> query;
    if (server::Router::SplitTarget(target, path, query)) {
        std::vector<std::string> params;
        auto m = Routes().Find(server::http::verb::get, path, params);
        for (const auto& p : params)
            if (p.find('\0') != std::string::npos || (m.route && m.route->pattern.find("{*}") == std::string::npos &&
                                                      p.find('/') != std::string::npos))
                __builtin_trap();  // a decoded segment must never carry NUL, nor '/' outside the rest-of-path
        // HttpError is the expected refusal for a value that is no integer from 0 to 100. Any
        // other exception leaves the function and ends the run as a finding.
        for (const auto& [k, v] : query) {
            try {
                server::Validate::QueryInteger(v, "q", 0, 0, 100);
            } catch (const server::HttpError&) {
            }
        }
    }
    server::RawRequest raw;
    raw.body() = newline == std::string::npos ? std::string() : input.substr(newline + 1);
    server::Request req;
    req.raw = &raw;
    // The outer try is for a body that does not parse. Each field check has its own, so a refused
    // name still lets score and deviceId be checked.
    try {
        auto body = req.JsonBody();
        try {
            server::Validate::Name(body, "name");
        } catch (const server::HttpError&) {
        }
        try {
            // The upper bound is 9007199254740991, up to which a double holds every integer
            // exactly.
            server::Validate::Integer(body, "score", 0, (int64_t{1} << 53) - 1);
        } catch (const server::HttpError&) {
        }
        try {
            server::Validate::String(body, "deviceId", 128);
        } catch (const server::HttpError&) {
        }
    } catch (const server::HttpError&) {
    }
    return 0;
}
