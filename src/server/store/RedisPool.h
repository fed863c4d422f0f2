// hiredis connections shared by the worker threads; replies are owned, a lost connection is dropped and remade.
#pragma once
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct redisContext;
struct redisReply;

namespace server {

class RedisReply {
public:
    explicit RedisReply(redisReply* reply = nullptr) : reply_(reply) {}
    RedisReply(RedisReply&& other) noexcept : reply_(other.reply_) { other.reply_ = nullptr; }
    RedisReply& operator=(RedisReply&& other) noexcept;
    ~RedisReply();

    bool IsNil() const;
    bool IsError() const;
    long long Integer() const;
    // The text of a string, status or error reply; empty otherwise.
    std::string String() const;
    size_t Size() const;  // elements of an array reply
    // Elements of an array reply as text (a nil element as an empty optional).
    std::vector<std::optional<std::string>> Strings() const;

private:
    redisReply* reply_;
};

using RedisCommand = std::vector<std::string>;

class RedisPool {
public:
    RedisPool(std::string url, int size, std::chrono::milliseconds timeout);
    ~RedisPool();

    // A Redis that cannot be reached or stops answering throws StoreUnavailable. An error reply is returned as such.
    RedisReply Command(const RedisCommand& args);
    // Sends the commands in one round trip; replies in order.
    std::vector<RedisReply> Pipeline(const std::vector<RedisCommand>& commands);
    bool Ping();

private:
    redisContext* Acquire();
    void Release(redisContext* ctx, bool healthy);

    std::string host_;
    int port_ = 6379;
    std::string socketPath_;
    std::chrono::milliseconds timeout_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<redisContext*> idle_;
    int free_;
};

}  // namespace server
