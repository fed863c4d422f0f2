// Connections are opened lazily; any sign that the server went away drops the connection and answers 503, so a
// PostgreSQL restart heals by itself without a wrong answer.
#include "server/store/PgPool.h"

#include <regex>

#include "server/Log.h"
#include "server/http/HttpError.h"

namespace server {

// No connection is opened here. free_ counts the slots without a connection; idle_, the
// connections in use and free_ add up to size.
PgPool::PgPool(std::string url, int size, std::chrono::milliseconds timeout, std::function<void(pqxx::connection&)> prepare)
    : url_(std::move(url)), timeout_(timeout), prepare_(std::move(prepare)), free_(size) {}

PgPool::~PgPool() = default;

std::unique_ptr<pqxx::connection> PgPool::Acquire() {
    std::unique_lock lock(mutex_);
    if (!available_.wait_for(lock, timeout_, [&] { return !idle_.empty() || free_ > 0; }))
        throw StoreUnavailable("postgresql: no free connection");
    if (!idle_.empty()) {
        auto conn = std::move(idle_.back());
        idle_.pop_back();
        return conn;
    }
    // The slot is claimed under the lock, but connecting happens outside it, so a slow server does
    // not keep other threads from taking or returning connections.
    --free_;
    lock.unlock();
    try {
        auto conn = std::make_unique<pqxx::connection>(url_);
        {
            pqxx::nontransaction setup(*conn);
            // PostgreSQL reads a bare number as milliseconds: a 3000 ms timeout gives "SET
            // statement_timeout = 3000".
            setup.exec("SET statement_timeout = " + std::to_string(timeout_.count()));
        }
        if (prepare_) prepare_(*conn);
        return conn;
    } catch (const std::exception& e) {
        {
            std::lock_guard relock(mutex_);
            // Without giving the slot back, each failed connect would shrink the pool for good.
            ++free_;
        }
        available_.notify_one();
        Log::Warn(std::string("postgresql: cannot connect: ") + e.what());
        throw StoreUnavailable("postgresql: cannot connect");
    }
}

void PgPool::Release(std::unique_ptr<pqxx::connection> conn) {
    {
        std::lock_guard lock(mutex_);
        if (conn && conn->is_open())
            idle_.push_back(std::move(conn));
        else
            ++free_;
    }
    available_.notify_one();
}

// Rethrowing lets the catch clauses sort the error by type; either way the slot or the connection
// is returned before the caller sees an exception.
void PgPool::HandleFailure(std::unique_ptr<pqxx::connection> conn, std::exception_ptr error) {
    bool lost = false;
    std::string what;
    try {
        std::rethrow_exception(error);
    } catch (const pqxx::in_doubt_error& e) {
        lost = true;
        what = e.what();
    } catch (const pqxx::broken_connection& e) {
        lost = true;
        what = e.what();
    } catch (const pqxx::sql_error& e) {
        // Only the first two characters, the SQLSTATE class, count: 57014 (a cancelled query)
        // drops the connection, while 23505 (a duplicate key) keeps it and passes the error on.
        const std::string& state = e.sqlstate();
        // Connection exceptions, operator intervention (shutdown, restart) and query cancellation by timeout.
        lost = state.rfind("08", 0) == 0 || state.rfind("57", 0) == 0;
        what = e.what();
    } catch (...) {
    }
    if (lost || !conn->is_open()) {
        // Closed before its slot is freed, so a waiting thread does not open a replacement while
        // this one is still held.
        conn.reset();
        Release(nullptr);
        Log::Warn("postgresql: connection dropped: " + what);
        throw StoreUnavailable("postgresql: unavailable");
    }
    Release(std::move(conn));
    std::rethrow_exception(error);
}

bool PgPool::Ping() {
    try {
        Run([](pqxx::connection& c) {
            pqxx::nontransaction t(c);
            t.exec("SELECT 1");
        });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string PgPool::Redact(const std::string& url) {
    static const std::regex userinfo(R"((://[^:/@]*):[^@]*@)");
    static const std::regex keyword(R"(password\s*=\s*\S+)");
    return std::regex_replace(std::regex_replace(url, userinfo, "$1:***@"), keyword, "password=***");
}

}  // namespace server
