// Path matching and target decoding; decoded segments never carry '/' or NUL into a handler.
#include "server/http/Router.h"

namespace server {
namespace {

// Turns a request target into a route and its parameters. SplitTarget cuts off and decodes the
// query, then Find splits the path and tries the routes in the order Add stored them, comparing
// segment by segment. The path is split while still encoded, so an encoded slash cannot make a new
// segment, and literal segments must match in their encoded form. PlanFor takes the same steps to
// learn the body limit and the kind of thread.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// On false, out may hold the part decoded so far, so callers must drop it.
bool Decode(const std::string& in, std::string& out, bool plusIsSpace) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '%') {
            // Two digits must follow the percent sign: "%41" gives 4 * 16 + 1 = 65, 'A', while
            // "%4" at the end fails.
            if (i + 2 >= in.size()) return false;
            int hi = Hex(in[i + 1]), lo = Hex(in[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return true;
}

std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    // Skips the leading slash. "/a/b" gives "a" and "b"; "/a/" gives "a" and an empty segment, so
    // a trailing slash counts.
    size_t start = 1;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Matches raw (still encoded) segments; params receive decoded values.
bool MatchPattern(const std::vector<std::string>& pattern, const std::vector<std::string>& parts,
                  std::vector<std::string>* params) {
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Needs at least one segment left. The match ends here, so pattern segments after "{*}"
        // are never looked at.
        if (pattern[i] == "{*}") {
            if (i >= parts.size()) return false;
            std::string rest;
            for (size_t j = i; j < parts.size(); ++j) {
                std::string seg;
                // Tested after decoding, as "%2F" shows its slash only then; joined into rest, it
                // would look like a segment border.
                if (!Decode(parts[j], seg, false) || seg.empty() || seg.find('/') != std::string::npos ||
                    seg.find('\0') != std::string::npos)
                    return false;
                rest += (j > i ? "/" : "") + seg;
            }
            if (params) params->push_back(rest);
            return true;
        }
        if (i >= parts.size()) return false;
        if (pattern[i] == "{}") {
            std::string seg;
            if (!Decode(parts[i], seg, false) || seg.empty() || seg.find('/') != std::string::npos ||
                seg.find('\0') != std::string::npos)
                return false;
            if (params) params->push_back(seg);
        } else if (pattern[i] != parts[i]) {
            return false;
        }
    }
    // A path longer than the pattern fails here; a shorter one has failed in the loop.
    return pattern.size() == parts.size();
}

}  // namespace

void Router::Add(Route route) {
    route.segments = Split(route.pattern);
    routes_.push_back(std::move(route));
}

Router::Match Router::Find(http::verb method, const std::string& path, std::vector<std::string>& params) const {
    Match m;
    if (path.empty() || path[0] != '/') return m;
    auto parts = Split(path);
    for (const auto& r : routes_) {
        std::vector<std::string> found;
        if (!MatchPattern(r.segments, parts, &found)) continue;
        // The search goes on, since a later route may have the same path with the right method.
        if (r.method != method) {
            m.pathKnown = true;
            continue;
        }
        params = std::move(found);
        // Points into routes_, so a later Add may leave it dangling.
        m.route = &r;
        return m;
    }
    return m;
}

RequestPlan Router::PlanFor(http::verb method, const std::string& target, int64_t fallbackBodyLimit) const {
    std::string path;
    std::map<std::string, std::string> query;
    if (!SplitTarget(target, path, query)) return {fallbackBodyLimit, false};
    std::vector<std::string> params;
    auto m = Find(method, path, params);
    if (!m.route) return {fallbackBodyLimit, false};
    return {m.route->bodyLimit > 0 ? m.route->bodyLimit : fallbackBodyLimit, m.route->quick};
}

bool Router::SplitTarget(const std::string& target, std::string& path, std::map<std::string, std::string>& query) {
    auto q = target.find('?');
    path = target.substr(0, q);
    query.clear();
    if (q == std::string::npos) return true;
    std::string rest = target.substr(q + 1);
    size_t start = 0;
    // Empty pairs, as in "a=1&&b=2", are skipped below.
    while (start <= rest.size()) {
        size_t amp = rest.find('&', start);
        if (amp == std::string::npos) amp = rest.size();
        std::string pair = rest.substr(start, amp - start);
        if (!pair.empty()) {
            auto eq = pair.find('=');
            std::string k, v;
            if (!Decode(pair.substr(0, eq), k, true)) return false;
            if (eq != std::string::npos && !Decode(pair.substr(eq + 1), v, true)) return false;
            // The last of several equal keys wins, and a key without '=' gets an empty value.
            query[k] = v;
        }
        start = amp + 1;
    }
    return true;
}

}  // namespace server
