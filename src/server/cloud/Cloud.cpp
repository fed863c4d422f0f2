// Every lookup is by (player, key), so another player's key is simply not there. A write that does not name the
// current version is refused with 412 and that version, never applied over a newer one.
#include "server/cloud/Cloud.h"

#include <cctype>
#include <optional>
#include <pqxx/pqxx>

#include "server/http/HttpError.h"
#include "server/http/Validate.h"

namespace server {
namespace {

// Stores versioned values per player with optimistic concurrency. Put and Delete place the
// expected version in the WHERE clause, so the check and the write are one statement and no other
// writer can slip between them. A statement that returns no row means refusal, and the version now
// stored is then read in the same transaction to build the answer. Get and Put return the version
// as an ETag, which the client sends back in If-Match on its next write.
std::string KeyOf(const Request& req) {
    const std::string& key = req.params.at(0);
    if (!Validate::IsToken(key, 128) || !std::isalnum(static_cast<unsigned char>(key[0])))
        throw HttpError(400, "invalid_key", "a cloud key is a letter or digit then up to 127 letters, digits or . _ - :");
    return key;
}

std::string Tag(int64_t version) { return "\"" + std::to_string(version) + "\""; }

// The version an If-Match names ("3" or 3); nullopt when the header is absent.
std::optional<int64_t> IfMatch(const Request& req) {
    std::string v = req.Header(http::field::if_match);
    if (v.empty()) return std::nullopt;
    // The size test keeps a lone quote, which is both front and back, from being cut. Only a plain
    // quoted tag is unwrapped; a W/ prefix stays in the text passed on to be parsed.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return Validate::QueryInteger(v, "If-Match", 0, 1, INT64_MAX / 2);
}

// Builds the error for the caller to throw. With no stored value, currentVersion is null and there
// is no ETag, which tells the client to create the key rather than retry with a version.
HttpError Stale(std::optional<int64_t> current) {
    HttpError e(412, "version_mismatch",
                current ? "the value has changed since that version" : "there is no value at that version",
                {{"currentVersion", current ? nlohmann::json(*current) : nlohmann::json(nullptr)}});
    if (current) e.headers.emplace_back("ETag", Tag(*current));
    return e;
}

// Runs in the caller's open transaction, after its write matched nothing.
std::optional<int64_t> CurrentVersion(pqxx::transaction_base& t, int64_t player, const std::string& key) {
    auto rows = t.exec_prepared("cloud_version", player, key);
    if (rows.empty()) return std::nullopt;
    return rows[0][0].as<int64_t>();
}

}  // namespace

Response Cloud::Get(Request& req) {
    std::string key = KeyOf(req);
    auto rows = ctx_.pg->Run([&](pqxx::connection& c) {
        pqxx::read_transaction t(c);
        return t.exec_prepared("cloud_get", req.playerId, key);
    });
    if (rows.empty()) throw HttpError(404, "not_found", "no value for this key");
    int64_t version = rows[0][1].as<int64_t>();
    std::string inm = req.Header(http::field::if_none_match);
    Response r;
    // Set before the 304 branch, so that answer names the current version as well.
    r.headers.emplace_back("ETag", Tag(version));
    // Accepts the tag quoted or bare, but only as the whole header: a list of tags matches neither
    // form and gets the full value.
    if (!inm.empty() && (inm == Tag(version) || inm == std::to_string(version))) {
        r.status = 304;
        // An empty content type makes the HTTP layer leave the header out, as there is no body to
        // describe.
        r.contentType.clear();
        return r;
    }
    r.contentType = "application/octet-stream";
    r.body = pqxx::binarystring(rows[0][0]).str();
    return r;
}

Response Cloud::Put(Request& req) {
    std::string key = KeyOf(req);
    auto expected = IfMatch(req);
    const std::string& value = req.Body();
    // A value of exactly the limit is accepted.
    if (static_cast<int64_t>(value.size()) > ctx_.config.maxCloudValueBytes)
        throw HttpError(413, "body_too_large", "a cloud value is at most " + std::to_string(ctx_.config.maxCloudValueBytes) + " bytes");
    int64_t now = ctx_.now();
    int64_t version = ctx_.pg->Run([&](pqxx::connection& c) {
        pqxx::work t(c);
        // If-Match decides between update and create. With version 3 stored, a PUT naming 3 stores
        // version 4; a second PUT naming 3 matches no row and gets 412 with currentVersion 4.
        pqxx::result rows = expected ? t.exec_prepared("cloud_update", req.playerId, key, pqxx::binarystring(value), *expected, now)
                                     : t.exec_prepared("cloud_create", req.playerId, key, pqxx::binarystring(value), now);
        // A create also lands here when the key exists, since ON CONFLICT DO NOTHING returns no
        // row; a client that left If-Match out thus learns the version. The throw leaves the
        // transaction uncommitted, which rolls it back.
        if (rows.empty()) throw Stale(CurrentVersion(t, req.playerId, key));
        t.commit();
        return rows[0][0].as<int64_t>();
    });
    Response r = Response::Json(expected ? 200 : 201, {{"key", key}, {"version", version}});
    r.headers.emplace_back("ETag", Tag(version));
    return r;
}

Response Cloud::Delete(Request& req) {
    std::string key = KeyOf(req);
    auto expected = IfMatch(req);
    ctx_.pg->Run([&](pqxx::connection& c) {
        pqxx::work t(c);
        // Without If-Match the value is deleted whatever its version.
        auto rows = expected ? t.exec_prepared("cloud_delete_at", req.playerId, key, *expected)
                             : t.exec_prepared("cloud_delete", req.playerId, key);
        if (rows.empty()) {
            auto current = CurrentVersion(t, req.playerId, key);
            // A missing value is 404 here even when If-Match was sent, while Put answers 412 in
            // that case.
            if (!current) throw HttpError(404, "not_found", "no value for this key");
            throw Stale(current);
        }
        t.commit();
    });
    return Response::Empty(204);
}

const std::vector<Statement>& Cloud::Statements() {
    static const std::vector<Statement> all = {
        {"cloud_get", "SELECT value, version FROM cloud_values WHERE player_id = $1 AND key = $2"},
        {"cloud_version", "SELECT version FROM cloud_values WHERE player_id = $1 AND key = $2"},
        {"cloud_create",
         "INSERT INTO cloud_values (player_id, key, value, version, updated_at) VALUES ($1, $2, $3, 1, $4) "
         "ON CONFLICT DO NOTHING RETURNING version"},
        {"cloud_update",
         "UPDATE cloud_values SET value = $3, version = version + 1, updated_at = $5 "
         "WHERE player_id = $1 AND key = $2 AND version = $4 RETURNING version"},
        {"cloud_delete", "DELETE FROM cloud_values WHERE player_id = $1 AND key = $2 RETURNING version"},
        {"cloud_delete_at", "DELETE FROM cloud_values WHERE player_id = $1 AND key = $2 AND version = $3 RETURNING version"},
    };
    return all;
}

}  // namespace server
