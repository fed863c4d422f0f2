// HTTP requests through libcurl's multi interface, polled once a frame (never blocking a frame).
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class WebRequest;

// Everything one request needs: the method and address, extra request headers, a body, and its limits.
struct WebRequestOptions {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    double timeoutSeconds = 15;
    // The largest answer taken; a longer one is dropped while it streams and reported as an error. 0: no cap.
    size_t maxBytes = 0;
    // Called from Web::Poll once the request is done (success or not).
    std::function<void(const WebRequest&)> onDone;
};

class WebRequest {
public:
    // Starts a GET for an http, https or file address. The answer arrives on a later frame; one longer than
    // maxBytes is cut off while it streams (a file address too) and reported as an error.
    static std::shared_ptr<WebRequest> Get(const std::string& url, double timeoutSeconds = 15,
                                           size_t maxBytes = kDefaultMaxBytes);
    static constexpr size_t kDefaultMaxBytes = size_t{64} << 20;
    // Any method with headers and a body; only http and https addresses (file addresses are GET only).
    static std::shared_ptr<WebRequest> Send(WebRequestOptions options);

    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    // Empty on success; otherwise what went wrong (network, HTTP status, missing file, timeout).
    const std::string& error() const { return error_; }
    // The body as text and as bytes (the same buffer).
    const std::string& text() const { return body_; }
    long responseCode() const { return code_; }
    // An answer header by its lower-case name; "" when absent.
    std::string Header(const std::string& lowerName) const;

    ~WebRequest();

    // Takes a piece of the answer as it streams in; false (the transfer stops) past the cap.
    bool Append(const char* data, size_t n);

private:
    friend class Web;
    std::string url_, error_, body_;
    std::map<std::string, std::string> headers_;
    std::string requestBody_;
    std::function<void(const WebRequest&)> onDone_;
    size_t maxBytes_ = 0;
    bool overCap_ = false;
    long code_ = 0;
    bool done_ = false;
    double timeout_ = 15;
    void* easy_ = nullptr;
    void* headerList_ = nullptr;
};

class Web {
public:
    // Advances every running request; the frame loop calls it once a frame.
    static void Poll();
    static int Pending();
    // Cancels everything (shutdown, tests).
    static void Shutdown();
};

}  // namespace engine
