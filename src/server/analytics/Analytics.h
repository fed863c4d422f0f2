// Analytics batches from the game ({events: [{event, time, params}]}, the lines its local log writes) and the daily
// report over them.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "server/ServerContext.h"
#include "server/http/Request.h"
#include "server/store/Statement.h"

namespace server {

class Analytics {
public:
    explicit Analytics(ServerContext& ctx) : ctx_(ctx) {}
    Response PostBatch(Request& req);  // POST /v1/events
    static const std::vector<Statement>& Statements();

    // Per day since `since` (YYYY-MM-DD, empty for all): players, clears per board size, rank games, shares.
    static void Report(PgPool& pg, const std::string& since, std::ostream& out);

private:
    ServerContext& ctx_;
};

}  // namespace server
