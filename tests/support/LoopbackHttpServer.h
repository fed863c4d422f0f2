// A small HTTP/1.1 server on 127.0.0.1 for tests of the network client: each path answers in one of the ways a
// hostile or broken server can (a status, slowness, an endless or cut-off body, a redirect). Threads of its own;
// every answer is bounded in bytes and time, and Stop (or the destructor) ends them all.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct HttpAnswer {
    enum class Kind {
        Body,       // status and body, with their length
        Slow,       // waits delaySeconds (or until the server stops), then the body
        Endless,    // a 200 without a length, bytes until the client hangs up (at most limitBytes)
        Truncated,  // declares the body's length plus 1000, sends the body, then closes
        Redirect,   // 302 to location
        Sized,      // a 200 of `size` bytes of filler, sent in pieces (an oversized body)
    };
    Kind kind = Kind::Body;
    int status = 200;
    std::string body;
    double delaySeconds = 0;
    std::string location;
    size_t size = 0;
    size_t limitBytes = size_t{1} << 30;

    static HttpAnswer Ok(std::string body) { return {Kind::Body, 200, std::move(body)}; }
    static HttpAnswer Status(int status) { return {Kind::Body, status, "status " + std::to_string(status)}; }
    static HttpAnswer Slow(double seconds, std::string body = "late") {
        HttpAnswer a{Kind::Slow, 200, std::move(body)};
        a.delaySeconds = seconds;
        return a;
    }
    static HttpAnswer Endless() { return {Kind::Endless}; }
    static HttpAnswer Truncated(std::string body) { return {Kind::Truncated, 200, std::move(body)}; }
    static HttpAnswer RedirectTo(std::string location) {
        HttpAnswer a{Kind::Redirect, 302};
        a.location = std::move(location);
        return a;
    }
    static HttpAnswer OfSize(size_t bytes) {
        HttpAnswer a{Kind::Sized};
        a.size = bytes;
        return a;
    }
};

class LoopbackHttpServer {
public:
    // Listens on an ephemeral port of 127.0.0.1 at once.
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // What a path answers; a path never set answers 404.
    void Set(const std::string& path, HttpAnswer answer);
    // "http://127.0.0.1:PORT" + path.
    std::string Url(const std::string& path) const;
    // An address on which nothing listens: connecting is refused.
    static std::string RefusedUrl(const std::string& path = "/");
    // How many requests a path has had.
    int Hits(const std::string& path) const;
    // Bytes written to clients, over all answers.
    uint64_t BytesSent() const { return sent_; }
    void Stop();

private:
    void AcceptLoop();
    void Serve(int fd);
    bool SendAll(int fd, const char* data, size_t n);

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<uint64_t> sent_{0};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::map<std::string, HttpAnswer> answers_;
    std::map<std::string, int> hits_;
    std::vector<std::thread> workers_;
};

}  // namespace testsupport
