// Analytics events kept in memory, for tests and file-less runs.
#pragma once
#include <vector>

#include "services/AnalyticsService.h"

class MemoryAnalytics : public AnalyticsService {
public:
    struct Event {
        std::string name;
        std::vector<AnalyticsParameter> parameters;
    };
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
        events.push_back({name, parameters});
    }
    std::vector<Event> events;
};
