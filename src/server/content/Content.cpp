// A content path is a few plain names below the content folder: no dot files, no "..", no link leading outside.
#include "server/content/Content.h"

#include <fstream>
#include <sstream>

#include "server/auth/Crypto.h"
#include "server/http/HttpError.h"

namespace server {
namespace fs = std::filesystem;
namespace {

// Serves files below one root folder. The requested path is first checked name by name, then
// resolved through links and checked again against the root. The file is read whole, and its ETag
// comes from a hash of its bytes, remembered per path while time and size stay the same. The mutex
// guards only that map, so file reads and hashing in different requests run side by side.
bool SafeSegment(const std::string& s) {
    if (s.empty() || s.size() > 128 || s[0] == '.') return false;
    for (char ch : s)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '.' || ch == '_' ||
              ch == '-'))
            return false;
    return true;
}

// The extension is compared with its case, so "a.JSON" is served as application/octet-stream.
std::string ContentType(const fs::path& p) {
    auto ext = p.extension().string();
    if (ext == ".json") return "application/json";
    if (ext == ".zip") return "application/zip";
    if (ext == ".png") return "image/png";
    if (ext == ".txt") return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

}  // namespace

Content::Content(ServerContext& ctx) : ctx_(ctx) {
    std::error_code ec;
    // The root is resolved the same way as the files will be, otherwise a link in its own path
    // would make the prefix test in Get fail. weakly_canonical also accepts a folder that does not
    // exist yet.
    root_ = fs::weakly_canonical(fs::absolute(ctx_.config.contentDir), ec);
}

Response Content::Get(Request& req) {
    const std::string& rel = req.params.at(0);
    std::stringstream parts(rel);
    std::string seg;
    int depth = 0;
    // "a//b" yields an empty segment and is refused, as is a ninth segment. An empty path skips
    // the loop and fails later, because the root is not a regular file.
    while (std::getline(parts, seg, '/'))
        if (!SafeSegment(seg) || ++depth > 8) throw HttpError(404, "not_found", "no such content");
    std::error_code ec;
    fs::path full = fs::canonical(root_ / rel, ec);
    if (ec) throw HttpError(404, "not_found", "no such content");
    // Compares whole path components, so with the root /data/content the path /data/content2/x
    // does not pass as it would in a string prefix test.
    auto mismatch = std::mismatch(root_.begin(), root_.end(), full.begin(), full.end());
    if (mismatch.first != root_.end() || !fs::is_regular_file(full, ec))
        throw HttpError(404, "not_found", "no such content");
    auto size = fs::file_size(full, ec);
    auto mtime = fs::last_write_time(full, ec);
    if (ec) throw HttpError(404, "not_found", "no such content");
    if (static_cast<int64_t>(size) > ctx_.config.maxContentFileBytes)
        throw HttpError(500, "content_too_large", "this content file is larger than the server serves");
    std::ifstream in(full, std::ios::binary);
    std::string data(size, '\0');
    // A file that shrank after its size was taken gives a short read, answered as 404 rather than
    // with zero padding.
    if (!in.read(data.data(), static_cast<std::streamsize>(size))) throw HttpError(404, "not_found", "no such content");
    std::string etag;
    {
        std::lock_guard lock(mutex_);
        auto it = etags_.find(rel);
        if (it != etags_.end() && it->second.mtime == mtime && it->second.size == size) etag = it->second.etag;
    }
    if (etag.empty()) {
        // 32 hex digits keep 128 bits of the hash; the quotes are part of the tag. Two threads may
        // compute it at once, which only repeats work.
        etag = "\"" + Crypto::Hex(Crypto::Sha256(data)).substr(0, 32) + "\"";
        std::lock_guard lock(mutex_);
        if (etags_.size() > 10000) etags_.clear();
        etags_[rel] = {mtime, size, etag};
    }
    Response r;
    r.headers.emplace_back("ETag", etag);
    r.headers.emplace_back("Cache-Control", "no-cache");
    std::string inm = req.Header(http::field::if_none_match);
    if (!inm.empty()) {
        // The header may list several tags. For W/"ab", "cd" each piece is trimmed and loses its
        // W/ before the comparison, since If-None-Match compares weakly.
        std::stringstream tags(inm);
        std::string tag;
        while (std::getline(tags, tag, ',')) {
            tag.erase(0, tag.find_first_not_of(' '));
            tag.erase(tag.find_last_not_of(' ') + 1);
            if (tag.rfind("W/", 0) == 0) tag = tag.substr(2);
            if (tag == etag || tag == "*") {
                r.status = 304;
                r.contentType.clear();
                return r;
            }
        }
    }
    r.contentType = ContentType(full);
    r.body = std::move(data);
    return r;
}

}  // namespace server
