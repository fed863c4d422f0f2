// Analytics sent to the game server in batches (every 30 s, at 50 events, and when the game pauses) through the
// outbox, so a batch made while the server is away is sent later and none is counted twice.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/AnalyticsService.h"
#include "services/online/Outbox.h"

class OnlineAnalytics : public AnalyticsService {
public:
    OnlineAnalytics(std::shared_ptr<Outbox> outbox, std::function<int64_t()> clock);
    ~OnlineAnalytics() override;

    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    // Sends the batch when it is 30 s old; called once a frame with the real time in seconds.
    void Poll(double now);
    // Hands the batch to the outbox now (the game pauses or quits).
    void Flush();

    size_t Waiting() const { return batch_.size(); }
    static constexpr size_t kBatchEvents = 50;
    static constexpr double kBatchSeconds = 30;

private:
    std::shared_ptr<Outbox> outbox_;
    std::function<int64_t()> clock_;
    nlohmann::json batch_ = nlohmann::json::array();
    double now_ = 0, batchStarted_ = -1;
};
