// A small blocking HTTP/1.1 client on Boost.Beast for the tests: one keep-alive connection to 127.0.0.1.
#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace servertest {

struct Reply {
    unsigned status = 0;
    std::string body;
    std::map<std::string, std::string> headers;
    nlohmann::json Json() const { return nlohmann::json::parse(body, nullptr, false); }
    std::string Header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
    // The "code" of a JSON error body.
    std::string ErrorCode() const {
        auto j = Json();
        return j.is_object() && j.contains("error") ? j["error"].value("code", "") : "";
    }
};

class HttpClient {
public:
    explicit HttpClient(uint16_t port);
    Reply Call(boost::beast::http::verb method, const std::string& target, const std::string& body = "",
               const std::vector<std::pair<std::string, std::string>>& headers = {});
    // With "Authorization: Bearer token" added when token is not empty.
    Reply Get(const std::string& target, const std::string& token = "", std::vector<std::pair<std::string, std::string>> headers = {});
    Reply Post(const std::string& target, const nlohmann::json& body, const std::string& token = "",
               std::vector<std::pair<std::string, std::string>> headers = {});
    Reply Send(boost::beast::http::verb method, const std::string& target, const std::string& body, const std::string& token,
               std::vector<std::pair<std::string, std::string>> headers = {});
    // Writes bytes as they are and reads whatever answer comes (for malformed requests).
    std::string Raw(const std::string& bytes);

private:
    void Connect();
    uint16_t port_;
    boost::asio::io_context ioc_;
    std::unique_ptr<boost::beast::tcp_stream> stream_;
    boost::beast::flat_buffer buffer_;
};

}  // namespace servertest
