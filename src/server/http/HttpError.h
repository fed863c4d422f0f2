// A request that cannot be served: its HTTP status, a stable code for programs and a message for people.
#pragma once
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace server {

class HttpError : public std::runtime_error {
public:
    HttpError(unsigned status, std::string code, const std::string& message, nlohmann::json extra = nullptr)
        : std::runtime_error(message), status(status), code(std::move(code)), extra(std::move(extra)) {}
    unsigned status;
    std::string code;
    // Fields added beside "error" in the body (the current version of a cloud key, ...).
    nlohmann::json extra;
    // Headers the answer carries (the current ETag of a stale write, Retry-After of a refused burst).
    std::vector<std::pair<std::string, std::string>> headers;
};

// A store (PostgreSQL or Redis) that cannot answer now: the request gets 503 and may be retried.
class StoreUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline HttpError BadRequest(const std::string& message) { return HttpError(400, "bad_request", message); }

}  // namespace server
