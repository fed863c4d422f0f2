// Routes by method and path pattern; "{}" matches one path segment, a final "{*}" the rest of the path.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "server/http/Request.h"

namespace server {

enum class Access { Public, Player, Admin };
// Which rate limit a route counts against; health and metrics count against none.
enum class Limit { None, SignIn, Normal };

struct Route {
    http::verb method;
    std::string pattern;
    // The label of the route in metrics and logs (the pattern, never the values in it).
    std::string name;
    Access access = Access::Player;
    Limit limit = Limit::Normal;
    // Bodies longer than this are refused with 413 before they are read.
    int64_t bodyLimit = 0;
    std::function<Response(Request&)> handler;
    // Answered from Redis alone, with no commit to wait for: runs on the few quick handler threads.
    bool quick = false;
    // The pattern's segments, split once by Router::Add.
    std::vector<std::string> segments;
};

class Router {
public:
    void Add(Route route);
    struct Match {
        const Route* route = nullptr;
        // True when the path is known but not with this method (405 rather than 404).
        bool pathKnown = false;
    };
    // Fills request.params when a route matches.
    Match Find(http::verb method, const std::string& path, std::vector<std::string>& params) const;
    // The plan for a request target, known from the header alone.
    RequestPlan PlanFor(http::verb method, const std::string& target, int64_t fallbackBodyLimit) const;
    const std::vector<Route>& Routes() const { return routes_; }

    // Splits a target into its path and decoded query; false when the percent-encoding is broken.
    static bool SplitTarget(const std::string& target, std::string& path, std::map<std::string, std::string>& query);

private:
    std::vector<Route> routes_;
};

}  // namespace server
