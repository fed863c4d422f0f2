// A Lua script that runs atomically in Redis. It is sent by its SHA-1 (EVALSHA) and in full (EVAL) only when Redis
// answers that it does not have it, as a restarted Redis does not.
#pragma once
#include <string>
#include <vector>

#include "server/store/RedisPool.h"

namespace server {

class RedisScript {
public:
    explicit RedisScript(std::string text);

    // The EVALSHA command; its reply is Missing() when Redis lacks the script.
    RedisCommand Command(const std::vector<std::string>& keys, const std::vector<std::string>& args) const;
    static bool Missing(const RedisReply& reply);
    // One call: EVALSHA, then EVAL (which also keeps the script in Redis) when it is missing.
    RedisReply Run(RedisPool& redis, const std::vector<std::string>& keys, const std::vector<std::string>& args) const;

private:
    RedisCommand Make(const std::string& verb, const std::string& body, const std::vector<std::string>& keys,
                      const std::vector<std::string>& args) const;

    std::string text_;
    std::string sha1_;
};

}  // namespace server
