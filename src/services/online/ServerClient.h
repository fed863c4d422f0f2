// The game server's HTTP client: sign-in by device id, the bearer token kept owner-only in the data folder and
// renewed when the server refuses it, and JSON calls that never block the frame (engine::WebRequest underneath).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// One answer of the server. status 0: the server could not be reached (refused, timed out, cut off).
struct ServerReply {
    long status = 0;
    std::string raw;
    nlohmann::json json;     // the body parsed; null when it is not JSON
    std::string etag;
    std::string errorCode;   // the server's {"error": {"code"}} or "network"
    std::string error;       // the server's message or the transport's reason
    bool Ok() const { return status >= 200 && status < 300; }
    bool Reached() const { return status != 0; }
    // A refusal that will not change by sending the same request again (4xx other than 401, 408, 429).
    bool Permanent() const { return status >= 400 && status < 500 && status != 401 && status != 408 && status != 429; }
};

class ServerClient {
public:
    struct Config {
        std::string baseUrl;      // "http://127.0.0.1:8787", no trailing slash
        std::string deviceId;
        std::string playerName;
        std::string tokenPath;    // where the sign-in is kept; "" keeps it in memory only
        double timeoutSeconds = 10;
        std::function<int64_t()> clock;  // seconds since the epoch
    };
    using Header = std::pair<std::string, std::string>;
    using ReplyFn = std::function<void(const ServerReply&)>;
    using DoneFn = std::function<void(bool success, const std::string& error)>;

    explicit ServerClient(Config config);

    const Config& config() const { return config_; }
    // A token that has not expired by the clock.
    bool IsSignedIn() const;
    const std::string& PlayerId() const { return playerId_; }

    // Signs in by device id (at once when there is no valid token, or always with force). Several callers waiting
    // for one sign-in share it.
    void SignIn(DoneFn done, bool force = false);
    // Forgets the token (and its file): a logout.
    void SignOut();

    // A call with the bearer token; signs in first when there is none, and once more when the server answers 401.
    void Call(const std::string& method, const std::string& path, std::string body, std::vector<Header> headers,
              ReplyFn done, size_t maxBytes = kDefaultMaxBytes);
    // A call without a token (content, health).
    void CallAnonymous(const std::string& method, const std::string& path, std::string body,
                       std::vector<Header> headers, ReplyFn done, size_t maxBytes = kDefaultMaxBytes);

    static constexpr size_t kDefaultMaxBytes = 2u << 20;
    // Percent-encodes one path segment or query value.
    static std::string Escape(const std::string& s);

private:
    void Send(const std::string& method, const std::string& path, std::string body, std::vector<Header> headers,
              bool withToken, bool mayRetry, ReplyFn done, size_t maxBytes);
    void LoadToken();
    void SaveToken() const;
    int64_t Now() const;

    Config config_;
    std::string token_, playerId_;
    int64_t expiresAt_ = 0;
    bool signingIn_ = false;
    std::vector<DoneFn> waiting_;
    // Lives as long as the client; requests in flight hold it weakly so a destroyed client is never called back.
    std::shared_ptr<ServerClient*> alive_;
};
