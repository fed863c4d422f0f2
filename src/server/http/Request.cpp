// Request accessors and the JSON answers every route shares.
#include "server/http/Request.h"

#include "server/http/HttpError.h"

namespace server {

// Gives handlers read access to the raw request and builds the answers they return. The accessors
// go through raw, which must point to a live request before they are called. JsonBody checks the
// whole document up front, so a handler can walk it without minding depth or NUL. Error builds its
// body and passes it to Json.
std::string Request::Header(http::field field) const {
    auto it = raw->find(field);
    return it == raw->end() ? std::string() : std::string(it->value());
}

std::string Request::Header(const std::string& name) const {
    auto it = raw->find(name);
    return it == raw->end() ? std::string() : std::string(it->value());
}

nlohmann::json Request::JsonBody() const {
    // With exceptions off, a syntax error comes back as a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(Body(), nullptr, false);
    if (doc.is_discarded()) throw HttpError(400, "malformed_json", "the body is not valid JSON");
    if (!doc.is_object()) throw HttpError(400, "malformed_json", "the body must be a JSON object");
    // Deep nesting would make later recursive walks (dump, destruction) exhaust the stack; NUL cannot be stored.
    std::vector<std::pair<const nlohmann::json*, int>> stack = {{&doc, 1}};
    // The walk keeps its own stack, so it needs no recursion itself. The root has depth 1; a value
    // at depth 33 is refused, even a plain number.
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        if (depth > 32) throw HttpError(400, "malformed_json", "the body is nested too deeply");
        if (node->is_string() && node->get_ref<const std::string&>().find('\0') != std::string::npos)
            throw HttpError(400, "malformed_json", "text may not contain NUL");
        if (node->is_structured())
            for (auto it = node->begin(); it != node->end(); ++it) {
                // Keys are not nodes of their own, so they are checked from their object.
                if (node->is_object() && it.key().find('\0') != std::string::npos)
                    throw HttpError(400, "malformed_json", "text may not contain NUL");
                stack.emplace_back(&*it, depth + 1);
            }
    }
    return doc;
}

std::string Request::Query(const std::string& key, const std::string& fallback) const {
    auto it = query.find(key);
    return it == query.end() ? fallback : it->second;
}

Response Response::Json(unsigned status, const nlohmann::json& body) {
    Response r;
    r.status = status;
    // Invalid UTF-8 is replaced; by default dump would throw on it.
    r.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return r;
}

Response Response::JsonText(unsigned status, std::string body) {
    Response r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

Response Response::Empty(unsigned status) {
    Response r;
    r.status = status;
    r.contentType.clear();
    return r;
}

Response Response::Error(unsigned status, const std::string& code, const std::string& message,
                         const nlohmann::json& extra) {
    nlohmann::json body = {{"error", {{"code", code}, {"message", message}}}};
    if (extra.is_object())
        for (const auto& [k, v] : extra.items()) body[k] = v;
    return Json(status, body);
}

}  // namespace server
