// A batch is {"events": [{"event", "time", "params": {name: value}}]}.
#include "services/online/OnlineAnalytics.h"

#include <ctime>

OnlineAnalytics::OnlineAnalytics(std::shared_ptr<Outbox> outbox, std::function<int64_t()> clock)
    : outbox_(std::move(outbox)), clock_(std::move(clock)) {}

// Hands over what is left of the batch; the shared pointer keeps the outbox alive for it.
OnlineAnalytics::~OnlineAnalytics() { Flush(); }

void OnlineAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::json params = nlohmann::json::object();
    for (const AnalyticsParameter& p : parameters) {
        if (const auto* i = std::get_if<int64_t>(&p.value)) params[p.name] = *i;
        else params[p.name] = std::get<std::string>(p.value);
    }
    int64_t time = clock_ ? clock_() : static_cast<int64_t>(std::time(nullptr));
    // The batch's age is counted in Poll's time, not the clock that stamps events. A first event
    // logged at 12 s goes out at the first Poll from 42 s on, unless 50 events come sooner.
    if (batch_.empty()) batchStarted_ = now_;
    batch_.push_back({{"event", name}, {"time", time}, {"params", std::move(params)}});
    if (batch_.size() >= kBatchEvents) Flush();
}

void OnlineAnalytics::Poll(double now) {
    now_ = now;
    if (!batch_.empty() && now_ - batchStarted_ >= kBatchSeconds) Flush();
}

void OnlineAnalytics::Flush() {
    if (batch_.empty()) return;
    nlohmann::json body = {{"events", std::move(batch_)}};
    // The old array was moved into the body, so the next batch starts from a new, empty one.
    batch_ = nlohmann::json::array();
    outbox_->Add(Outbox::Kind::Events, "/v1/events", body.dump());
}
