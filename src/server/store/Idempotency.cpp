// The stored answer is the whole body and status, so a retry cannot tell it from the first answer.
#include "server/store/Idempotency.h"

#include "server/http/HttpError.h"
#include "server/http/Validate.h"
#include "server/store/PgPool.h"

namespace server::Idempotency {

std::string KeyOf(const Request& req) {
    auto it = req.raw->find("Idempotency-Key");
    // The empty key stands for no idempotency: Earlier returns nothing for it and Commit skips the
    // store.
    if (it == req.raw->end()) return {};
    std::string key(it->value());
    if (!Validate::IsToken(key, 128))
        throw HttpError(400, "invalid_idempotency_key", "Idempotency-Key must be 1 to 128 letters, digits or . _ - :");
    return key;
}

std::optional<Response> Find(pqxx::transaction_base& t, int64_t playerId, const std::string& key, const std::string& route) {
    auto rows = t.exec_prepared("idem_find", playerId, key);
    if (rows.empty()) return std::nullopt;
    // A key is looked up per player, not per route, so one first used for route A and then sent to
    // route B gets the 422 here instead of A's answer.
    if (rows[0][0].as<std::string>() != route)
        throw HttpError(422, "idempotency_key_reused", "this Idempotency-Key was used for another request");
    Response r;
    r.status = rows[0][1].as<unsigned>();
    r.body = rows[0][2].as<std::string>();
    // This header is added on replay and not stored; IsReplay recognises an answer by it.
    r.headers.emplace_back("Idempotent-Replay", "true");
    return r;
}

bool Store(pqxx::transaction_base& t, int64_t playerId, const std::string& key, const std::string& route,
           const Response& answer, int64_t now) {
    auto r = t.exec_prepared("idem_store", playerId, key, route, answer.status, answer.body, now);
    // On a conflict the insert touches 0 rows instead of raising an error, so the transaction
    // stays usable and the caller decides how to end it.
    return r.affected_rows() == 1;
}

// Two concurrent requests can both find nothing here; Commit settles which of them counts.
std::optional<Response> Earlier(PgPool& pg, int64_t playerId, const std::string& key, const std::string& route) {
    if (key.empty()) return std::nullopt;
    return pg.Run([&](pqxx::connection& c) {
        pqxx::read_transaction t(c);
        return Find(t, playerId, key, route);
    });
}

Response Commit(pqxx::connection& c, pqxx::work& t, int64_t playerId, const std::string& key, const std::string& route,
                Response answer, int64_t now) {
    // The answer is inserted before the commit, so the write and its answer become visible
    // together or not at all.
    if (!key.empty() && !Store(t, playerId, key, route, answer, now)) {
        t.abort();
        pqxx::read_transaction again(c);
        if (auto first = Find(again, playerId, key, route)) return *first;
    }
    t.commit();
    return answer;
}

bool IsReplay(const Response& answer) {
    for (const auto& [k, v] : answer.headers)
        if (k == "Idempotent-Replay") return true;
    return false;
}

// Find reads the columns by position (route 0, status 1, body 2), so the SELECT order must change
// together with it.
const std::vector<Statement>& Statements() {
    static const std::vector<Statement> all = {
        {"idem_find", "SELECT route, status, body FROM idempotency WHERE player_id = $1 AND key = $2"},
        {"idem_store",
         "INSERT INTO idempotency (player_id, key, route, status, body, created_at) VALUES ($1, $2, $3, $4, $5, $6) "
         "ON CONFLICT DO NOTHING"},
    };
    return all;
}

}  // namespace server::Idempotency
