// A fixed set of libpqxx connections shared by the worker threads; a lost connection is dropped and made anew.
#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <pqxx/pqxx>
#include <string>
#include <vector>

namespace server {

class PgPool {
public:
    // prepare registers the prepared statements on every new connection.
    PgPool(std::string url, int size, std::chrono::milliseconds timeout, std::function<void(pqxx::connection&)> prepare);
    ~PgPool();

    // Runs work on a connection of the pool. A store that cannot answer (down, restarting, pool exhausted for longer
    // than the timeout, commit outcome unknown) throws StoreUnavailable; other database errors pass through.
    template <typename F>
    auto Run(F&& work) -> decltype(work(std::declval<pqxx::connection&>())) {
        auto conn = Acquire();
        try {
            if constexpr (std::is_void_v<decltype(work(*conn))>) {
                work(*conn);
                Release(std::move(conn));
            } else {
                auto result = work(*conn);
                Release(std::move(conn));
                return result;
            }
        } catch (...) {
            HandleFailure(std::move(conn), std::current_exception());
            throw;  // not reached: HandleFailure always throws
        }
    }

    // True when a connection answers a trivial query now.
    bool Ping();
    // The URL with any password removed, for logs.
    static std::string Redact(const std::string& url);

private:
    std::unique_ptr<pqxx::connection> Acquire();
    void Release(std::unique_ptr<pqxx::connection> conn);
    [[noreturn]] void HandleFailure(std::unique_ptr<pqxx::connection> conn, std::exception_ptr error);

    std::string url_;
    std::chrono::milliseconds timeout_;
    std::function<void(pqxx::connection&)> prepare_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
    int free_;  // connections that may still be opened or handed out
};

}  // namespace server
