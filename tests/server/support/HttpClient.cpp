// Reconnects when the server closed the connection (as it does after refusing a body).
#include "HttpClient.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

namespace servertest {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

// Sends requests over one kept connection, opened on the first call and reused until an answer or
// an error ends it. Get and Post go through Send, which adds the bearer header, and on to Call,
// which writes the request, reads the answer and copies it into a Reply. Raw stands apart: it
// opens a connection of its own in place of the kept one and leaves none behind, so the next Call
// connects again.
HttpClient::HttpClient(uint16_t port) : port_(port) {}

void HttpClient::Connect() {
    stream_ = std::make_unique<beast::tcp_stream>(ioc_);
    stream_->connect(net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), port_));
    stream_->expires_after(std::chrono::seconds(30));
    // Bytes left over from the previous connection would be parsed as the start of the next
    // answer.
    buffer_.clear();
}

Reply HttpClient::Call(http::verb method, const std::string& target, const std::string& body,
                       const std::vector<std::pair<std::string, std::string>>& headers) {
    // The server may have closed the kept connection since the last answer, which shows only on
    // use. The first failure therefore drops it and repeats the request on a new one; the second
    // is thrown. If only the answer was lost, the server sees the request twice.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!stream_) Connect();
        http::request<http::string_body> req(method, target, 11);
        req.set(http::field::host, "127.0.0.1");
        for (const auto& [k, v] : headers) req.set(k, v);
        req.body() = body;
        // An empty POST goes through prepare_payload too, so that it carries Content-Length: 0.
        if (!body.empty() || method == http::verb::post || method == http::verb::put || method == http::verb::patch)
            req.prepare_payload();
        beast::error_code ec;
        stream_->expires_after(std::chrono::seconds(30));
        http::write(*stream_, req, ec);
        http::response_parser<http::string_body> parser;
        parser.body_limit(64 * 1024 * 1024);
        if (!ec) http::read(*stream_, buffer_, parser, ec);
        if (ec) {
            stream_.reset();
            if (attempt == 0) continue;
            throw beast::system_error(ec);
        }
        auto res = parser.release();
        Reply r;
        r.status = res.result_int();
        r.body = res.body();
        // A header that appears twice keeps its last value.
        for (const auto& f : res) r.headers[std::string(f.name_string())] = std::string(f.value());
        if (!res.keep_alive()) stream_.reset();
        return r;
    }
    return {};
}

Reply HttpClient::Get(const std::string& target, const std::string& token, std::vector<std::pair<std::string, std::string>> headers) {
    return Send(http::verb::get, target, "", token, std::move(headers));
}

Reply HttpClient::Post(const std::string& target, const nlohmann::json& body, const std::string& token,
                       std::vector<std::pair<std::string, std::string>> headers) {
    return Send(http::verb::post, target, body.dump(), token, std::move(headers));
}

Reply HttpClient::Send(http::verb method, const std::string& target, const std::string& body, const std::string& token,
                       std::vector<std::pair<std::string, std::string>> headers) {
    if (!token.empty()) headers.emplace_back("Authorization", "Bearer " + token);
    return Call(method, target, body, headers);
}

std::string HttpClient::Raw(const std::string& bytes) {
    Connect();
    std::string out;
    beast::error_code ec;
    // The server may answer and close before it has read everything (a refused header); the answer still counts.
    net::write(stream_->socket(), net::buffer(bytes), ec);
    char chunk[4096];
    for (;;) {
        stream_->expires_after(std::chrono::seconds(10));
        size_t n = stream_->read_some(net::buffer(chunk), ec);
        if (ec) break;
        out.append(chunk, n);
        if (out.find("\r\n\r\n") != std::string::npos) {
            auto len = out.find("Content-Length: ");
            auto end = out.find("\r\n\r\n");
            if (len != std::string::npos) {
                // The marker is 16 characters long, and stoul stops at the end of the number. With
                // the blank line found at 80 and a length of 20, the answer is complete at 80 + 4
                // + 20 = 104 bytes. Without the header, reading goes on until the read fails, as
                // when the server closes.
                size_t want = std::stoul(out.substr(len + 16));
                if (out.size() >= end + 4 + want) break;
            }
        }
    }
    stream_.reset();
    return out;
}

}  // namespace servertest
