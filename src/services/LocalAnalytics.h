// Analytics on one machine: each event is appended as one JSON line to a file.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "services/AnalyticsService.h"

class LocalAnalytics : public AnalyticsService {
public:
    LocalAnalytics(std::string filePath, std::function<int64_t()> clock) : path_(std::move(filePath)), clock_(std::move(clock)) {}
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

private:
    std::string path_;
    std::function<int64_t()> clock_;
};
