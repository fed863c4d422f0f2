// Test fixture for the platform services: a fresh engine world, fakes for every back end, a fixed wall clock.
#pragma once
#include <memory>

#include "EngineFixture.h"
#include "data/Common.h"
#include "data/DataMgr.h"
#include "data/LocalTable.h"
#include "engine/core/Object.h"
#include "engine/platform/Prefs.h"
#include "services/FakeGameService.h"
#include "services/FirebaseMgr.h"
#include "services/LocalRemoteMessaging.h"
#include "services/MemoryAnalytics.h"
#include "services/MemoryCloudStore.h"
#include "services/MemoryNotificationService.h"
#include "services/PlatformMgr.h"
#include "services/PushMgr.h"
#include "services/Services.h"

namespace testsupport {

// Gives each test its own set of fake back ends, registered with Services and also kept here, so a
// test can inspect what the code under test did to them. Services, the hooks and the text table
// are shared by the whole process, so they are cleared both before and after a test. The managers
// are not made by SetUp; a test calls MakeDataMgrObject when it wants them.
class ServicesFixture : public EngineFixture {
protected:
    static constexpr int64_t kNow = 1'766'400'000;  // a fixed wall-clock second

    void SetUp() override {
        EngineFixture::SetUp();
        ResetServices();
        PushMgr::ResetHooks();
        PlatformMgr::hooks = {};
        // Fixed to English so that the language of the machine cannot change a result.
        Common::SetCurrentLanguageSource([] { return SystemLanguage::English; });
        LocalTable::Shared().Clear();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        // The clock given to Services captures this fixture, so it must be dropped before the
        // fixture is destroyed.
        Services::Reset();
        PushMgr::ResetHooks();
        PlatformMgr::hooks = {};
        LocalTable::Shared().Clear();
    }

    // Fakes in place of every back end; settings with analytics on.
    void ResetServices() {
        // Comes first, since it would otherwise undo the registrations below.
        Services::Reset();
        ServiceSettings s;
        Services::SetSettings(s);
        game = std::make_shared<FakeGameService>();
        cloud = std::make_shared<MemoryCloudStore>();
        notes = std::make_shared<MemoryNotificationService>();
        messaging = std::make_shared<LocalRemoteMessaging>();
        analytics = std::make_shared<MemoryAnalytics>();
        Services::SetGame(game);
        Services::SetCloud(cloud);
        Services::SetNotifications(notes);
        Services::SetMessaging(messaging);
        Services::SetAnalytics(analytics);
        // Reads now on each call, so a test moves time by assigning to it.
        Services::SetClock([this] { return now; });
    }

    // The object that carries the data manager and the managers that live with it.
    engine::Object* MakeDataMgrObject() {
        // The name matters: a push manager on an object called anything else neither schedules nor
        // cancels.
        engine::Object* o = engine::Object::Create("DataMgr");
        dataMgr = o->AddComponent<DataMgr>();
        firebase = o->AddComponent<FirebaseMgr>();
        platform = o->AddComponent<PlatformMgr>();
        push = o->AddComponent<PushMgr>();
        return o;
    }

    void AddText(const std::string& key, const std::string& eng) {
        LocalTextInfo row;
        row.key = key;
        row.eng = eng;
        LocalTable::Shared()._localTxt.Add(row);
    }

    int64_t now = kNow;
    std::shared_ptr<FakeGameService> game;
    std::shared_ptr<MemoryCloudStore> cloud;
    std::shared_ptr<MemoryNotificationService> notes;
    std::shared_ptr<LocalRemoteMessaging> messaging;
    std::shared_ptr<MemoryAnalytics> analytics;
    // Null until MakeDataMgrObject runs. The components belong to their object, so these pointers
    // must not be used after the world is reset.
    DataMgr* dataMgr = nullptr;
    FirebaseMgr* firebase = nullptr;
    PlatformMgr* platform = nullptr;
    PushMgr* push = nullptr;
};

}  // namespace testsupport
