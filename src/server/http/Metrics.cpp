// Lock-free counters read by /metrics; the histogram is cumulative, as Prometheus expects.
#include "server/http/Metrics.h"

#include <cstdio>

namespace server {

// Counts answers per route in atomic counters and writes them out as Prometheus text. Record picks
// a slot of counters_ and Text walks the slots in the same order; the array has one slot more than
// there are names, and that last one collects requests that matched no route. Each answer enters
// at most one latency bucket, and Text adds the buckets up as it writes. Text reads counter by
// counter while Record may be running, so the numbers of one scrape need not belong to a single
// instant.
Metrics::Metrics(std::vector<std::string> routeNames)
    : names_(std::move(routeNames)), counters_(new Counters[names_.size() + 1]) {}

void Metrics::Record(size_t route, unsigned status, double seconds) {
    // An index past the end lands in the unmatched slot instead of outside the array: with 3
    // names, 7 becomes 3.
    if (route > names_.size()) route = names_.size();
    Counters& c = counters_[route];
    c.requests.fetch_add(1, std::memory_order_relaxed);
    unsigned cls = status / 100;
    // A 404 gives class 4 and goes to byClass[2]; a 1xx status counts in requests alone.
    if (cls >= 2 && cls <= 5) c.byClass[cls - 2].fetch_add(1, std::memory_order_relaxed);
    for (size_t i = 0; i < kBuckets.size(); ++i)
        if (seconds <= kBuckets[i]) {
            // Only the first bound that fits is raised, which needs kBuckets in ascending order:
            // 0.003 s goes to the 0.005 bucket. Anything slower than 5 s enters none and shows
            // only under +Inf.
            c.buckets[i].fetch_add(1, std::memory_order_relaxed);
            break;
        }
    // Kept as whole microseconds so that an integer fetch_add will do: 0.25 s adds 250000.
    c.microsTotal.fetch_add(static_cast<uint64_t>(seconds * 1e6), std::memory_order_relaxed);
}

std::string Metrics::Text() const {
    std::string out;
    char line[256];
    auto label = [&](size_t i) { return i < names_.size() ? names_[i] : std::string("unmatched"); };
    out += "# HELP brindle_requests_total Requests answered, by route.\n# TYPE brindle_requests_total counter\n";
    for (size_t i = 0; i <= names_.size(); ++i) {
        std::snprintf(line, sizeof line, "brindle_requests_total{route=\"%s\"} %llu\n", label(i).c_str(),
                      static_cast<unsigned long long>(counters_[i].requests.load()));
        out += line;
    }
    out += "# HELP brindle_responses_total Answers by route and status class.\n# TYPE brindle_responses_total counter\n";
    static const char* classes[] = {"2xx", "3xx", "4xx", "5xx"};
    for (size_t i = 0; i <= names_.size(); ++i)
        for (size_t k = 0; k < 4; ++k) {
            std::snprintf(line, sizeof line, "brindle_responses_total{route=\"%s\",status=\"%s\"} %llu\n",
                          label(i).c_str(), classes[k], static_cast<unsigned long long>(counters_[i].byClass[k].load()));
            out += line;
        }
    out += "# HELP brindle_errors_total Answers with a 5xx status, by route.\n# TYPE brindle_errors_total counter\n";
    for (size_t i = 0; i <= names_.size(); ++i) {
        std::snprintf(line, sizeof line, "brindle_errors_total{route=\"%s\"} %llu\n", label(i).c_str(),
                      static_cast<unsigned long long>(counters_[i].byClass[3].load()));
        out += line;
    }
    out += "# HELP brindle_request_seconds Time from a whole request read to its answer.\n"
           "# TYPE brindle_request_seconds histogram\n";
    for (size_t i = 0; i <= names_.size(); ++i) {
        uint64_t cumulative = 0;
        for (size_t b = 0; b < kBuckets.size(); ++b) {
            cumulative += counters_[i].buckets[b].load();
            std::snprintf(line, sizeof line, "brindle_request_seconds_bucket{route=\"%s\",le=\"%g\"} %llu\n",
                          label(i).c_str(), kBuckets[b], static_cast<unsigned long long>(cumulative));
            out += line;
        }
        // Read once, so that the +Inf bucket and the _count line agree even while requests are
        // being recorded.
        uint64_t total = counters_[i].requests.load();
        std::snprintf(line, sizeof line, "brindle_request_seconds_bucket{route=\"%s\",le=\"+Inf\"} %llu\n",
                      label(i).c_str(), static_cast<unsigned long long>(total));
        out += line;
        std::snprintf(line, sizeof line, "brindle_request_seconds_sum{route=\"%s\"} %.6f\n", label(i).c_str(),
                      counters_[i].microsTotal.load() / 1e6);
        out += line;
        std::snprintf(line, sizeof line, "brindle_request_seconds_count{route=\"%s\"} %llu\n", label(i).c_str(),
                      static_cast<unsigned long long>(total));
        out += line;
    }
    return out;
}

}  // namespace server
