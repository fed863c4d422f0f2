// Non-blocking transfers: file addresses are read on the next poll, network ones run in a curl multi handle.
#include "engine/platform/Web.h"

#include <curl/curl.h>

#include <algorithm>
#include <vector>

#include "engine/platform/Paths.h"

namespace engine {
namespace {
struct State {
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<WebRequest>> running;
};
State& S() { static State s; return s; }


std::string DecodePercent(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}
}  // namespace

size_t WebRequest::OnData(char* ptr, size_t size, size_t n, void* user) {
    auto* r = static_cast<WebRequest*>(user);
    const size_t bytes = size * n;
    // Past the cap the transfer stops here: an endless answer never grows the body beyond it.
    if (bytes > r->maxBytes_ - r->body_.size()) {
        r->overCap_ = true;
        return 0;
    }
    r->body_.append(ptr, bytes);
    return bytes;
}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, double timeoutSeconds, size_t maxBytes) {
    auto r = std::shared_ptr<WebRequest>(new WebRequest());
    r->url_ = url;
    r->timeout_ = timeoutSeconds;
    r->maxBytes_ = maxBytes;
    State& s = S();
    bool isFile = url.rfind("file://", 0) == 0;
    bool isHttp = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!isFile && !isHttp) {
        r->error_ = "unsupported address: " + url;
        r->done_ = true;
        return r;
    }
    if (isHttp) {
        if (!s.multi) {
            curl_global_init(CURL_GLOBAL_DEFAULT);
            s.multi = curl_multi_init();
        }
        CURL* e = curl_easy_init();
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebRequest::OnData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, r.get());
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // A server may not send the client to a file of this machine.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // A declared length over the cap is refused before any of the body arrives.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(timeoutSeconds * 1000)));
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PRIVATE, r.get());
        curl_multi_add_handle(s.multi, e);
        r->easy_ = e;
    }
    s.running.push_back(r);
    return r;
}

WebRequest::~WebRequest() {
    if (easy_) {
        if (S().multi) curl_multi_remove_handle(S().multi, static_cast<CURL*>(easy_));
        curl_easy_cleanup(static_cast<CURL*>(easy_));
    }
}

void Web::Poll() {
    State& s = S();
    if (s.running.empty()) return;
    // File addresses: answered on this poll, the frame after the request.
    for (auto& r : s.running) {
        if (r->easy_ || r->done_) continue;
        std::string path = DecodePercent(r->url_.substr(7)), why;
        ReadResult read = ReadFileCapped(path, r->body_, r->maxBytes_, &why);
        if (read != ReadResult::Ok) {
            r->error_ = "cannot read " + why;
            r->code_ = read == ReadResult::Missing ? 404 : 403;
        } else {
            r->code_ = 200;
        }
        r->done_ = true;
    }
    if (s.multi) {
        int still = 0;
        curl_multi_perform(s.multi, &still);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(s.multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            WebRequest* r = nullptr;
            curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &r);
            if (!r) continue;
            curl_easy_getinfo(m->easy_handle, CURLINFO_RESPONSE_CODE, &r->code_);
            if (r->overCap_ || m->data.result == CURLE_FILESIZE_EXCEEDED) {
                r->error_ = "the answer is larger than " + std::to_string(r->maxBytes_) + " bytes; dropped";
                r->body_.clear();
                r->body_.shrink_to_fit();
            } else if (m->data.result != CURLE_OK) {
                r->error_ = curl_easy_strerror(m->data.result);
            } else if (r->code_ >= 400) {
                r->error_ = "HTTP " + std::to_string(r->code_);
            }
            curl_multi_remove_handle(s.multi, m->easy_handle);
            curl_easy_cleanup(m->easy_handle);
            r->easy_ = nullptr;
            r->done_ = true;
        }
    }
    s.running.erase(std::remove_if(s.running.begin(), s.running.end(), [](auto& r) { return r->done_; }),
                    s.running.end());
}

int Web::Pending() { return static_cast<int>(S().running.size()); }

void Web::Shutdown() {
    S().running.clear();
    if (S().multi) {
        curl_multi_cleanup(S().multi);
        S().multi = nullptr;
    }
}

}  // namespace engine
