// The server's settings: one JSON file, every key also settable through the environment.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace server {

struct Config {
    std::string listen = "127.0.0.1:8787";
    std::string postgresUrl = "postgresql:///brindle";
    std::string redisUrl = "redis://127.0.0.1:6379";
    std::string contentDir = "content";
    // Keys the stored token and device hashes; the example value is refused outside test mode.
    std::string tokenSecret;
    // SHA-256 (hex) of the token that may post topic messages; empty means no admin.
    std::string adminTokenSha256;
    std::vector<std::string> boards = {"COMPETITION"};
    // Which boards take rank-game runs that the server replays; scores on the others are taken as posted.
    std::vector<std::string> verifiedBoards = {"COMPETITION"};
    bool acceptUnverifiedScores = false;
    bool testMode = false;
    // Take the client's address from the last X-Forwarded-For entry (only behind a proxy that sets it).
    bool trustForwardedFor = false;

    int ioThreads = 2;
    // Handler threads; 0 runs handlers on the I/O threads (then size ioThreads for the blocking store calls).
    int workerThreads = 8;
    // Handler threads of the routes answered from Redis alone (pages, health); 0: they share workerThreads.
    int quickWorkerThreads = 4;
    int postgresPoolSize = 8;
    int redisPoolSize = 8;
    // Threads that commit posted scores, each taking up to scoreBatchSize waiting posts into one commit.
    int scoreWriters = 4;
    int scoreBatchSize = 256;

    int64_t tokenTtlSeconds = 30LL * 24 * 3600;
    int64_t maxBodyBytes = 64 * 1024;
    int64_t maxRunBodyBytes = 512 * 1024;
    int64_t maxCloudValueBytes = 1024 * 1024;
    int64_t maxContentFileBytes = 64LL * 1024 * 1024;
    int maxEventsPerBatch = 500;
    int64_t maxEventBytes = 4096;
    int maxPageSize = 100;
    int maxTopicMessageBytes = 4096;
    int idleTimeoutSeconds = 30;
    int storeTimeoutMs = 2000;
    // Requests a minute; 0 turns a limit off.
    int rateLimitPerPlayer = 600;
    int rateLimitPerAddress = 1200;
    int rateLimitSignInPerAddress = 120;

    static const char* ExampleSecret();
    // Reads FILE (when not empty) then the environment (BRINDLE_SERVER_<KEY> in upper snake case); throws
    // std::runtime_error with the key at fault.
    static Config Load(const std::string& file);
    // Throws when the settings cannot run a server (the example secret outside test mode, no secret, bad numbers).
    void Validate() const;
    std::string ListenHost() const;
    uint16_t ListenPort() const;
};

}  // namespace server
