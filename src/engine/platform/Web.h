// GET requests through libcurl's multi interface, polled once a frame (never blocking a frame).
#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace engine {

class WebRequest {
public:
    // Starts a GET for an http, https or file address. The answer arrives on a later frame. An answer longer than
    // maxBytes is cut off while it streams (never held whole) and reported as an error; so is one that takes
    // longer than timeoutSeconds. Redirects stay on http and https.
    static std::shared_ptr<WebRequest> Get(const std::string& url, double timeoutSeconds = 15,
                                           size_t maxBytes = kDefaultMaxBytes);
    static constexpr size_t kDefaultMaxBytes = 64u << 20;

    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    // Empty on success; otherwise what went wrong (network, HTTP status, missing file, timeout).
    const std::string& error() const { return error_; }
    // The body as text and as bytes (the same buffer).
    const std::string& text() const { return body_; }
    long responseCode() const { return code_; }

    ~WebRequest();

private:
    friend class Web;
    std::string url_, error_, body_;
    long code_ = 0;
    bool done_ = false;
    double timeout_ = 15;
    size_t maxBytes_ = kDefaultMaxBytes;
    bool overCap_ = false;
    void* easy_ = nullptr;
    static size_t OnData(char* ptr, size_t size, size_t n, void* user);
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
