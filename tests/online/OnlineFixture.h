// The game against a real game server: a brindle-server process on a free loopback port over the scratch
// PostgreSQL and Redis that scripts/scratch-db.sh started for this test program, the real game program played by
// its autoplayer, and a small blocking HTTP client for looking at what the server holds.
#pragma once
#include <gtest/gtest.h>
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "crash_program.h"

namespace online {

// The admin token the test servers accept for topic messages.
inline constexpr const char* kAdminToken = "online-admin-token-for-tests";

struct HttpAnswer {
    long status = 0;
    std::string body;
    std::map<std::string, std::string> headers;  // names in lower case
    nlohmann::json Json() const { return nlohmann::json::parse(body, nullptr, false); }
};
// One blocking request to 127.0.0.1 (the test's side only), at most 10 s.
HttpAnswer Http(const std::string& method, const std::string& url, const std::string& body = "",
                const std::vector<std::string>& headers = {});

class ServerProcess {
public:
    // Starts brindle-server on a free port (or the given one) and waits until it answers /readyz.
    bool Start(const std::string& contentDir, int port = 0);
    // SIGKILL, as a crash or a pulled plug would.
    void Kill();
    // SIGTERM and wait.
    void Stop();
    bool Running() const { return pid_ > 0; }
    int port() const { return port_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    ~ServerProcess() { Kill(); }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string log_;
};

// A TCP listener on loopback that takes connections and never answers them.
class SilentServer {
public:
    bool Start();
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    ~SilentServer();

private:
    int fd_ = -1, port_ = 0;
};

class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A player's folders; the services file names them and may add settings.
    e2e::ProgramRun Player(const std::string& name, const std::string& folder);
    // Plays the script to its end (or kills the program after timeoutSeconds); the output.
    std::string Play(e2e::ProgramRun run, const std::string& script, int seed, double timeoutSeconds = 240);
    // Starts the script and returns at once (for the tests that pull the plug meanwhile).
    pid_t StartPlay(e2e::ProgramRun& run, const std::string& script, int seed);
    // Waits (bounded) until the program's output holds text; false when it never does or the program ended.
    bool WaitForOutput(const e2e::ProgramRun& run, pid_t pid, const std::string& text, double timeoutSeconds);
    // A token of a watcher player of the test's own, for reading the boards.
    std::string WatcherToken();
    // The rows of the top page: (name, score) best first.
    std::vector<std::pair<std::string, int64_t>> TopRows();

    std::string root_, content_;
    ServerProcess server_;
    std::string watcherToken_;
};

// Starts the game program with exactly these options (no fixed step unless asked); its pid.
pid_t SpawnProgram(const std::vector<std::string>& options, const std::string& outputPath);

// The "[Index i]: [Score] Rank=R Value=V ... User=NAME (...)" lines of the rank list the game loaded last.
struct ListedRow {
    int rank = 0;
    int64_t value = 0;
    std::string name;
};
std::vector<ListedRow> LastRankList(const std::string& output);

}  // namespace online
