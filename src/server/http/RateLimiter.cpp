// Fixed one-minute windows: INCR and EXPIRE in one round trip.
#include "server/http/RateLimiter.h"

#include "server/Log.h"
#include "server/http/HttpError.h"

namespace server {

// Raises one Redis counter per address and one per player for the current minute, then throws a
// 429 if either has passed its limit. The commands go out in one pipeline, and the replies are
// read back in the order they were pushed. A limit of 0, or player 0, leaves that counter out.
void RateLimiter::Check(const std::string& address, int addressLimit, int64_t playerId, int playerLimit, const char* scope) {
    if (addressLimit <= 0 && (playerLimit <= 0 || playerId == 0)) return;
    int64_t now = ctx_.now();
    std::string window = std::to_string(now / 60);
    std::vector<RedisCommand> commands;
    std::string addressKey = std::string("rl:") + scope + ":a:" + address + ":" + window;
    std::string playerKey = std::string("rl:") + scope + ":p:" + std::to_string(playerId) + ":" + window;
    if (addressLimit > 0) {
        commands.push_back({"INCR", addressKey});
        // Twice the window's length, so a counter outlives its minute and then removes itself.
        commands.push_back({"EXPIRE", addressKey, "120"});
    }
    if (playerLimit > 0 && playerId != 0) {
        commands.push_back({"INCR", playerKey});
        commands.push_back({"EXPIRE", playerKey, "120"});
    }
    std::vector<RedisReply> replies;
    try {
        replies = ctx_.redis->Pipeline(commands);
    } catch (const StoreUnavailable&) {
        if (now - lastWarning_.exchange(now) >= 60) Log::Warn("rate limits: Redis unreachable, requests are not counted");
        return;
    }
    size_t i = 0;
    // Each counter has two replies, INCR then EXPIRE; only the first is read and i moves past
    // both.
    auto over = [&](int limit) {
        long long count = replies[i].Integer();
        i += 2;
        return count > limit;
    };
    bool refused = (addressLimit > 0 && over(addressLimit));
    if (playerLimit > 0 && playerId != 0 && over(playerLimit)) refused = true;
    if (refused) {
        HttpError e(429, "rate_limited", "too many requests; try again later");
        // The seconds left in the window, from 1 to 60: at now = 125 it is 55.
        e.extra = {{"retryAfter", 60 - now % 60}};
        e.headers.emplace_back("Retry-After", std::to_string(60 - now % 60));
        throw e;
    }
}

}  // namespace server
