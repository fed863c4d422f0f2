// Writes sent with an Idempotency-Key: the first answer is stored in the same transaction as the write, and a
// retry with the same key gets that answer back without writing again.
#pragma once
#include <optional>
#include <pqxx/pqxx>
#include <string>
#include <vector>

#include "server/http/Request.h"
#include "server/store/Statement.h"

namespace server {
class PgPool;
}

namespace server::Idempotency {
// The request's key, empty when it has none; a malformed key is an HttpError 400.
std::string KeyOf(const Request& req);
// The stored answer for the player's key; an HttpError 422 when the key was used for another route.
std::optional<Response> Find(pqxx::transaction_base& t, int64_t playerId, const std::string& key, const std::string& route);
// Records the answer; false when a concurrent request with the same key recorded first (then roll back).
bool Store(pqxx::transaction_base& t, int64_t playerId, const std::string& key, const std::string& route,
           const Response& answer, int64_t now);
// The stored answer, looked up before the request is checked, so a retry gets the first answer as it was.
std::optional<Response> Earlier(PgPool& pg, int64_t playerId, const std::string& key, const std::string& route);
// Ends the write's transaction: stores the answer (when there is a key) and commits; when a concurrent request with
// the same key won, rolls back and returns that one's answer instead (marked by IsReplay).
Response Commit(pqxx::connection& c, pqxx::work& t, int64_t playerId, const std::string& key, const std::string& route,
                Response answer, int64_t now);
bool IsReplay(const Response& answer);
const std::vector<Statement>& Statements();
}  // namespace server::Idempotency
