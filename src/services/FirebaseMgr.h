// Usage analytics: a few fire-and-forget events (first clears, rank scores, shares, other-games taps).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "services/AnalyticsService.h"

// The operations are static and act on the one instance; the record's first clears reach them through
// RecordEvents while an instance is awake. While isAvailable is false nothing is sent; with no instance at all
// the event only goes to the log.
class FirebaseMgr : public engine::Component {
public:
    inline static FirebaseMgr* instance = nullptr;
    // Taken from the services settings when the component is made; a scene may change it.
    bool isAvailable = false;

    FirebaseMgr();
    void Awake() override;
    void OnDestroy() override;

    // A custom event with one integer parameter.
    static void LogEvent(const std::string& name, const std::string& parameterName, int value) {
        Send(name, {{parameterName, int64_t{value}}});
    }
    static void LogClear(int value) { Send(AnalyticsNames::EventLevelUp, {{AnalyticsNames::ParameterLevel, int64_t{value}}}); }
    // A first clear that makes clearCount stages cleared: a count event for the first nine and every tenth,
    // and the level event.
    static void LogClearCount(int clearCount) {
        if ((clearCount >= 1 && clearCount <= 9) || clearCount % 10 == 0)
            LogEvent("ClearCount_" + std::to_string(clearCount), "1", 1);
        LogClear(clearCount);
    }
    static void LogPostScore(int value) {
        Send(AnalyticsNames::EventPostScore, {{AnalyticsNames::ParameterScore, int64_t{value}}});
    }
    static void LogShare(const std::string& type, const std::string& id) {
        Send(AnalyticsNames::EventShare, {{AnalyticsNames::ParameterContentType, type}, {AnalyticsNames::ParameterItemId, id}});
    }
    static void LogContentType(const std::string& type, const std::string& id) {
        Send(AnalyticsNames::EventSelectContent,
             {{AnalyticsNames::ParameterContentType, type}, {AnalyticsNames::ParameterItemId, id}});
    }

private:
    using Sender = std::function<void(const std::string& event, const std::vector<AnalyticsParameter>& parameters)>;
    // Set when the instance wakes: the analytics back end in use.
    inline static Sender sender_;
    static void Send(const std::string& event, std::vector<AnalyticsParameter> parameters) {
        if (!instance) {
            std::string line = "Analytics -> " + event;
            for (const auto& p : parameters) {
                const auto* i = std::get_if<int64_t>(&p.value);
                line += " " + p.name + "=" + (i ? std::to_string(*i) : std::get<std::string>(p.value));
            }
            engine::Log::Info(line);
            return;
        }
        if (!instance->isAvailable || !sender_) return;
        sender_(event, parameters);
    }
};
