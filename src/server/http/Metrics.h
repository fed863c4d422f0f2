// Request counts, errors and a latency histogram per route, in the Prometheus text format.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace server {

class Metrics {
public:
    // Routes are known at start; index routeNames.size() counts requests that matched none.
    explicit Metrics(std::vector<std::string> routeNames);
    void Record(size_t route, unsigned status, double seconds);
    std::string Text() const;
    size_t Unmatched() const { return names_.size(); }

    static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.002, 0.005, 0.01, 0.02,
                                                        0.05,   0.1,   0.25,  0.5,   1.0,  5.0};

private:
    struct Counters {
        std::atomic<uint64_t> requests{0};
        // By status class: 2xx, 3xx, 4xx, 5xx.
        std::array<std::atomic<uint64_t>, 4> byClass{};
        std::array<std::atomic<uint64_t>, kBuckets.size()> buckets{};
        std::atomic<uint64_t> microsTotal{0};
    };
    std::vector<std::string> names_;
    std::unique_ptr<Counters[]> counters_;
};

}  // namespace server
