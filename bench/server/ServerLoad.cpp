// server_load: drives one route of a running brindle-server on 127.0.0.1 from C keep-alive connections, each one
// request at a time, and prints the rate and latency percentiles of the answers. Bounded by --requests and --seconds.
//
//   server_load --port 8787 --route score --connections 64 --requests 200000 --seconds 30 --players 1000
//
// Without --rate each connection sends its next request as soon as the answer comes (the most the server does).
// With --rate R the connections together send R requests a second on a fixed schedule, and a latency counts from
// the time the request was due, so a server that falls behind shows it in the percentiles.
//
// Routes: signin, score (unverified board), run (a rank game's score with its run, replayed by the server),
// top (top page plus the caller's row), cloud (PUT of --bytes), health.
#include <algorithm>
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "RankRunFixture.h"
#include "rules/RankReplay.h"
#include "rules/RankRun.h"

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
    int port = 8787;
    std::string route = "health";
    std::string board = "CLASSIC";
    int connections = 32;
    long requests = 10000;
    double seconds = 30;
    int players = 100;
    int bytes = 110 * 1024;
    std::string prefix = "load";
    double rate = 0;  // requests a second over all connections; 0: as fast as answers come
};

class Connection {
public:
    explicit Connection(int port) : stream_(ioc_) {
        stream_.connect(net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
        stream_.socket().set_option(net::ip::tcp::no_delay(true));
    }
    unsigned Call(http::verb verb, const std::string& target, const std::string& body, const std::string& token,
                  const std::vector<std::pair<std::string, std::string>>& headers, std::string* answer = nullptr) {
        http::request<http::string_body> req(verb, target, 11);
        req.set(http::field::host, "127.0.0.1");
        if (!token.empty()) req.set(http::field::authorization, "Bearer " + token);
        for (const auto& [k, v] : headers) req.set(k, v);
        req.body() = body;
        req.prepare_payload();
        stream_.expires_after(std::chrono::seconds(10));
        http::write(stream_, req);
        http::response<http::string_body> res;
        http::read(stream_, buffer_, res);
        if (answer) *answer = std::move(res.body());
        return res.result_int();
    }

private:
    net::io_context ioc_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
};

struct Player {
    std::string token;
    std::string version;  // the cloud value's ETag
};

// The longest greedy rank game (the rules tests' player: every drop sends the lowest loose piece home) that still
// fits the two minutes, with the score the game's rules give it.
std::string PlayedRun() {
    rules::RankRun best;
    for (int boards = 1; boards < 200; ++boards) {
        rules::RankRun run = ranktest::GreedyRun(boards, 0);
        const auto& last = run._board.back();
        double end = last._drop.empty() ? last.start : last._drop.back().t;
        if (end > 118) break;
        run.score = rules::ReplayRankRun(run).score;
        best = std::move(run);
    }
    nlohmann::json body = {{"score", best.score}, {"run", rules::RankRunToJson(best)}};
    return body.dump();
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--port") o.port = std::atoi(v.c_str());
        else if (k == "--route") o.route = v;
        else if (k == "--board") o.board = v;
        else if (k == "--connections") o.connections = std::atoi(v.c_str());
        else if (k == "--requests") o.requests = std::atol(v.c_str());
        else if (k == "--seconds") o.seconds = std::atof(v.c_str());
        else if (k == "--players") o.players = std::atoi(v.c_str());
        else if (k == "--bytes") o.bytes = std::atoi(v.c_str());
        else if (k == "--prefix") o.prefix = v;
        else if (k == "--rate") o.rate = std::atof(v.c_str());
        else return false;
    }
    // Bounded whatever is asked: at most ten million requests, ten minutes, a thousand connections.
    o.requests = std::clamp(o.requests, 1L, 10000000L);
    o.seconds = std::clamp(o.seconds, 0.1, 600.0);
    o.connections = std::clamp(o.connections, 1, 1000);
    o.players = std::clamp(o.players, 1, 1000000);
    o.rate = std::clamp(o.rate, 0.0, 1000000.0);
    return o.port > 0 && o.port < 65536;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::cerr << "usage: server_load --port P --route signin|score|top|cloud|health [--connections C] [--requests N]\n"
                     "                   [--seconds S] [--players K] [--bytes B] [--board NAME] [--prefix TEXT] [--rate R]\n";
        return 2;
    }
    std::vector<Player> players(static_cast<size_t>(o.players));
    if (o.route != "signin" && o.route != "health") {
        Connection c(o.port);
        for (int i = 0; i < o.players; ++i) {
            std::string answer;
            nlohmann::json body = {{"deviceId", o.prefix + "-device-" + std::to_string(i)}, {"name", "L" + std::to_string(i)}};
            if (c.Call(http::verb::post, "/v1/auth/device", body.dump(), "", {}, &answer) != 200) {
                std::cerr << "sign-in failed: " << answer << "\n";
                return 1;
            }
            players[static_cast<size_t>(i)].token = nlohmann::json::parse(answer)["token"];
        }
        if (o.route == "top") {
            // Every load player on the board, so that each has a row of its own.
            for (int i = 0; i < o.players; ++i)
                c.Call(http::verb::post, "/v1/leaderboards/" + o.board + "/scores", nlohmann::json({{"score", 1000 + i}}).dump(),
                       players[static_cast<size_t>(i)].token, {});
        }
    }
    // Cloud values are encrypted saves, so the load sends bytes that do not compress.
    std::string value(static_cast<size_t>(o.bytes), '\0');
    uint64_t x = 0x9E3779B97F4A7C15ull;
    for (auto& ch : value) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        ch = static_cast<char>(x);
    }
    std::vector<std::string> runs;
    if (o.route == "run") {
        runs.push_back(PlayedRun());
        std::fprintf(stderr, "run bodies: %zu bytes each (first)\n", runs[0].size());
    }
    std::atomic<long> issued{0};
    std::atomic<long> failures{0};
    std::mutex merge;
    std::vector<double> latencies;
    std::map<unsigned, long> statuses;
    auto started = Clock::now();
    auto deadline = started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
    std::vector<std::thread> threads;
    for (int t = 0; t < o.connections; ++t)
        threads.emplace_back([&, t] {
            std::vector<double> mine;
            std::map<unsigned, long> myStatuses;
            try {
                Connection c(o.port);
                // The connection's own schedule: every connections/rate seconds, the connections spread over one step.
                const double step = o.rate > 0 ? o.connections / o.rate : 0;
                long sent = 0;
                for (long n = issued++; n < o.requests && Clock::now() < deadline; n = issued++, ++sent) {
                    // Each connection keeps to its own players, so cloud versions never race between connections.
                    size_t slot = static_cast<size_t>(t) + static_cast<size_t>(o.connections) * static_cast<size_t>(n % std::max(1, o.players / o.connections));
                    Player& p = players[slot % players.size()];
                    auto begin = Clock::now();
                    if (o.rate > 0) {
                        begin = started + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(step * (static_cast<double>(sent) + static_cast<double>(t) / o.connections)));
                        std::this_thread::sleep_until(begin);
                    }
                    unsigned status = 0;
                    if (o.route == "health") {
                        status = c.Call(http::verb::get, "/healthz", "", "", {});
                    } else if (o.route == "signin") {
                        nlohmann::json body = {{"deviceId", o.prefix + "-signin-" + std::to_string(n % 100000)}, {"name", "S"}};
                        status = c.Call(http::verb::post, "/v1/auth/device", body.dump(), "", {});
                    } else if (o.route == "score") {
                        status = c.Call(http::verb::post, "/v1/leaderboards/" + o.board + "/scores",
                                        "{\"score\":" + std::to_string(n) + "}", p.token, {});
                    } else if (o.route == "run") {
                        status = c.Call(http::verb::post, "/v1/leaderboards/" + o.board + "/scores", runs[static_cast<size_t>(n) % runs.size()],
                                        p.token, {});
                    } else if (o.route == "top") {
                        status = c.Call(http::verb::get, "/v1/leaderboards/" + o.board + "/top?limit=20", "", p.token, {});
                    } else if (o.route == "cloud") {
                        std::vector<std::pair<std::string, std::string>> h;
                        if (!p.version.empty()) h.emplace_back("If-Match", p.version);
                        std::string answer;
                        status = c.Call(http::verb::put, "/v1/cloud/save", value, p.token, h, &answer);
                        if (status == 200 || status == 201)
                            p.version = "\"" + std::to_string(nlohmann::json::parse(answer)["version"].get<long>()) + "\"";
                    }
                    mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
                    ++myStatuses[status];
                }
            } catch (const std::exception& e) {
                ++failures;
                std::lock_guard lock(merge);
                std::cerr << "connection " << t << ": " << e.what() << "\n";
            }
            std::lock_guard lock(merge);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
            for (auto [s, n] : myStatuses) statuses[s] += n;
        });
    for (auto& th : threads) th.join();
    double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    std::sort(latencies.begin(), latencies.end());
    auto pct = [&](double q) { return latencies.empty() ? 0.0 : latencies[std::min(latencies.size() - 1, static_cast<size_t>(q * latencies.size()))]; };
    std::printf("route=%s connections=%d%s requests=%zu seconds=%.2f rate=%.0f/s p50=%.2fms p99=%.2fms max=%.2fms\n",
                o.route.c_str(), o.connections, o.rate > 0 ? (" paced=" + std::to_string(static_cast<long>(o.rate)) + "/s").c_str() : "",
                latencies.size(), elapsed, latencies.size() / elapsed, pct(0.50), pct(0.99),
                latencies.empty() ? 0.0 : latencies.back());
    for (auto [s, n] : statuses) std::printf("  status %u: %ld\n", s, n);
    return failures.load() == 0 ? 0 : 1;
}
