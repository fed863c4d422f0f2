// Keep-alive sessions: read the header, choose the body limit from the route, read the body, hand the request to a
// worker, write the answer on the connection's own I/O thread. A body over its limit is refused before it is read.
#include "server/http/HttpServer.h"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <limits>

#include "server/Log.h"

namespace server {

namespace beast = boost::beast;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// Serves HTTP over Asio. Each Session loops from ReadHeader through OnHeader, ReadBody, OnRead,
// Handle and Write back to ReadHeader, or ends in Drain or Close. Its pending callbacks hold a
// shared_ptr to it, so it lives as long as some operation is outstanding. Its stream, buffer and
// parser are used on its own context's thread; with a worker pool, only Handle runs elsewhere.
// HttpServer owns the contexts, acceptor and pools, and must outlive the sessions, which refer
// back to it.
class HttpServer::Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, HttpServer& owner) : stream_(std::move(socket)), owner_(owner) {
        beast::error_code ec;
        auto ep = stream_.socket().remote_endpoint(ec);
        // Read once while the peer is connected; if the socket has already dropped, the address
        // stays empty.
        if (!ec) remote_ = ep.address().to_string();
    }

    // Separate from the constructor because shared_from_this needs an owning shared_ptr to exist.
    // The dispatch moves the work from the accepting thread to the session's own.
    void Run() { net::dispatch(stream_.get_executor(), beast::bind_front_handler(&Session::ReadHeader, shared_from_this())); }

private:
    void ReadHeader() {
        // A parser takes one message, so each request gets a new one. buffer_ is kept, as it may
        // already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(16 * 1024);
        // The route's limit is set once the target is known; until then a length alone must not fail the header.
        parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
        // One deadline covers the idle wait, the header and the body; it is not renewed between
        // them.
        stream_.expires_after(std::chrono::seconds(owner_.options_.idleTimeoutSeconds));
        http::async_read_header(stream_, buffer_, *parser_,
                                beast::bind_front_handler(&Session::OnHeader, shared_from_this()));
    }

    void OnHeader(beast::error_code ec, std::size_t) {
        if (ec) return Fail(ec);
        auto& req = parser_->get();
        auto plan = owner_.planner_(req.method(), std::string(req.target()));
        quick_ = plan.quick;
        int64_t limit = plan.bodyLimit;
        auto length = parser_->content_length();
        // Catches a declared length before any body is read. With a limit of 1000, a length of
        // 1000 passes and 1001 is refused. A chunked body declares none, so the parser's limit
        // stops it in OnRead.
        if (length && static_cast<int64_t>(*length) > limit) return Refuse(413, "body_too_large", "the body is too large");
        parser_->body_limit(static_cast<std::uint64_t>(limit));
        auto expect = req.find(http::field::expect);
        // Such a client holds its body back until told to go on. Coming after the length check,
        // this sends an oversized request a 413 instead of an invitation to upload.
        if (expect != req.end() && beast::iequals(expect->value(), "100-continue")) {
            auto cont = std::make_shared<http::response<http::empty_body>>(http::status::continue_, req.version());
            http::async_write(stream_, *cont, [self = shared_from_this(), cont](beast::error_code e, std::size_t) {
                if (e) return self->Fail(e);
                self->ReadBody();
            });
            return;
        }
        ReadBody();
    }

    void ReadBody() {
        http::async_read(stream_, buffer_, *parser_, beast::bind_front_handler(&Session::OnRead, shared_from_this()));
    }

    void OnRead(beast::error_code ec, std::size_t) {
        if (ec == http::error::body_limit) return Refuse(413, "body_too_large", "the body is too large");
        if (ec) return Fail(ec);
        auto request = std::make_shared<RawRequest>(parser_->release());
        // Time spent waiting for a worker or in the handler does not count as idle; Write sets a
        // new deadline.
        stream_.expires_never();
        if (!owner_.workers_) {
            // No worker pool: the handler runs here, on the I/O thread (fewer thread hand-offs; size ioThreads for
            // the blocking store calls).
            Response answer = Handle(*request);
            return Write(std::move(answer), request->keep_alive(), request->version());
        }
        // Quick requests have their own threads when that pool exists, so they do not queue behind
        // slow ones; otherwise they share the main pool.
        auto& pool = quick_ && owner_.quickWorkers_ ? *owner_.quickWorkers_ : *owner_.workers_;
        // No read is pending while the worker runs, so the connection handles one request at a
        // time and answers stay in order.
        net::post(pool, [self = shared_from_this(), request] {
            Response answer = self->Handle(*request);
            bool keepAlive = request->keep_alive();
            unsigned version = request->version();
            // The stream may not be used from two threads, so the answer goes back to the
            // session's own. The lambda is mutable so that the answer can be moved out.
            net::post(self->stream_.get_executor(), [self, answer = std::move(answer), keepAlive, version]() mutable {
                self->Write(std::move(answer), keepAlive, version);
            });
        });
    }

    // The last barrier: an exception escaping a pool or I/O thread would end the process. Its text
    // goes to the log, and the client sees only a generic 500.
    Response Handle(const RawRequest& request) {
        try {
            return owner_.handler_(request, remote_);
        } catch (const std::exception& e) {
            Log::Error(std::string("unhandled error: ") + e.what());
            return Response::Error(500, "internal", "internal error");
        }
    }

    void Write(Response answer, bool keepAlive, unsigned version) {
        auto res = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(answer.status), version);
        res->set(http::field::server, "brindle-server");
        if (!answer.contentType.empty()) res->set(http::field::content_type, answer.contentType);
        // set replaces a field of the same name, so if an answer lists a header twice only the
        // last value is sent.
        for (auto& [k, v] : answer.headers) res->set(k, v);
        res->body() = std::move(answer.body);
        res->keep_alive(keepAlive);
        // Must follow the body and keep-alive settings, as it derives Content-Length from the
        // body.
        res->prepare_payload();
        stream_.expires_after(std::chrono::seconds(owner_.options_.idleTimeoutSeconds));
        // The lambda holds res because the message must stay alive until the asynchronous write
        // ends.
        http::async_write(stream_, *res, [self = shared_from_this(), res](beast::error_code ec, std::size_t) {
            if (ec) return self->Fail(ec);
            if (!res->keep_alive()) return self->Drain();
            self->ReadHeader();
        });
    }

    // Answers and closes: what is left of the request on the wire is not read.
    void Refuse(unsigned status, const std::string& code, const std::string& message) {
        // These requests never reach the handler, so this callback is how the owner hears of them.
        if (owner_.refused_) owner_.refused_(status);
        // 11 stands for HTTP/1.1, used when no complete header gave a version.
        unsigned version = parser_ && parser_->is_header_done() ? parser_->get().version() : 11;
        Write(Response::Error(status, code, message), false, version);
    }

    // A peer that left, a timeout or a cancelled operation closes without an answer, as nobody
    // waits for one. Limit errors and malformed input are answered first.
    void Fail(beast::error_code ec) {
        if (ec == http::error::end_of_stream || ec == net::error::eof || ec == beast::error::timeout ||
            ec == net::error::operation_aborted || ec == net::error::connection_reset)
            return Close();
        if (ec == http::error::body_limit) return Refuse(413, "body_too_large", "the body is too large");
        if (ec == http::error::header_limit) return Refuse(431, "header_too_large", "the header is too large");
        // Compares the category, not the code, so other HTTP parse errors are answered here as
        // well. responded_ allows this answer once per connection.
        if (ec.category() == http::make_error_code(http::error::bad_target).category() && parser_ && !responded_) {
            responded_ = true;
            return Refuse(400, "bad_request", "malformed HTTP request");
        }
        Close();
    }

    void Close() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
        stream_.socket().close(ec);
    }

    // Ends a connection after its last answer. The rest of a refused body may still be arriving; closing with it
    // unread would reset the connection, and the peer could lose the answer. So the sending side is shut, and what
    // still comes is read and dropped (up to kMaxDrain bytes or five seconds) until the peer closes.
    void Drain() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
        if (ec) return Close();
        // Set once for the whole drain; DrainSome does not renew it, so a slow sender cannot
        // stretch the five seconds.
        stream_.expires_after(std::chrono::seconds(5));
        DrainSome();
    }
    void DrainSome() {
        drop_.resize(64 * 1024);
        stream_.async_read_some(net::buffer(drop_), [self = shared_from_this()](beast::error_code ec, std::size_t n) {
            // Sums over the reads: 512 full reads of 64 KiB reach the 32 MiB limit, and the next
            // byte closes the connection.
            self->drained_ += n;
            if (ec || self->drained_ > kMaxDrain) return self->Close();
            self->DrainSome();
        });
    }

    beast::tcp_stream stream_;
    HttpServer& owner_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::string remote_;
    bool responded_ = false;
    bool quick_ = false;
    static constexpr std::size_t kMaxDrain = 32 * 1024 * 1024;
    std::vector<char> drop_;
    std::size_t drained_ = 0;
};

HttpServer::HttpServer(Options options, Handler handler, Planner planner, Refused refused)
    : options_(std::move(options)), handler_(std::move(handler)), planner_(std::move(planner)), refused_(std::move(refused)) {}

HttpServer::~HttpServer() { Stop(); }

// Binds and listens before starting a thread, so an address in use throws to the caller. The port
// is read back from the socket because port 0 lets the system choose one, which is then returned.
uint16_t HttpServer::Start() {
    auto address = net::ip::make_address(options_.host);
    tcp::endpoint endpoint(address, options_.port);
    // One thread per context: the hint lets Asio leave out its locks.
    for (int i = 0; i < std::max(1, options_.ioThreads); ++i) {
        contexts_.push_back(std::make_unique<net::io_context>(1));
        // Without a guard, run() would return as soon as a context had no work, and its thread
        // would end before a connection arrived.
        guards_.emplace_back(net::make_work_guard(*contexts_.back()));
    }
    acceptor_.emplace(*contexts_[0]);
    acceptor_->open(endpoint.protocol());
    acceptor_->set_option(net::socket_base::reuse_address(true));
    acceptor_->bind(endpoint);
    acceptor_->listen(net::socket_base::max_listen_connections);
    uint16_t port = acceptor_->local_endpoint().port();
    // With no worker threads both pools stay null, even if quick threads are configured, and
    // OnRead then calls the handler itself.
    if (options_.workerThreads > 0) {
        workers_ = std::make_unique<net::thread_pool>(static_cast<std::size_t>(options_.workerThreads));
        if (options_.quickWorkerThreads > 0)
            quickWorkers_ = std::make_unique<net::thread_pool>(static_cast<std::size_t>(options_.quickWorkerThreads));
    }
    running_ = true;
    // Called before the I/O threads exist; later calls come from the acceptor's thread, so
    // nextContext_ needs no lock.
    Accept();
    for (auto& context : contexts_) ioThreads_.emplace_back([c = context.get()] { c->run(); });
    return port;
}

void HttpServer::Accept() {
    // Connections are dealt to the contexts in turn.
    net::io_context& context = *contexts_[nextContext_++ % contexts_.size()];
    // The new socket belongs to the chosen context, but this callback runs on contexts_[0], the
    // acceptor's. With three contexts, connections go to 0, 1, 2, then 0 again.
    acceptor_->async_accept(context, [this](beast::error_code ec, tcp::socket socket) {
        // Ends the loop on shutdown. Other errors fall through to Accept, so one failed connection
        // does not stop the listener.
        if (ec == net::error::operation_aborted || !acceptor_->is_open()) return;
        if (!ec) {
            // Turns off Nagle's algorithm, so small answers are not held back to be merged.
            socket.set_option(tcp::no_delay(true), ec);
            std::make_shared<Session>(std::move(socket), *this)->Run();
        }
        Accept();
    });
}

// The flag makes a second call return at once, as when the destructor runs after an explicit Stop.
void HttpServer::Stop() {
    if (!running_) return;
    running_ = false;
    // Posted because the acceptor is used on that context's thread and must not be closed from
    // this one.
    net::post(*contexts_[0], [this] {
        beast::error_code ec;
        acceptor_->close(ec);
    });
    // The pools finish their queued requests while the contexts still run, because those jobs post
    // their answers to them.
    if (quickWorkers_) quickWorkers_->join();
    if (workers_) workers_->join();
    guards_.clear();
    // stop() makes run() return even with reads and writes pending, so open connections do not
    // delay the joins; those still in progress are cut off.
    for (auto& context : contexts_) context->stop();
    for (auto& t : ioThreads_) t.join();
    ioThreads_.clear();
}

}  // namespace server
