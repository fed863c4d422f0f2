// A batch is checked whole before anything is stored, then stored in one statement: all of it or none.
#include "server/analytics/Analytics.h"

#include <iomanip>
#include <map>
#include <pqxx/pqxx>
#include <regex>

#include "server/http/HttpError.h"
#include "server/http/Validate.h"
#include "server/store/Idempotency.h"

namespace server {
namespace {

// Takes batches of game events from players and prints a daily report from the same table.
// PostBatch first looks for an earlier answer to the same request, then copies the checked fields
// of each event into a new array, which one prepared statement unpacks into rows. Report depends
// on what PostBatch stores: the time in epoch seconds, the event name, and params as an object.
bool IsEventName(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char ch : s)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_')) return false;
    return true;
}

}  // namespace

Response Analytics::PostBatch(Request& req) {
    const std::string route = "events";
    std::string idemKey = Idempotency::KeyOf(req);
    // A repeated request gets its first answer back before the body is even parsed, so its events
    // are not inserted twice.
    if (auto earlier = Idempotency::Earlier(*ctx_.pg, req.playerId, idemKey, route)) return *earlier;
    auto body = req.JsonBody();
    auto events = body.find("events");
    if (events == body.end() || !events->is_array() || events->empty())
        throw HttpError(400, "invalid_field", "\"events\" must be a list of at least one event");
    if (static_cast<int>(events->size()) > ctx_.config.maxEventsPerBatch)
        throw HttpError(413, "batch_too_large", "a batch holds at most " + std::to_string(ctx_.config.maxEventsPerBatch) + " events");
    // Only event, time and params are copied, so other fields a client sends are dropped.
    nlohmann::json clean = nlohmann::json::array();
    for (size_t i = 0; i < events->size(); ++i) {
        const auto& e = (*events)[i];
        std::string where = "event " + std::to_string(i) + ": ";
        if (!e.is_object()) throw HttpError(400, "invalid_event", where + "must be an object");
        // Measured on the event written out again without spacing, so the client's own formatting
        // does not count.
        if (static_cast<int64_t>(e.dump().size()) > ctx_.config.maxEventBytes)
            throw HttpError(413, "event_too_large", where + "is larger than " + std::to_string(ctx_.config.maxEventBytes) + " bytes");
        try {
            std::string name = Validate::String(e, "event", 64);
            // Thrown without its position, because the catch below adds it: a bad name in the
            // third event reads "event 2: ...", counting from zero. The catch keeps the status but
            // gives all these errors the code invalid_event.
            if (!IsEventName(name)) throw HttpError(400, "invalid_event", "\"event\" may use letters, digits and _ only");
            int64_t time = Validate::Integer(e, "time", 0, 32503680000LL);
            nlohmann::json params = nlohmann::json::object();
            // Missing and null params both become an empty object, so the column holds an object
            // in each row.
            if (auto p = e.find("params"); p != e.end() && !p->is_null()) {
                if (!p->is_object()) throw HttpError(400, "invalid_event", "\"params\" must be an object");
                params = *p;
            }
            clean.push_back({{"event", name}, {"time", time}, {"params", params}});
        } catch (const HttpError& err) {
            throw HttpError(err.status, "invalid_event", where + err.what());
        }
    }
    // Bytes that are not valid UTF-8 are written as the replacement character; the default handler
    // would throw.
    std::string batch = clean.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    int64_t now = ctx_.now();
    return ctx_.pg->Run([&](pqxx::connection& c) {
        pqxx::work t(c);
        // The insert runs in the transaction that is then handed to Idempotency::Commit. If
        // anything throws before the commit, t rolls back and no event stays. One row is inserted
        // per array element, so affected_rows is the number of events.
        auto stored = t.exec_prepared0("events_insert", req.playerId, batch, now);
        return Idempotency::Commit(c, t, req.playerId, idemKey, route,
                                   Response::Json(202, {{"accepted", stored.affected_rows()}}), now);
    });
}

void Analytics::Report(PgPool& pg, const std::string& since, std::ostream& out) {
    static const std::regex date(R"(\d{4}-\d{2}-\d{2})");
    // Only the shape is checked here; a month of 13 passes and is then refused by the ::date cast
    // in the query.
    if (!since.empty() && !std::regex_match(since, date)) throw std::runtime_error("--since takes a date as YYYY-MM-DD");
    // PostBatch refuses negative times, so starting at the epoch covers every event it stored.
    std::string from = since.empty() ? "1970-01-01" : since;
    struct Day {
        int64_t players = 0, rankGames = 0, shares = 0;
        std::map<std::string, int64_t> clears;
    };
    // Three queries fill parts of the same entry, and a part without rows stays zero. The keys
    // sort as text, which for this format is also date order. Days without events do not appear.
    std::map<std::string, Day> days;
    pg.Run([&](pqxx::connection& c) {
        pqxx::read_transaction t(c);
        // Days are cut in UTC, whatever time zone the session has.
        const std::string day = "to_char(to_timestamp(time) AT TIME ZONE 'UTC', 'YYYY-MM-DD')";
        const std::string after = " WHERE time >= extract(epoch FROM $1::date)::bigint";
        for (const auto& row : t.exec_params("SELECT " + day + ", count(DISTINCT player_id) FROM events" + after + " GROUP BY 1", from))
            days[row[0].as<std::string>()].players = row[1].as<int64_t>();
        for (const auto& row : t.exec_params("SELECT " + day + ", count(*) FILTER (WHERE name = 'post_score'), "
                                             "count(*) FILTER (WHERE name = 'share') FROM events" + after + " GROUP BY 1", from)) {
            days[row[0].as<std::string>()].rankGames = row[1].as<int64_t>();
            days[row[0].as<std::string>()].shares = row[2].as<int64_t>();
        }
        // A level_up event without a size is counted under "unknown" and not lost.
        for (const auto& row : t.exec_params("SELECT " + day + ", coalesce(params->>'size', 'unknown'), count(*) FROM events" +
                                             after + " AND name = 'level_up' GROUP BY 1, 2", from))
            days[row[0].as<std::string>()].clears[row[1].as<std::string>()] = row[2].as<int64_t>();
    });
    // setw holds for one item only, so the widths are repeated in the rows below and must be
    // changed in both places. left stays in force.
    out << std::left << std::setw(12) << "day" << std::setw(9) << "players" << std::setw(11) << "rankGames"
        << std::setw(8) << "shares" << "clears by size\n";
    for (const auto& [d, v] : days) {
        std::string clears;
        // Gives text like "6:12 8:3". Sizes are strings and sort as such, so "10" comes before
        // "8".
        for (const auto& [size, n] : v.clears) clears += (clears.empty() ? "" : " ") + size + ":" + std::to_string(n);
        out << std::setw(12) << d << std::setw(9) << v.players << std::setw(11) << v.rankGames << std::setw(8) << v.shares
            << (clears.empty() ? "-" : clears) << "\n";
    }
}

const std::vector<Statement>& Analytics::Statements() {
    // $2 is the whole batch as one JSON array. The ->> operator yields text, hence the cast of
    // time, while -> keeps params as JSON.
    static const std::vector<Statement> all = {
        {"events_insert",
         "INSERT INTO events (player_id, name, time, params, received_at) "
         "SELECT $1, e->>'event', (e->>'time')::bigint, e->'params', $3 FROM jsonb_array_elements($2::jsonb) AS e"},
    };
    return all;
}

}  // namespace server
