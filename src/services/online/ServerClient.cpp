// Requests to the game server: answers decoded into ServerReply, the sign-in kept across runs, one retry after 401.
#include "services/online/ServerClient.h"

#include <cctype>
#include <cstdio>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Web.h"

namespace {
using engine::Log;
using nlohmann::json;

// The sign-in file is tiny; anything bigger is not ours.
constexpr size_t kMaxTokenFileBytes = 4096;

ServerReply Decode(const engine::WebRequest& r) {
    ServerReply reply;
    reply.status = r.responseCode();
    reply.raw = r.text();
    reply.etag = r.Header("etag");
    // An answer of 200 that was cut off has an error and a status below 400, so it is turned into
    // status 0 and not taken for a success. From 400 up the status stands even if the transfer
    // also reported an error.
    if (reply.status == 0 || (!r.error().empty() && reply.status < 400)) {
        // Not reached, or cut off / over its cap on the way: nothing of the answer can be trusted.
        reply.status = 0;
        reply.errorCode = "network";
        reply.error = r.error().empty() ? "no answer" : r.error();
        reply.raw.clear();
        return reply;
    }
    // Parsed without exceptions. A body that is not JSON gives a null json while raw keeps the
    // text, which is what cloud values are read from.
    reply.json = json::parse(reply.raw, nullptr, false);
    if (reply.json.is_discarded()) reply.json = nullptr;
    if (!reply.Ok()) {
        // An error body has the form {"error": {"code", "message"}}; each part is optional and
        // used only if it is a string.
        const json* e = reply.json.is_object() && reply.json.contains("error") ? &reply.json["error"] : nullptr;
        if (e && e->is_object()) {
            if (e->contains("code") && (*e)["code"].is_string()) reply.errorCode = (*e)["code"];
            if (e->contains("message") && (*e)["message"].is_string()) reply.error = (*e)["message"];
        }
        // Callers can count on error being filled whenever the reply is not Ok: an answer of 503
        // without a message gives "HTTP 503". SignIn uses an empty error as its sign of success.
        if (reply.error.empty()) reply.error = "HTTP " + std::to_string(reply.status);
    }
    return reply;
}

// Seconds since the epoch from a number or an ISO 8601 UTC text ("2026-12-24T18:00:00Z"); 0 when neither.
int64_t ParseExpiry(const json& v) {
    if (v.is_number_integer()) return v.get<int64_t>();
    if (!v.is_string()) return 0;
    std::tm tm{};
    const std::string s = v.get<std::string>();
    if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec) != 6)
        return 0;
    // tm counts years from 1900 and months from 0, so 2026-12 becomes 126 and 11. timegm reads the
    // fields as UTC whatever the device's time zone; fractions and a zone suffix are not read.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return static_cast<int64_t>(timegm(&tm));
}
}  // namespace

ServerClient::ServerClient(Config config) : config_(std::move(config)), alive_(std::make_shared<ServerClient*>(this)) {
    while (!config_.baseUrl.empty() && config_.baseUrl.back() == '/') config_.baseUrl.pop_back();
    // After the slashes are stripped, because LoadToken compares the saved server with baseUrl. A
    // saved address would otherwise not match one configured with a slash at its end.
    LoadToken();
}

// A clock given in the config replaces the system time in every expiry check.
int64_t ServerClient::Now() const { return config_.clock ? config_.clock() : static_cast<int64_t>(std::time(nullptr)); }

// A minute's margin, so a token does not run out between the check and the server's.
bool ServerClient::IsSignedIn() const { return !token_.empty() && Now() + 60 < expiresAt_; }

// Each failure just leaves the client signed out, and the next Call signs in by itself.
void ServerClient::LoadToken() {
    if (config_.tokenPath.empty() || !engine::FileExists(config_.tokenPath)) return;
    std::string text;
    if (!engine::ReadFile(config_.tokenPath, text) || text.size() > kMaxTokenFileBytes) {
        Log::Warning("Server sign-in file unreadable; signing in afresh");
        return;
    }
    json j = json::parse(text, nullptr, false);
    // A sign-in made against another server is no use here.
    if (!j.is_object() || j.value("server", "") != config_.baseUrl || !j.contains("token") ||
        !j["token"].is_string() || !j.contains("playerId") || !j["playerId"].is_string()) {
        Log::Warning("Server sign-in file not for this server or damaged; signing in afresh");
        return;
    }
    token_ = j["token"];
    playerId_ = j["playerId"];
    // Without a readable expiry this is 0, so IsSignedIn is false and the first call signs in
    // afresh.
    expiresAt_ = j.contains("expiresAt") ? ParseExpiry(j["expiresAt"]) : 0;
}

void ServerClient::SaveToken() const {
    if (config_.tokenPath.empty()) return;
    // The server address is stored with the token so that LoadToken can reject it after a change
    // of server.
    json j = {{"server", config_.baseUrl}, {"playerId", playerId_}, {"token", token_}, {"expiresAt", expiresAt_}};
    std::string error;
    // Mode 0600 lets only the file's owner read or write the token.
    if (!engine::WriteFileAtomic(config_.tokenPath, j.dump(), &error, 0600))
        Log::Warning("Cannot keep the server sign-in (" + error + "); it lasts for this run only");
}

void ServerClient::SignOut() {
    token_.clear();
    playerId_.clear();
    expiresAt_ = 0;
    // The file goes too, or the next run would load the same sign-in again.
    if (!config_.tokenPath.empty()) std::remove(config_.tokenPath.c_str());
}

// Calls made while a sign-in is on its way join waiting_ and share its one request. With a valid
// token and no force, done runs at once, before this returns.
void ServerClient::SignIn(DoneFn done, bool force) {
    if (!force && IsSignedIn()) return done(true, "");
    waiting_.push_back(std::move(done));
    if (signingIn_) return;
    signingIn_ = true;
    json body = {{"deviceId", config_.deviceId}, {"name", config_.playerName}};
    std::weak_ptr<ServerClient*> alive = alive_;
    // Sent without token or retry: a 401 to the sign-in itself is thus a plain failure and cannot
    // start another sign-in.
    Send("POST", "/v1/auth/device", body.dump(), {}, false, false, [alive](const ServerReply& reply) {
        auto self = alive.lock();
        if (!self) return;
        ServerClient& c = **self;
        // Cleared before the callbacks run, so that one of them can start a new sign-in.
        c.signingIn_ = false;
        std::string error;
        if (reply.Ok() && reply.json.is_object() && reply.json.contains("token") && reply.json["token"].is_string() &&
            reply.json.contains("playerId") && reply.json["playerId"].is_string()) {
            c.token_ = reply.json["token"];
            c.playerId_ = reply.json["playerId"];
            c.expiresAt_ = reply.json.contains("expiresAt") ? ParseExpiry(reply.json["expiresAt"]) : 0;
            // Without a usable expiry the token is taken to last an hour. Leaving 0 would make
            // IsSignedIn false and cause a sign-in before each call.
            if (c.expiresAt_ == 0) c.expiresAt_ = c.Now() + 3600;
            c.SaveToken();
            Log::Info("Signed in to the game server as player " + c.playerId_);
        } else {
            error = reply.Ok() ? "the server's sign-in answer is malformed" : reply.error;
            Log::Warning("Game server sign-in failed: " + error);
        }
        // The list is moved out first: a callback may call SignIn again and add to waiting_ while
        // this loop runs.
        auto waiting = std::move(c.waiting_);
        c.waiting_.clear();
        for (auto& w : waiting) w(error.empty(), error);
    }, kDefaultMaxBytes);
}

void ServerClient::Call(const std::string& method, const std::string& path, std::string body,
                        std::vector<Header> headers, ReplyFn done, size_t maxBytes) {
    std::weak_ptr<ServerClient*> alive = alive_;
    // Runs at once when the token is good, otherwise after the sign-in, so the arguments are
    // stored in the callback. If the sign-in fails, nothing is sent and done gets status 0 with
    // "unauthenticated".
    auto go = [alive, method, path, body = std::move(body), headers = std::move(headers), done,
               maxBytes](bool ok, const std::string& error) mutable {
        auto self = alive.lock();
        if (!self) return;
        if (!ok) {
            ServerReply r;
            r.status = 0;
            r.errorCode = "unauthenticated";
            r.error = "not signed in: " + error;
            return done(r);
        }
        (*self)->Send(method, path, std::move(body), std::move(headers), true, true, std::move(done), maxBytes);
    };
    SignIn(std::move(go));
}

// Neither signs in nor sends a token, and a 401 is handed to the caller as it is.
void ServerClient::CallAnonymous(const std::string& method, const std::string& path, std::string body,
                                 std::vector<Header> headers, ReplyFn done, size_t maxBytes) {
    Send(method, path, std::move(body), std::move(headers), false, false, std::move(done), maxBytes);
}

void ServerClient::Send(const std::string& method, const std::string& path, std::string body,
                        std::vector<Header> headers, bool withToken, bool mayRetry, ReplyFn done, size_t maxBytes) {
    engine::WebRequestOptions options;
    options.method = method;
    options.url = config_.baseUrl + path;
    options.timeoutSeconds = config_.timeoutSeconds;
    options.maxBytes = maxBytes;
    // Copied, not moved: the originals go into onDone for a repeat after 401. They hold no
    // Authorization header, so the repeat gets the new token, while a header such as
    // Idempotency-Key stays the same.
    options.headers = headers;
    // Bodies go out as JSON except with PUT, which carries raw bytes such as a cloud value.
    if (!body.empty() && method != "PUT") options.headers.emplace_back("Content-Type", "application/json");
    if (method == "PUT") options.headers.emplace_back("Content-Type", "application/octet-stream");
    if (withToken) options.headers.emplace_back("Authorization", "Bearer " + token_);
    options.body = body;
    std::weak_ptr<ServerClient*> alive = alive_;
    options.onDone = [alive, method, path, body = std::move(body), headers = std::move(headers), withToken, mayRetry,
                   done = std::move(done), maxBytes](const engine::WebRequest& r) mutable {
        ServerReply reply = Decode(r);
        auto self = alive.lock();
        // Needs a request that had a token and may still be repeated. The repeat is sent with
        // mayRetry false, so a second 401 reaches the caller instead of looping.
        if (reply.status == 401 && withToken && mayRetry && self) {
            // The token ran out or was revoked: sign in again once, then repeat the request.
            ServerClient& c = **self;
            // SignIn is also forced, because the server refused the token although its expiry may
            // still lie ahead.
            c.token_.clear();
            c.SignIn([alive, method, path, body = std::move(body), headers = std::move(headers), done,
                      maxBytes](bool ok, const std::string& error) mutable {
                auto again = alive.lock();
                if (!again || !ok) {
                    ServerReply r2;
                    r2.status = 401;
                    r2.errorCode = "unauthenticated";
                    r2.error = "sign-in refused: " + error;
                    return done(r2);
                }
                (*again)->Send(method, path, std::move(body), std::move(headers), true, false, std::move(done),
                               maxBytes);
            }, true);
            return;
        }
        // Called even if the client is gone by now; callers guard their own lifetime.
        done(reply);
    };
    engine::WebRequest::Send(std::move(options));
}

std::string ServerClient::Escape(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Works on bytes, so "é" in UTF-8 becomes "%C3%A9" and "/" becomes "%2F", which keeps a key
    // with a slash in one path segment. The unsigned type matters: a negative char would be
    // invalid for isalnum and as an index into hex.
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
