// Plain sockets and poll: one thread accepts, one thread serves each connection, all joined on Stop.
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace testsupport {
namespace {

// Returns a socket listening on the loopback address only. Port 0 lets the kernel choose a free
// port, which getsockname then reads back, so servers running at once do not collide. Throws when
// it cannot listen; otherwise the caller owns the descriptor and must close it.
int ListenOn127(int* port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 64) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    *port = ntohs(a.sin_port);
    return fd;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    listen_ = ListenOn127(&port_);
    // Started last, when listen_ and port_ are set. A client that connects before the loop runs
    // waits in the listen queue.
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

void LoopbackHttpServer::Stop() {
    // Only the first call does the work, so the destructor does nothing after an explicit Stop.
    if (stopping_.exchange(true)) return;
    // The acceptor goes first because it alone adds workers; once it has ended, the list can no
    // longer grow.
    if (acceptor_.joinable()) acceptor_.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> l(mutex_);
        // Moved out under the lock but joined without it: Serve takes the same mutex, and joining
        // while holding it could deadlock.
        workers.swap(workers_);
    }
    for (auto& t : workers) t.join();
    // Closed only when no thread can poll it any more, as the system may give its number to
    // another file.
    if (listen_ >= 0) ::close(listen_);
    listen_ = -1;
}

void LoopbackHttpServer::Set(const std::string& path, HttpAnswer answer) {
    std::lock_guard<std::mutex> l(mutex_);
    // Replaces any earlier answer for the path; a request that has already copied its answer keeps
    // the old one.
    answers_[path] = std::move(answer);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string LoopbackHttpServer::RefusedUrl(const std::string& path) {
    // A port that was just free and has no listener: the kernel refuses connections to it.
    int port = 0;
    int fd = ListenOn127(&port);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

int LoopbackHttpServer::Hits(const std::string& path) const {
    std::lock_guard<std::mutex> l(mutex_);
    auto it = hits_.find(path);
    // Requests for paths without an answer count too, since Serve counts before it looks the
    // answer up.
    return it == hits_.end() ? 0 : it->second;
}

void LoopbackHttpServer::AcceptLoop() {
    while (!stopping_) {
        pollfd p{listen_, POLLIN, 0};
        // The 50 ms limit is how soon the loop notices stopping_ when nobody connects.
        if (::poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> l(mutex_);
        // The worker owns the connection and closes it whichever way Serve returns. Finished
        // threads stay in the list until Stop joins them.
        workers_.emplace_back([this, fd] {
            Serve(fd);
            ::close(fd);
        });
    }
}

// Returns true only when all n bytes were handed to the socket. One send may take just a part, so
// the pointer and the count move on by what it took.
bool LoopbackHttpServer::SendAll(int fd, const char* data, size_t n) {
    while (n > 0) {
        if (stopping_) return false;
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        if (p.revents & (POLLERR | POLLHUP)) return false;
        // MSG_NOSIGNAL turns a write to a closed connection into an error; the default signal
        // would end the test process.
        ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
        if (w <= 0) return false;
        sent_ += static_cast<uint64_t>(w);
        data += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

void LoopbackHttpServer::Serve(int fd) {
    // The request line and headers, at most 16 KiB, within 5 seconds.
    std::string request;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The headers may arrive in several pieces, so they are gathered until the blank line that
    // ends them.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
        if (stopping_ || std::chrono::steady_clock::now() > deadline) return;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        char buf[2048];
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        request.append(buf, static_cast<size_t>(n));
    }
    // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4. A
    // query stays part of it and must be in the key given to Set.
    size_t sp1 = request.find(' '), sp2 = request.find(' ', sp1 + 1);
    if (sp1 == std::string::npos || sp2 == std::string::npos) return;
    const std::string path = request.substr(sp1 + 1, sp2 - sp1 - 1);
    HttpAnswer a = HttpAnswer::Status(404);
    {
        // The answer is copied under the lock and sent after it, so a slow one holds up neither
        // Set and Hits nor other connections.
        std::lock_guard<std::mutex> l(mutex_);
        hits_[path]++;
        if (auto it = answers_.find(path); it != answers_.end()) a = it->second;
    }
    // Each header in extra must end with its own line break; the last one added here makes the
    // blank line before the body.
    auto head = [&](int status, const std::string& extra) {
        std::string h = "HTTP/1.1 " + std::to_string(status) + (status < 400 ? " OK" : " Error") +
                        "\r\nConnection: close\r\n" + extra + "\r\n";
        return SendAll(fd, h.data(), h.size());
    };
    using Kind = HttpAnswer::Kind;
    switch (a.kind) {
        case Kind::Slow: {
            const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(a.delaySeconds);
            while (!stopping_ && std::chrono::steady_clock::now() < until) {
                // A client that gives up closes the connection: stop waiting then.
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 20) > 0) {
                    char c;
                    // Peeking leaves the data unread. Zero means the client has closed; with bytes
                    // waiting, the delay goes on.
                    if (::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) <= 0) return;
                }
            }
            // After the delay the answer is sent as a plain body, with its own status.
            [[fallthrough]];
        }
        case Kind::Body:
            if (head(a.status, "Content-Length: " + std::to_string(a.body.size()) + "\r\n"))
                SendAll(fd, a.body.data(), a.body.size());
            return;
        case Kind::Redirect:
            head(a.status, "Location: " + a.location + "\r\nContent-Length: 0\r\n");
            return;
        case Kind::Truncated:
            // Promises 1000 bytes more than are sent: a body of 5 announces 1005, then the
            // connection closes early.
            if (head(200, "Content-Length: " + std::to_string(a.body.size() + 1000) + "\r\n"))
                SendAll(fd, a.body.data(), a.body.size());
            return;
        case Kind::Endless:
        case Kind::Sized: {
            const bool endless = a.kind == Kind::Endless;
            // Without a length the client learns of the end only when the connection closes.
            if (!head(200, endless ? std::string() : "Content-Length: " + std::to_string(a.size) + "\r\n")) return;
            const std::string chunk(64 * 1024, 'x');
            // Even the endless answer stops at limitBytes, so a client that never gives up cannot
            // keep the thread for good.
            size_t left = endless ? a.limitBytes : a.size;
            while (left > 0) {
                // The last piece may be shorter: 100000 bytes go out as 65536 and 34464.
                size_t n = std::min(left, chunk.size());
                if (!SendAll(fd, chunk.data(), n)) return;
                left -= n;
            }
            return;
        }
    }
}

}  // namespace testsupport
