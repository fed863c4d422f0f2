/*
 * Turns a Lua script into Redis commands and recovers when Redis does not know it. The constructor
 * fixes the text and its hash, Command builds the short call from them, and Fill resends in full
 * on a NOSCRIPT error. Run chains the two for a single call; a caller with a pipeline sends
 * Command itself and hands the reply to Fill.
 */
#include "server/store/RedisScript.h"

#include <openssl/evp.h>

#include <cstdio>
#include <stdexcept>

namespace server {

RedisScript::RedisScript(std::string text) : text_(std::move(text)) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text_.data(), text_.size(), digest, &size, EVP_sha1(), nullptr) != 1)
        throw std::runtime_error("SHA-1 of a Redis script failed");
    // Redis names a script by its SHA-1 in lower-case hex.
    for (unsigned int i = 0; i < size; ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", digest[i]);
        sha1_ += hex;
    }
}

RedisCommand RedisScript::Command(const std::vector<std::string>& keys, const std::vector<std::string>& args) const {
    // The key count tells Redis where KEYS ends: keys {a, b} and args {5} give EVALSHA sha1 2 a b
    // 5.
    RedisCommand c = {"EVALSHA", sha1_, std::to_string(keys.size())};
    c.insert(c.end(), keys.begin(), keys.end());
    c.insert(c.end(), args.begin(), args.end());
    return c;
}

bool RedisScript::Missing(const RedisReply& reply) { return reply.IsError() && reply.String().rfind("NOSCRIPT", 0) == 0; }

void RedisScript::Fill(RedisPool& redis, const RedisCommand& sent, RedisReply& reply) const {
    if (!Missing(reply)) return;
    // NOSCRIPT means nothing ran, so sending again repeats no effect; EVAL takes the same count,
    // keys and arguments.
    RedisCommand full = sent;
    full[0] = "EVAL";
    full[1] = text_;
    reply = redis.Command(full);
}

RedisReply RedisScript::Run(RedisPool& redis, const std::vector<std::string>& keys, const std::vector<std::string>& args) const {
    RedisCommand command = Command(keys, args);
    RedisReply reply = redis.Command(command);
    Fill(redis, command, reply);
    return reply;
}

}  // namespace server
