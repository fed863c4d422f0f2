// A device id names one player; each sign-in makes a new session token. Neither a token nor a device id is
// stored or logged in the clear.
#include "server/auth/Auth.h"

#include <ctime>
#include <pqxx/pqxx>

#include "server/Log.h"
#include "server/auth/Crypto.h"
#include "server/http/HttpError.h"
#include "server/http/Validate.h"

namespace server {
namespace {

// Maps device ids to players and bearer tokens to player ids. Sign-in writes the player row and a
// session row in one transaction, then hands the token out once; later requests hash their token
// the same way and look it up by that hash, first in a map in memory, then in PostgreSQL. The map
// is shared by the threads that serve requests and is touched only under its mutex. Player names
// are copied to Redis after the database commit, so a failed transaction leaves no new name there.
constexpr size_t kCacheLimit = 200000;

// Formats Unix seconds as UTC, so 0 gives 1970-01-01T00:00:00Z. gmtime_r fills the caller's own
// struct, where gmtime would share one between threads.
std::string Iso8601(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char out[32];
    std::strftime(out, sizeof out, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return out;
}

}  // namespace

// The raw digest is both the sessions key in PostgreSQL and the key of cache_. With another
// tokenSecret the same token hashes differently, so sessions stored earlier are no longer found.
std::string Auth::TokenHash(const std::string& token) const { return Crypto::HmacSha256(ctx_.config.tokenSecret, token); }

// Gives an empty string for a missing header, another scheme or a prefix with nothing after it,
// and callers treat that as no token. The prefix is matched with its case, so "bearer abc" counts
// as none.
std::string Auth::BearerToken(const Request& req) {
    std::string header = req.Header(http::field::authorization);
    const std::string prefix = "Bearer ";
    if (header.size() <= prefix.size() || header.compare(0, prefix.size(), prefix) != 0) return {};
    return header.substr(prefix.size());
}

// Only StoreUnavailable is swallowed, so a request still succeeds while Redis is down; other
// exceptions reach the caller.
void Auth::CacheName(int64_t playerId, const std::string& name) {
    try {
        ctx_.redis->Command({"HSET", "names", std::to_string(playerId), name});
    } catch (const StoreUnavailable&) {
        // The names are a cache of PostgreSQL; a page reads them from there when Redis lacks one.
    }
}

Response Auth::SignIn(Request& req) {
    auto body = req.JsonBody();
    std::string deviceId = Validate::String(body, "deviceId", 128);
    if (deviceId.size() < 8 || !Validate::IsToken(deviceId, 128))
        throw HttpError(400, "invalid_field", "\"deviceId\" must be 8 to 128 letters, digits or . _ - :");
    std::string name = Validate::Name(body, "name");
    int64_t now = ctx_.now();
    // 32 bytes encode to 43 characters (ten groups of four, then three), well under the 256 that
    // Authenticate accepts.
    std::string token = Crypto::Base64Url(Crypto::RandomBytes(32));
    int64_t expiresAt = now + ctx_.config.tokenTtlSeconds;
    struct Out {
        int64_t id;
        std::string name;
        bool created;
    };
    // Both rows commit together: if the session insert throws, the new player is rolled back too.
    Out out = ctx_.pg->Run([&](pqxx::connection& c) {
        pqxx::work t(c);
        // The no-op update makes RETURNING give the existing row; a returning player keeps their current name.
        auto row = t.exec_prepared1("auth_upsert_player", pqxx::binarystring(Crypto::Sha256(deviceId)), name, now);
        // The third column tests xmax = 0, which holds for a row just inserted and not for one
        // that took the conflict branch, so it tells a new player from a returning one.
        Out o{row[0].as<int64_t>(), row[1].as<std::string>(), row[2].as<bool>()};
        t.exec_prepared0("auth_insert_session", pqxx::binarystring(TokenHash(token)), o.id, expiresAt);
        t.commit();
        return o;
    });
    // Uses the name the database returned, since for a returning player it can differ from the one
    // in the request.
    CacheName(out.id, out.name);
    return Response::Json(200, {{"playerId", std::to_string(out.id)},
                                {"token", token},
                                {"expiresAt", Iso8601(expiresAt)},
                                {"name", out.name},
                                {"created", out.created}});
}

int64_t Auth::Authenticate(const Request& req) {
    std::string token = BearerToken(req);
    if (token.empty() || token.size() > 256) throw HttpError(401, "unauthorized", "a bearer token is required");
    std::string hash = TokenHash(token);
    int64_t now = ctx_.now();
    {
        std::lock_guard lock(cacheMutex_);
        auto it = cache_.find(hash);
        if (it != cache_.end()) {
            // The expiry second itself is already too late: a token with expiresAt 100 is refused
            // when now is 100.
            if (it->second.expiresAt <= now) throw HttpError(401, "token_expired", "the token has expired");
            return it->second.playerId;
        }
    }
    // The lock is not held during the query, so a slow database does not stall requests whose
    // token is cached. Two threads may miss on the same token; both then store the same session.
    auto found = ctx_.pg->Run([&](pqxx::connection& c) {
        pqxx::read_transaction t(c);
        return t.exec_prepared("auth_find_session", pqxx::binarystring(hash));
    });
    if (found.empty()) throw HttpError(401, "unauthorized", "the token is not valid");
    Session s{found[0][0].as<int64_t>(), found[0][1].as<int64_t>()};
    {
        std::lock_guard lock(cacheMutex_);
        // A full map is emptied rather than trimmed. Nothing is lost, as each dropped session
        // costs one more database lookup.
        if (cache_.size() >= kCacheLimit) cache_.clear();
        // Stored before the expiry check, so an expired token that is sent again is answered from
        // memory.
        cache_[hash] = s;
    }
    if (s.expiresAt <= now) throw HttpError(401, "token_expired", "the token has expired");
    return s.playerId;
}

// An empty configured hash turns admin access off. The configured value must be lowercase hex,
// because Hex writes lowercase and the comparison is byte for byte.
bool Auth::IsAdmin(const Request& req) const {
    if (ctx_.config.adminTokenSha256.empty()) return false;
    std::string token = BearerToken(req);
    if (token.empty()) return false;
    return Crypto::EqualConstantTime(Crypto::Hex(Crypto::Sha256(token)), ctx_.config.adminTokenSha256);
}

Response Auth::GetMe(Request& req) {
    auto rows = ctx_.pg->Run([&](pqxx::connection& c) {
        pqxx::read_transaction t(c);
        return t.exec_prepared("auth_get_player", req.playerId);
    });
    if (rows.empty()) throw HttpError(404, "not_found", "no such player");
    return Response::Json(200, {{"playerId", std::to_string(req.playerId)}, {"name", rows[0][0].as<std::string>()}});
}

Response Auth::Rename(Request& req) {
    auto body = req.JsonBody();
    std::string name = Validate::Name(body, "name");
    ctx_.pg->Run([&](pqxx::connection& c) {
        pqxx::work t(c);
        t.exec_prepared0("auth_rename", req.playerId, name);
        t.commit();
    });
    CacheName(req.playerId, name);
    return Response::Json(200, {{"playerId", std::to_string(req.playerId)}, {"name", name}});
}

const std::vector<Statement>& Auth::Statements() {
    static const std::vector<Statement> all = {
        {"auth_upsert_player",
         "INSERT INTO players (device_hash, name, created_at) VALUES ($1, $2, $3) "
         "ON CONFLICT (device_hash) DO UPDATE SET device_hash = EXCLUDED.device_hash RETURNING id, name, (xmax = 0)"},
        {"auth_insert_session", "INSERT INTO sessions (token_hash, player_id, expires_at) VALUES ($1, $2, $3)"},
        {"auth_find_session", "SELECT player_id, expires_at FROM sessions WHERE token_hash = $1"},
        {"auth_get_player", "SELECT name FROM players WHERE id = $1"},
        {"auth_rename", "UPDATE players SET name = $2 WHERE id = $1"},
    };
    return all;
}

}  // namespace server
