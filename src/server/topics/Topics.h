// Topic messages ("kor", "eng", ...): an admin posts, clients read what came after their cursor.
#pragma once
#include <vector>

#include "server/ServerContext.h"
#include "server/http/Request.h"
#include "server/store/Statement.h"

namespace server {

class Topics {
public:
    explicit Topics(ServerContext& ctx) : ctx_(ctx) {}
    Response Post(Request& req);  // POST /v1/topics/{topic}/messages (admin) {title?, body, data?}
    Response List(Request& req);  // GET /v1/topics/{topic}/messages?since=&limit=
    static const std::vector<Statement>& Statements();

private:
    ServerContext& ctx_;
};

}  // namespace server
