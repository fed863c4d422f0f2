// A parsed request as a route handler sees it, and the answer it gives.
#pragma once
#include <boost/beast/http.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace server {

namespace http = boost::beast::http;
using RawRequest = http::request<http::string_body>;

struct Request {
    const RawRequest* raw = nullptr;
    std::string path;
    std::map<std::string, std::string> query;
    // The parts of the path the route pattern left open, percent-decoded.
    std::vector<std::string> params;
    std::string remoteAddress;
    // Filled by the authentication step for routes that need a player.
    int64_t playerId = 0;

    http::verb Method() const { return raw->method(); }
    const std::string& Body() const { return raw->body(); }
    // Empty when absent.
    std::string Header(http::field field) const;
    std::string Header(const std::string& name) const;
    // Present and well formed, or an HttpError 400.
    nlohmann::json JsonBody() const;
    // The query value, or fallback when absent.
    std::string Query(const std::string& key, const std::string& fallback = "") const;
};

// What is decided for a request from its header alone, before its body is read: the body's limit, and whether its
// handler is quick (answers from Redis alone, on threads of its own).
struct RequestPlan {
    int64_t bodyLimit = 0;
    bool quick = false;
};

struct Response {
    unsigned status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;

    static Response Json(unsigned status, const nlohmann::json& body);
    // A body already written as JSON text.
    static Response JsonText(unsigned status, std::string body);
    static Response Empty(unsigned status);
    static Response Error(unsigned status, const std::string& code, const std::string& message,
                          const nlohmann::json& extra = nullptr);
};

}  // namespace server
