// Requests a minute per player and per address, counted in Redis so that every node shares the counts.
#pragma once
#include <atomic>
#include <string>

#include "server/ServerContext.h"

namespace server {

class RateLimiter {
public:
    explicit RateLimiter(ServerContext& ctx) : ctx_(ctx) {}
    // Counts one request; an HttpError 429 (with Retry-After) once a limit is passed. limit 0 means none.
    // With Redis unreachable the request is let through: the limits protect the service, they hold no data.
    void Check(const std::string& address, int addressLimit, int64_t playerId, int playerLimit, const char* scope);

private:
    ServerContext& ctx_;
    std::atomic<int64_t> lastWarning_{0};
};

}  // namespace server
