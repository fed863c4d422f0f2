// The HTTP/1.1 listener: Beast reads and writes on a few I/O threads, handlers run on a worker pool (quick ones on a
// small pool of their own, so that they never wait behind handlers blocked on a commit). Each I/O thread
// runs its own io_context and owns the connections given to it, so a connection's steps never need a lock.
#pragma once
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/http/Request.h"

namespace server {

class HttpServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        uint16_t port = 0;
        int ioThreads = 1;
        int workerThreads = 4;
        // 0: quick handlers share the worker pool.
        int quickWorkerThreads = 0;
        int64_t defaultBodyLimit = 64 * 1024;
        int idleTimeoutSeconds = 30;
    };
    // Runs on a worker thread; may block on the stores.
    using Handler = std::function<Response(const RawRequest& request, const std::string& remoteAddress)>;
    // The plan of a request, chosen from its method and target before the body is read.
    using Planner = std::function<RequestPlan(http::verb method, const std::string& target)>;
    // Answers a request refused before its handler ran (413, 400); counted by the caller's metrics.
    using Refused = std::function<void(unsigned status)>;

    HttpServer(Options options, Handler handler, Planner planner, Refused refused);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and starts serving; returns the bound port (useful with port 0). Throws when it cannot bind.
    uint16_t Start();
    // Stops accepting, lets running handlers finish, then closes every connection.
    void Stop();

private:
    class Session;
    void Accept();

    Options options_;
    Handler handler_;
    Planner planner_;
    Refused refused_;
    using Guard = boost::asio::executor_work_guard<boost::asio::io_context::executor_type>;
    std::vector<std::unique_ptr<boost::asio::io_context>> contexts_;
    std::vector<Guard> guards_;
    size_t nextContext_ = 0;
    std::optional<boost::asio::ip::tcp::acceptor> acceptor_;
    std::unique_ptr<boost::asio::thread_pool> workers_;
    std::unique_ptr<boost::asio::thread_pool> quickWorkers_;
    std::vector<std::thread> ioThreads_;
    bool running_ = false;
};

}  // namespace server
