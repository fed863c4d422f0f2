// Commands go through redisCommandArgv so that every argument is binary-safe and never parsed as command text.
#include "server/store/RedisPool.h"

#include <hiredis/hiredis.h>

#include <stdexcept>

#include "server/Log.h"
#include "server/http/HttpError.h"

namespace server {

// Frees the reply held so far, then takes the other's and leaves it null, so each reply is freed
// once; RedisScript::Fill replaces a NOSCRIPT reply this way.
RedisReply& RedisReply::operator=(RedisReply&& other) noexcept {
    if (this != &other) {
        if (reply_) freeReplyObject(reply_);
        reply_ = other.reply_;
        other.reply_ = nullptr;
    }
    return *this;
}

RedisReply::~RedisReply() {
    if (reply_) freeReplyObject(reply_);
}

bool RedisReply::IsNil() const { return !reply_ || reply_->type == REDIS_REPLY_NIL; }
bool RedisReply::IsError() const { return reply_ && reply_->type == REDIS_REPLY_ERROR; }
long long RedisReply::Integer() const {
    if (!reply_) return 0;
    if (reply_->type == REDIS_REPLY_INTEGER) return reply_->integer;
    // Numbers may come as text: "42" gives 42. std::stoll stops at the first character that does
    // not fit, so "3.5" gives 3, and it throws when the text starts with no number.
    if (reply_->type == REDIS_REPLY_STRING) return std::stoll(std::string(reply_->str, reply_->len));
    return 0;
}
std::string RedisReply::String() const {
    if (!reply_) return {};
    if (reply_->type == REDIS_REPLY_STRING || reply_->type == REDIS_REPLY_STATUS || reply_->type == REDIS_REPLY_ERROR)
        return std::string(reply_->str, reply_->len);
    return {};
}
size_t RedisReply::Size() const { return reply_ && reply_->type == REDIS_REPLY_ARRAY ? reply_->elements : 0; }
// Elements keep their positions: ["a", nil, 7] gives "a", nullopt, "7". A nested array or an error
// element is also nullopt.
std::vector<std::optional<std::string>> RedisReply::Strings() const {
    std::vector<std::optional<std::string>> out;
    if (!reply_ || reply_->type != REDIS_REPLY_ARRAY) return out;
    for (size_t i = 0; i < reply_->elements; ++i) {
        redisReply* e = reply_->element[i];
        if (e->type == REDIS_REPLY_STRING || e->type == REDIS_REPLY_STATUS)
            out.emplace_back(std::string(e->str, e->len));
        else if (e->type == REDIS_REPLY_INTEGER)
            out.emplace_back(std::to_string(e->integer));
        else
            out.emplace_back(std::nullopt);
    }
    return out;
}

RedisPool::RedisPool(std::string url, int size, std::chrono::milliseconds timeout) : timeout_(timeout), free_(size) {
    if (url.rfind("unix://", 0) == 0) {
        socketPath_ = url.substr(7);
    } else if (url.rfind("unix:", 0) == 0) {
        socketPath_ = url.substr(5);
    } else {
        std::string rest = url.rfind("redis://", 0) == 0 ? url.substr(8) : url;
        auto slash = rest.find('/');
        if (slash != std::string::npos) rest = rest.substr(0, slash);
        auto colon = rest.rfind(':');
        host_ = rest.substr(0, colon);
        if (colon != std::string::npos) {
            try {
                port_ = std::stoi(rest.substr(colon + 1));
            } catch (const std::exception&) {
                throw std::runtime_error("redisUrl: bad port");
            }
        }
        if (host_.empty()) host_ = "127.0.0.1";
    }
}

RedisPool::~RedisPool() {
    // Only idle connections are known here, so calls must have ended before the pool is destroyed.
    for (auto* c : idle_) redisFree(c);
}

redisContext* RedisPool::Acquire() {
    std::unique_lock lock(mutex_);
    if (!available_.wait_for(lock, timeout_, [&] { return !idle_.empty() || free_ > 0; }))
        throw StoreUnavailable("redis: no free connection");
    if (!idle_.empty()) {
        auto* c = idle_.back();
        idle_.pop_back();
        return c;
    }
    --free_;
    lock.unlock();
    // 2500 ms becomes 2 seconds and 500000 microseconds.
    timeval tv{static_cast<time_t>(timeout_.count() / 1000), static_cast<suseconds_t>((timeout_.count() % 1000) * 1000)};
    redisContext* c = socketPath_.empty() ? redisConnectWithTimeout(host_.c_str(), port_, tv)
                                          : redisConnectUnixWithTimeout(socketPath_.c_str(), tv);
    if (!c || c->err) {
        // The text lives inside the context, so it is copied before redisFree. A failed connect
        // can still return a context, which has to be freed.
        std::string why = c ? c->errstr : "out of memory";
        if (c) redisFree(c);
        Release(nullptr, false);
        Log::Warn("redis: cannot connect: " + why);
        throw StoreUnavailable("redis: cannot connect");
    }
    // The first timeout covered connecting; this one bounds later reads and writes, so a stalled
    // Redis fails in Pipeline instead of blocking a worker.
    redisSetTimeout(c, tv);
    return c;
}

void RedisPool::Release(redisContext* ctx, bool healthy) {
    {
        std::lock_guard lock(mutex_);
        if (ctx && healthy) {
            idle_.push_back(ctx);
        } else {
            if (ctx) redisFree(ctx);
            ++free_;
        }
    }
    available_.notify_one();
}

RedisReply RedisPool::Command(const RedisCommand& args) {
    // front() is valid because Pipeline returns one reply per command or throws.
    auto replies = Pipeline({args});
    return std::move(replies.front());
}

std::vector<RedisReply> RedisPool::Pipeline(const std::vector<RedisCommand>& commands) {
    redisContext* c = Acquire();
    std::vector<const char*> argv;
    std::vector<size_t> lens;
    for (const auto& cmd : commands) {
        argv.clear();
        lens.clear();
        for (const auto& a : cmd) {
            argv.push_back(a.data());
            lens.push_back(a.size());
        }
        // This only fills the context's output buffer. After a failure the connection is dropped,
        // since commands already buffered would otherwise go out with the next caller's.
        if (redisAppendCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lens.data()) != REDIS_OK) {
            Release(c, false);
            throw StoreUnavailable("redis: cannot send");
        }
    }
    std::vector<RedisReply> replies;
    replies.reserve(commands.size());
    for (size_t i = 0; i < commands.size(); ++i) {
        void* raw = nullptr;
        // The first call sends the whole buffer, and each call reads one reply. A connection that
        // failed midway cannot go back to idle_: late replies would be taken for answers to the
        // next caller's commands.
        if (redisGetReply(c, &raw) != REDIS_OK || !raw) {
            std::string why = c->errstr;
            Release(c, false);
            Log::Warn("redis: connection dropped: " + why);
            throw StoreUnavailable("redis: unavailable");
        }
        replies.emplace_back(static_cast<redisReply*>(raw));
    }
    Release(c, true);
    return replies;
}

bool RedisPool::Ping() {
    try {
        return Command({"PING"}).String() == "PONG";
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace server
