// Sign-in by device, bearer tokens (random 256 bits, stored only as a keyed hash, with an expiry) and the player's
// own record.
#pragma once
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/ServerContext.h"
#include "server/http/Request.h"
#include "server/store/Statement.h"

namespace server {

class Auth {
public:
    explicit Auth(ServerContext& ctx) : ctx_(ctx) {}

    // POST /v1/auth/device {deviceId, name}
    Response SignIn(Request& req);
    // GET and PATCH /v1/players/me
    Response GetMe(Request& req);
    Response Rename(Request& req);

    // The player of the request's bearer token, or an HttpError 401.
    int64_t Authenticate(const Request& req);
    // True when the request carries the admin token.
    bool IsAdmin(const Request& req) const;

    static const std::vector<Statement>& Statements();

private:
    struct Session {
        int64_t playerId;
        int64_t expiresAt;
    };
    std::string TokenHash(const std::string& token) const;
    static std::string BearerToken(const Request& req);
    void CacheName(int64_t playerId, const std::string& name);

    ServerContext& ctx_;
    // Sessions already looked up; they cannot be revoked, so a cached entry stays exact until it expires.
    std::mutex cacheMutex_;
    std::unordered_map<std::string, Session> cache_;
};

}  // namespace server
