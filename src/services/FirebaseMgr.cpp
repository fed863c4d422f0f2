// Connects the analytics operations to the back end in use.
#include "services/FirebaseMgr.h"

#include "data/RecordEvents.h"
#include "services/Services.h"

// Ties the analytics component to the running services: Awake installs the static sender and the
// first-clear handler, and OnDestroy drops the sender only if this component is still the current
// instance.
FirebaseMgr::FirebaseMgr() : isAvailable(Services::Settings().analyticsAvailable) {}

void FirebaseMgr::Awake() {
    instance = this;
    sender_ = [](const std::string& event, const std::vector<AnalyticsParameter>& parameters) {
        Services::Analytics().LogEvent(event, parameters);
    };
    RecordEvents::FirstClear().Set(this, [](int clearCount) { LogClearCount(clearCount); });
}

void FirebaseMgr::OnDestroy() {
    RecordEvents::FirstClear().Clear(this);
    if (instance == this) {
        instance = nullptr;
        sender_ = nullptr;
    }
}
