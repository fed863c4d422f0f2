// Cloud values: one raw value per player and key, each write numbered; a write names the version it replaces.
#pragma once
#include <vector>

#include "server/ServerContext.h"
#include "server/http/Request.h"
#include "server/store/Statement.h"

namespace server {

class Cloud {
public:
    explicit Cloud(ServerContext& ctx) : ctx_(ctx) {}
    Response Get(Request& req);     // GET /v1/cloud/{key}
    Response Put(Request& req);     // PUT /v1/cloud/{key}, raw body, If-Match: <version> unless the key is new
    Response Delete(Request& req);  // DELETE /v1/cloud/{key}, optional If-Match
    static const std::vector<Statement>& Statements();

private:
    ServerContext& ctx_;
};

}  // namespace server
