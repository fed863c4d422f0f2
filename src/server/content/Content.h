// The version file and the content bundles, served read-only from the content folder with strong ETags.
#pragma once
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "server/ServerContext.h"
#include "server/http/Request.h"

namespace server {

class Content {
public:
    explicit Content(ServerContext& ctx);
    Response Get(Request& req);  // GET /v1/content/{path}

private:
    struct Cached {
        std::filesystem::file_time_type mtime;
        uintmax_t size;
        std::string etag;
    };
    ServerContext& ctx_;
    std::filesystem::path root_;
    std::mutex mutex_;
    std::map<std::string, Cached> etags_;
};

}  // namespace server
