// GET requests through libcurl's multi interface, polled once a frame (never blocking a frame).
#pragma once
#include <memory>
#include <string>

namespace engine {

class WebRequest {
public:
    // Starts a GET for an http, https or file address. The answer arrives on a later frame.
    static std::shared_ptr<WebRequest> Get(const std::string& url, double timeoutSeconds = 15);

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
    void* easy_ = nullptr;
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
