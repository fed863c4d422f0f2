// Non-blocking transfers: file addresses are read on the next poll, network ones run in a curl multi handle.
#include "engine/platform/Web.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/platform/Paths.h"

namespace engine {
namespace {
// Runs transfers without waiting on the network: Send hands http and https requests to one shared
// curl multi handle, while Get queues file addresses itself. Both kinds sit in the shared running
// list until Web::Poll finishes them. During Poll, curl's callbacks fill a request's headers and
// body; Poll then sets its code and error, takes it off the list and calls onDone. The list's
// shared pointers keep a request alive while curl holds raw pointers into it.
struct State {
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<WebRequest>> running;
};
State& S() { static State s; return s; }

size_t OnData(char* ptr, size_t size, size_t n, void* user) {
    auto* r = static_cast<WebRequest*>(user);
    // Returning less than was offered makes curl abort with a plain write error; overCap_, set by
    // Append, tells Poll the real cause.
    return r->Append(ptr, size * n) ? size * n : 0;
}

size_t OnHeader(char* ptr, size_t size, size_t n, void* user) {
    std::string line(ptr, size * n);
    auto colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon), value = line.substr(colon + 1);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        auto first = value.find_first_not_of(" \t");
        auto last = value.find_last_not_of(" \t\r\n");
        // A repeated header keeps its last value, and a blank one is stored as "", which Header
        // reports just like an absent one.
        static_cast<std::map<std::string, std::string>*>(user)->insert_or_assign(
            name, first == std::string::npos ? "" : value.substr(first, last - first + 1));
    } else if (line.rfind("HTTP/", 0) == 0) {
        // A new status line (after a redirect or a 100 Continue): the headers before it were not the answer's.
        static_cast<std::map<std::string, std::string>*>(user)->clear();
    }
    return size * n;
}

std::string DecodePercent(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Both digits must be present: "a%20b" becomes "a b", while "%2" at the end or "%zz" is
        // copied unchanged.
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

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, double timeoutSeconds, size_t maxBytes) {
    if (url.rfind("file://", 0) == 0) {
        auto r = std::shared_ptr<WebRequest>(new WebRequest());
        r->url_ = url;
        r->timeout_ = timeoutSeconds;
        r->maxBytes_ = maxBytes;
        // No easy handle and done_ still false: that pair is how Poll recognises a file request.
        S().running.push_back(r);
        return r;
    }
    WebRequestOptions options;
    options.url = url;
    options.timeoutSeconds = timeoutSeconds;
    options.maxBytes = maxBytes;
    return Send(std::move(options));
}

std::shared_ptr<WebRequest> WebRequest::Send(WebRequestOptions options) {
    auto r = std::shared_ptr<WebRequest>(new WebRequest());
    r->url_ = options.url;
    r->timeout_ = options.timeoutSeconds;
    r->maxBytes_ = options.maxBytes;
    r->onDone_ = std::move(options.onDone);
    State& s = S();
    bool isHttp = options.url.rfind("http://", 0) == 0 || options.url.rfind("https://", 0) == 0;
    // Refused before curl is touched: the request never joins the running list, and onDone runs
    // before Send returns.
    if (!isHttp) {
        r->error_ = "unsupported address: " + options.url;
        r->done_ = true;
        if (r->onDone_) r->onDone_(*r);
        return r;
    }
    if (!s.multi) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        s.multi = curl_multi_init();
    }
    CURL* e = curl_easy_init();
    curl_easy_setopt(e, CURLOPT_URL, options.url.c_str());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, r.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &r->headers_);
    // Other methods are not repeated at a new address; their 3xx answer is handed back as the
    // result, without an error.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, options.method == "GET" ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Curl reads 0 as no time limit, so anything under a millisecond is raised to 1.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(options.timeoutSeconds * 1000)));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PRIVATE, r.get());
    // This catches an answer whose announced length is too large; Append counts the bytes of one
    // that announces none.
    if (options.maxBytes > 0) curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    if (options.method != "GET") {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, options.method.c_str());
        if (options.method != "DELETE" || !options.body.empty()) {
            // Curl does not copy POSTFIELDS, so the body moves into the request, which outlives
            // the transfer. The explicit size lets it contain zero bytes.
            r->requestBody_ = std::move(options.body);
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, r->requestBody_.data());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r->requestBody_.size()));
        }
    }
    curl_slist* list = nullptr;
    // No "Expect: 100-continue" round trip for bodies over 1 KiB.
    list = curl_slist_append(list, "Expect:");
    for (auto& [name, value] : options.headers) list = curl_slist_append(list, (name + ": " + value).c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);
    // Curl needs the list for the whole transfer, so the destructor frees it, after the easy
    // handle.
    r->headerList_ = list;
    curl_multi_add_handle(s.multi, e);
    r->easy_ = e;
    s.running.push_back(r);
    return r;
}

bool WebRequest::Append(const char* data, size_t n) {
    // With a cap of 100 and 90 bytes held, a piece of 10 fits; one of 11 is refused whole.
    if (maxBytes_ > 0 && body_.size() + n > maxBytes_) {
        overCap_ = true;
        return false;
    }
    body_.append(data, n);
    return true;
}

std::string WebRequest::Header(const std::string& lowerName) const {
    auto it = headers_.find(lowerName);
    return it == headers_.end() ? "" : it->second;
}

WebRequest::~WebRequest() {
    // Still set only when Poll has not finished the transfer; the handle must leave the multi
    // handle before it is cleaned up.
    if (easy_) {
        if (S().multi) curl_multi_remove_handle(S().multi, static_cast<CURL*>(easy_));
        curl_easy_cleanup(static_cast<CURL*>(easy_));
    }
    if (headerList_) curl_slist_free_all(static_cast<curl_slist*>(headerList_));
}

void Web::Poll() {
    State& s = S();
    if (s.running.empty()) return;
    // File addresses: answered on this poll, the frame after the request.
    for (auto& r : s.running) {
        if (r->easy_ || r->done_) continue;
        std::string path = DecodePercent(r->url_.substr(7)), why;
        // Regular files only, never past the cap: a FIFO or a device in a bundle's place cannot hold a frame.
        ReadResult read = ReadFileCapped(path, r->body_, r->maxBytes_ > 0 ? r->maxBytes_ : kDefaultReadCap, &why);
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
            // Tested first, since an over-cap stop would otherwise be reported as curl's write
            // error. The other failures keep whatever body arrived, so the text of an HTTP error
            // page stays readable.
            if (r->overCap_ || m->data.result == CURLE_FILESIZE_EXCEEDED) {
                r->error_ = "answer larger than " + std::to_string(r->maxBytes_) + " bytes, dropped";
                r->body_.clear();
                r->body_.shrink_to_fit();
            } else if (m->data.result != CURLE_OK) r->error_ = curl_easy_strerror(m->data.result);
            else if (r->code_ >= 400) r->error_ = "HTTP " + std::to_string(r->code_);
            curl_multi_remove_handle(s.multi, m->easy_handle);
            curl_easy_cleanup(m->easy_handle);
            // Cleared so that the destructor does not clean up the same handle again.
            r->easy_ = nullptr;
            r->done_ = true;
        }
    }
    // Callbacks run after the list is settled: one may start a new request.
    std::vector<std::shared_ptr<WebRequest>> finished;
    for (auto& r : s.running)
        if (r->done_) finished.push_back(r);
    s.running.erase(std::remove_if(s.running.begin(), s.running.end(), [](auto& r) { return r->done_; }),
                    s.running.end());
    for (auto& r : finished)
        if (r->onDone_) {
            // Moved out first, so the callback runs once and whatever it captured is released
            // afterwards, even a pointer to its own request.
            auto done = std::move(r->onDone_);
            done(*r);
        }
}

int Web::Pending() { return static_cast<int>(S().running.size()); }

void Web::Shutdown() {
    // Requests go before the multi handle, so that those released here can still detach from it.
    // Their onDone is not called.
    S().running.clear();
    if (S().multi) {
        curl_multi_cleanup(S().multi);
        S().multi = nullptr;
    }
}

}  // namespace engine
