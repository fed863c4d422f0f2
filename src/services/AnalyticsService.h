// Usage analytics as the game uses it: an event name with named integer or text parameters.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

struct AnalyticsParameter {
    std::string name;
    std::variant<int64_t, std::string> value;
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

// The predefined event and parameter names of the analytics platform.
namespace AnalyticsNames {
inline constexpr const char* EventLevelUp = "level_up";
inline constexpr const char* EventPostScore = "post_score";
inline constexpr const char* EventShare = "share";
inline constexpr const char* EventSelectContent = "select_content";
inline constexpr const char* ParameterLevel = "level";
inline constexpr const char* ParameterScore = "score";
inline constexpr const char* ParameterContentType = "content_type";
inline constexpr const char* ParameterItemId = "item_id";
}  // namespace AnalyticsNames
