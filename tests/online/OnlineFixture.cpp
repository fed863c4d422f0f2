// Processes and requests of the online tests; every wait is bounded in time.
#include "OnlineFixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include <curl/curl.h>

// Supplies the processes, requests and log reading that the online tests are built on.
// OnlineTest::SetUp makes a temporary tree and starts the server on it; ServerProcess::Start
// launches the binary through Spawn and polls it with Http until it is ready. A play goes from
// Player, which prepares the folders, through StartPlay, which writes the script and starts the
// program, to a wait on its exit or its output. Programs report through log files, whose text
// WaitForOutput and LastRankList search, and TearDown keeps the tree when a test failed.
extern char** environ;

namespace online {
namespace fs = std::filesystem;

namespace {
// curl may deliver a body in several pieces, hence the append, and it aborts the transfer unless
// the full byte count is returned.
size_t Collect(char* p, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(p, size * n);
    return size * n;
}

// Runs once per header line. A line without a colon, such as "HTTP/1.1 200 OK", is dropped;
// "Content-Type: text/html" is stored as content-type with text/html, and a repeated name keeps
// its last value.
size_t CollectHeader(char* p, size_t size, size_t n, void* out) {
    std::string line(p, size * n);
    auto colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
        (*static_cast<std::map<std::string, std::string>*>(out))[name] = value;
    }
    return size * n;
}

// Binding with port 0 makes the kernel choose one, which getsockname reads back. The socket is
// closed so that the server can bind the number itself.
int FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    int port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

pid_t Spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& extraEnv,
            const std::string& outputPath) {
    std::map<std::string, std::string> envMap;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        size_t eq = kv.find('=');
        if (eq != std::string::npos) envMap[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    for (const auto& [k, v] : extraEnv) envMap[k] = v;
    // argv and envp point into these strings, so both vectors must be complete before a pointer is
    // taken and must live until posix_spawn returns.
    std::vector<std::string> envText, argText = args;
    for (const auto& [k, v] : envMap) envText.push_back(k + "=" + v);
    std::vector<char*> argv, envp;
    for (auto& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // File actions run in the order added: stderr must be duplicated after stdout points at the
    // file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}
}  // namespace

pid_t SpawnProgram(const std::vector<std::string>& options, const std::string& outputPath) {
    std::vector<std::string> args{BRINDLE_PROGRAM};
    args.insert(args.end(), options.begin(), options.end());
    return Spawn(args, {}, outputPath);
}

// status stays 0 when the transfer itself fails, for instance on a refused connection or the
// timeout, so callers compare it with the code they expect.
HttpAnswer Http(const std::string& method, const std::string& url, const std::string& body,
                const std::vector<std::string>& headers) {
    HttpAnswer a;
    CURL* c = curl_easy_init();
    curl_slist* list = nullptr;
    for (const auto& h : headers) list = curl_slist_append(list, h.c_str());
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &a.body);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, CollectHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &a.headers);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 10000L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    if (!body.empty()) {
        // curl keeps only the pointer, so body has to stay alive through curl_easy_perform.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    if (curl_easy_perform(c) == CURLE_OK) curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &a.status);
    curl_slist_free_all(list);
    curl_easy_cleanup(c);
    return a;
}

bool ServerProcess::Start(const std::string& contentDir, int port) {
    port_ = port ? port : FreePort();
    // Beside the content folder, so under OnlineTest's root_, where it is kept or removed with the
    // rest of the tree.
    log_ = contentDir + "/../server-" + std::to_string(port_) + ".log";
    std::map<std::string, std::string> env = {
        {"BRINDLE_SERVER_LISTEN", "127.0.0.1:" + std::to_string(port_)},
        {"BRINDLE_SERVER_CONTENT_DIR", contentDir},
        {"BRINDLE_SERVER_TEST_MODE", "true"},
        {"BRINDLE_SERVER_TOKEN_SECRET", "online-test-secret-0123456789abcdef"},
        // SHA-256 of kAdminToken.
        {"BRINDLE_SERVER_ADMIN_TOKEN_SHA256", "6c4246ed55257e16ded3c8879050a73ab36770bd588b362d9c1cdb7940b4c8e5"},
        {"BRINDLE_SERVER_IO_THREADS", "1"},
        {"BRINDLE_SERVER_WORKER_THREADS", "2"},
        {"BRINDLE_SERVER_POSTGRES_POOL_SIZE", "2"},
        {"BRINDLE_SERVER_REDIS_POOL_SIZE", "2"}};
    pid_ = Spawn({BRINDLE_SERVER_BIN}, env, log_);
    if (pid_ <= 0) return false;
    for (int i = 0; i < 200; ++i) {  // 20 s at most
        if (Http("GET", Url() + "/readyz").status == 200) return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // waitpid has reaped the process; forgetting the number keeps a later Kill from
            // signalling an unrelated process that received it. After a plain timeout pid_ stays
            // set so that Kill can still end the server.
            pid_ = -1;
            ADD_FAILURE() << "the server ended at start: " << e2e::ReadAll(log_);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << "the server never became ready: " << e2e::ReadAll(log_);
    return false;
}

// Waiting after SIGKILL reaps the process. port_ is kept, so a test can pass port() to Start again
// and the same URL works.
void ServerProcess::Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

void ServerProcess::Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    if (e2e::Wait(pid_, 20) < 0) e2e::Kill(pid_);
    pid_ = -1;
}

bool SilentServer::Start() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // Listening is enough for a client to connect, since the kernel completes the handshake
    // without accept. On failure fd_ stays set and the destructor closes it.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 64) != 0) return false;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Connections wait in the backlog, never accepted, never answered.
    return true;
}

SilentServer::~SilentServer() {
    if (fd_ >= 0) ::close(fd_);
}

void OnlineTest::SetUp() {
    ASSERT_NE(std::getenv("BRINDLE_SERVER_POSTGRES_URL"), nullptr) << "run under scripts/scratch-db.sh run";
    root_ = e2e::MakeTempDir("brindle-online-");
    content_ = root_ + "/content";
    fs::create_directories(content_);
    fs::copy_file(std::string(BRINDLE_SOURCE_ASSETS) + "/version.json", content_ + "/version.json");
    ASSERT_TRUE(server_.Start(content_));
}

void OnlineTest::TearDown() {
    server_.Kill();
    // A failed check in SetUp before root_ was set lands in the else branch, so RemoveTree does
    // not get an empty path.
    if (!HasFailure()) e2e::RemoveTree(root_);
    else std::fprintf(stderr, "kept %s for a look\n", root_.c_str());
}

e2e::ProgramRun OnlineTest::Player(const std::string& name, const std::string& folder) {
    e2e::ProgramRun run;
    run.dataDir = root_ + "/" + folder + "/data";
    run.cacheDir = root_ + "/" + folder + "/cache";
    run.outputPath = root_ + "/" + folder + "/out.log";
    fs::create_directories(run.dataDir);
    fs::create_directories(run.cacheDir);
    std::ofstream(run.dataDir + "/services.json") << nlohmann::json{{"playerName", name}}.dump();
    return run;
}

pid_t OnlineTest::StartPlay(e2e::ProgramRun& run, const std::string& script, int seed) {
    static int n = 0;
    std::string file = root_ + "/script-" + std::to_string(++n) + ".txt";
    // The temporary stream is closed at the end of the statement, so the script is complete before
    // the program starts.
    std::ofstream(file) << script;
    run.options = {"--autoplay=" + file, "--server", server_.Url(), "--seed", std::to_string(seed)};
    return e2e::Start(run);
}

std::string OnlineTest::Play(e2e::ProgramRun run, const std::string& script, int seed, double timeoutSeconds) {
    pid_t pid = StartPlay(run, script, seed);
    int code = e2e::Wait(pid, timeoutSeconds);
    std::string out = e2e::ReadAll(run.outputPath);
    EXPECT_EQ(code, 0) << out;
    return out;
}

bool OnlineTest::WaitForOutput(const e2e::ProgramRun& run, pid_t pid, const std::string& text, double timeoutSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (std::chrono::steady_clock::now() < end) {
        if (e2e::ReadAll(run.outputPath).find(text) != std::string::npos) return true;
        int status = 0;
        // This reaps an ended program, so after this false the caller must not wait on pid again;
        // after a timeout the program has not been reaped.
        if (::waitpid(pid, &status, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Signs in on first use and keeps the token for the test; a failed sign-in leaves it empty, so the
// next call tries again.
std::string OnlineTest::WatcherToken() {
    if (watcherToken_.empty()) {
        HttpAnswer a = Http("POST", server_.Url() + "/v1/auth/device",
                            R"({"deviceId":"watcher-device-0001","name":"Watcher"})", {"Content-Type: application/json"});
        nlohmann::json j = a.Json();
        if (a.status == 200 && j.is_object()) watcherToken_ = j.value("token", "");
    }
    return watcherToken_;
}

// A failed request, an unparsable body and an empty board all give an empty list.
std::vector<std::pair<std::string, int64_t>> OnlineTest::TopRows() {
    std::vector<std::pair<std::string, int64_t>> rows;
    HttpAnswer a = Http("GET", server_.Url() + "/v1/leaderboards/COMPETITION/top?limit=100", "",
                        {"Authorization: Bearer " + WatcherToken()});
    nlohmann::json j = a.Json();
    if (a.status != 200 || !j.is_object() || !j.contains("entries")) return rows;
    for (const auto& e : j["entries"]) rows.emplace_back(e.value("name", ""), e.value("score", int64_t{0}));
    return rows;
}

// The name capture is greedy up to the last space and bracket of the line, so "User=Ann (B) (x"
// gives "Ann (B)".
std::vector<ListedRow> LastRankList(const std::string& output) {
    // Each load logs its rows from index 0; the last block is the one the rank page shows now.
    static const std::regex row(R"(\[Index (\d+)\]: \[Score\] Rank=(\d+) Value=(-?\d+) FormattedValue=\S* User=(.*) \()");
    std::vector<ListedRow> rows;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) continue;
        // Lines with indices 0, 1, 2, 0, 1 leave just the last two rows.
        if (m[1] == "0") rows.clear();
        rows.push_back({std::stoi(m[2]), std::stoll(m[3]), m[4]});
    }
    return rows;
}

}  // namespace online
