// The cursor is the id of the last message a client has; ids only grow, so nothing is delivered twice or skipped.
#include "server/topics/Topics.h"

#include <pqxx/pqxx>

#include "server/http/HttpError.h"
#include "server/http/Validate.h"

namespace server {
namespace {

std::string TopicOf(const Request& req) {
    const std::string& t = req.params.at(0);
    bool ok = !t.empty() && t.size() <= 32;
    // Plain ranges keep the test independent of the locale; "Kor" is refused for its capital.
    for (char ch : t) ok = ok && ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-');
    if (!ok) throw HttpError(400, "invalid_topic", "a topic is 1 to 32 lower-case letters, digits, _ or -");
    return t;
}

}  // namespace

Response Topics::Post(Request& req) {
    std::string topic = TopicOf(req);
    auto body = req.JsonBody();
    Validate::String(body, "body", static_cast<size_t>(ctx_.config.maxTopicMessageBytes));
    if (body.contains("title")) Validate::String(body, "title", 256);
    std::string text = body.dump();
    // The limit is applied to the serialized message as well, since the title, other fields and
    // JSON escapes add to the body's own length.
    if (static_cast<int>(text.size()) > ctx_.config.maxTopicMessageBytes)
        throw HttpError(413, "message_too_large", "the message is too large");
    int64_t now = ctx_.now();
    int64_t id = ctx_.pg->Run([&](pqxx::connection& c) {
        pqxx::work t(c);
        // exec_prepared1 throws unless exactly one row comes back, which RETURNING id provides.
        auto row = t.exec_prepared1("topic_insert", topic, text, now);
        t.commit();
        return row[0].as<int64_t>();
    });
    // As a string the id keeps all its digits in clients that read JSON numbers as doubles, which
    // are exact only up to 2^53.
    return Response::Json(201, {{"id", std::to_string(id)}, {"topic", topic}});
}

Response Topics::List(Request& req) {
    std::string topic = TopicOf(req);
    int64_t since = Validate::QueryInteger(req.Query("since"), "since", 0, 0, INT64_MAX / 2);
    int64_t limit = Validate::QueryInteger(req.Query("limit"), "limit", 50, 1, ctx_.config.maxPageSize);
    auto rows = ctx_.pg->Run([&](pqxx::connection& c) {
        pqxx::read_transaction t(c);
        return t.exec_prepared("topic_since", topic, since, limit);
    });
    nlohmann::json messages = nlohmann::json::array();
    // Starting from since makes an empty page hand back the same cursor: a client at 17 with
    // nothing new gets "17".
    int64_t cursor = since;
    for (const auto& row : rows) {
        // Rows come in id order, so the last one sets the cursor: after 17, rows 18 and 21 leave
        // 21, and the next request asks for id > 21.
        cursor = row[0].as<int64_t>();
        messages.push_back({{"id", std::to_string(cursor)},
                            {"createdAt", row[2].as<int64_t>()},
                            {"message", nlohmann::json::parse(row[1].as<std::string>())}});
    }
    return Response::Json(200, {{"topic", topic}, {"messages", messages}, {"cursor", std::to_string(cursor)}});
}

// List reads id, message and created_at by position. The strict id > $2 leaves out the message the
// client already has, and ORDER BY with LIMIT gives the lowest ids first.
const std::vector<Statement>& Topics::Statements() {
    static const std::vector<Statement> all = {
        {"topic_insert", "INSERT INTO topic_messages (topic, message, created_at) VALUES ($1, $2::jsonb, $3) RETURNING id"},
        {"topic_since",
         "SELECT id, message::text, created_at FROM topic_messages WHERE topic = $1 AND id > $2 ORDER BY id LIMIT $3"},
    };
    return all;
}

}  // namespace server
