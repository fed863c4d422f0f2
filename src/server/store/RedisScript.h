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
    // When the reply to sent (a Command() of this script, alone or in a pipeline) is Missing(), sends the script in
    // full (EVAL, which also keeps it in Redis) and takes that reply instead.
    void Fill(RedisPool& redis, const RedisCommand& sent, RedisReply& reply) const;
    // One call: EVALSHA, then EVAL when it is missing.
    RedisReply Run(RedisPool& redis, const std::vector<std::string>& keys, const std::vector<std::string>& args) const;

private:

    std::string text_;
    std::string sha1_;
};

}  // namespace server
