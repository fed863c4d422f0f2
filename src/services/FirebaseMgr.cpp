// Connects the analytics operations to the back end in use.
#include "services/FirebaseMgr.h"

#include "services/Services.h"

FirebaseMgr::FirebaseMgr() : isAvailable(Services::Settings().analyticsAvailable) {}

void FirebaseMgr::Awake() {
    instance = this;
    sender_ = [](const std::string& event, const std::vector<AnalyticsParameter>& parameters) {
        Services::Analytics().LogEvent(event, parameters);
    };
}

void FirebaseMgr::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
        sender_ = nullptr;
    }
}
