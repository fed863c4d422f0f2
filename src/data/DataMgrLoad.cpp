// The data manager's settings in the preference store and the start-up load: VER → LOCALIZE → END → complete.
#include <exception>

#include "data/Common.h"
#include "data/DataMgr.h"
#include "data/LocalMgr.h"
#include "data/LocalTable.h"
#include "data/SInt.h"
#include "data/StartupSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Web.h"

// Keeps the settings in step with the preference store and runs the start-up load as a chain of
// routines. Init restores the settings and calls LoadData, which picks the first step; LOCALIZE
// fills the text table and starts END, and END loads the saves, applies a requested language and
// announces completion. The constructor copies the startup switches beforehand, because they
// decide the first step and where the table is read. The two hooks are optional and run during
// completion.
std::function<void()> DataMgr::soundMgrInit;
std::function<void()> DataMgr::pushMgrInit;

namespace {
constexpr const char* kSnowName = "Particle System_snow";

std::string FileAddress(const std::string& path) {
    std::string url = "file://";
    for (char c : path) {
        // A path holding "a%20b" is sent as "a%2520b", which decodes back to the real name.
        if (c == '%') url += "%25";  // the web client decodes percent escapes in file addresses
        else url += c;
    }
    return url;
}

// An exception from one hook is logged here, so the other hook and the rest of the completion
// still run.
void RunHook(const std::function<void()>& hook, const char* what) {
    if (!hook) return;
    try {
        hook();
    } catch (const std::exception& e) {
        engine::Log::Exception(std::string(what) + " -> " + e.what());
    }
}
}  // namespace

DataMgr::DataMgr() {
    appVersion = engine::Device::AppVersion();
    ApplyStartupSettings();
}

void DataMgr::ApplyStartupSettings() {
    // The values are copied, so later changes to the settings have no effect until this runs
    // again.
    const StartupSettings& s = StartupSettings::Current();
    isCheckVer = s.isCheckVer;
    isTestMode = s.isTestMode;
    isDataTest = s.isDataTest;
    versionFileUrl = s.versionFileUrl;
    testVersionFileUrl = s.testVersionFileUrl;
    key = s.saveKey;
}

// --- settings ---

void DataMgr::Language(SystemLanguage value) {
    language = value;
    engine::Prefs::SetString("language", std::string(SystemLanguageName(value)));
}

void DataMgr::IsSoundOn(bool value) {
    isSoundOn = value;
    engine::Prefs::SetInt("isSoundOn", value ? 1 : 0);
}

void DataMgr::IsBgmOn(bool value) {
    isBgmOn = value;
    engine::Prefs::SetInt("isBgmOn", value ? 1 : 0);
}

void DataMgr::IsPushOn(bool value) {
    isPushOn = value;
    engine::Prefs::SetInt("isPushOn", value ? 1 : 0);
}

engine::Object* DataMgr::Snow() {
    // The name search runs only while no living object is held.
    if (!snow) snow.Set(engine::Scenes::Find(kSnowName));
    return snow.Get();
}

// --- start-up ---

void DataMgr::Init(SCENE scene) {
    engine::Time::SetTargetFrameRate(60);
    lockStart = 11;
    currentScene = scene;
    // Drops any puzzle copy left to resume, so the run begins without one.
    ingGame.reset();
    // A missing preference counts as on; a stored value other than 1 counts as off.
    isSoundOn = engine::Prefs::GetInt("isSoundOn", 1) == 1;
    isBgmOn = engine::Prefs::GetInt("isBgmOn", 1) == 1;
    isPushOn = engine::Prefs::GetInt("isPushOn", 1) == 1;
    const std::string stored = engine::Prefs::GetString("language", "");
    if (stored.empty()) {
        Language(Common::GetSystemLanguage());
    } else if (auto value = SystemLanguageFromName(stored)) {
        // Assigned directly, since the name is already in the store; the other branches use the
        // setter so that their choice is saved.
        language = *value;
    } else {
        // A name no build ever wrote: start as on a first run rather than in a language nobody chose.
        engine::Log::Warning("Unknown language -> " + stored);
        Language(Common::GetSystemLanguage());
    }
    // The function reads the member on each call, so a later language change needs no new
    // registration.
    Common::SetCurrentLanguageSource([] { return instance ? instance->language : SystemLanguage::English; });
    SInt::Prepare();
    LoadData();
}

void DataMgr::LoadData() {
    // The condition covers both flags: a reload, or a start with version checking off, skips VER.
    LoadData(isLoadGame || !isCheckVer ? DATA_TYPE::LOCALIZE : DATA_TYPE::VER, false);
}

void DataMgr::LoadData(DATA_TYPE type, bool isOnly) {
    if (!IsActiveAndEnabled()) {
        engine::Log::Error("DataLoad Error -> the data manager is inactive; the load cannot run");
        return;
    }
    // A step that ends at once gives no routine id; that is not a failure.
    (void)StartRoutine(LoadDataRoutine(type, isOnly));
}

std::string DataMgr::GetBinFileName(DATA_TYPE type) { return type == DATA_TYPE::LOCALIZE ? "ld" : ""; }

std::string DataMgr::GetLoadPath(DATA_TYPE type) const {
    const std::string& folder = isDataTest ? engine::Paths::PersistentDataPath() : engine::Paths::PackageDataPath();
    return folder + "/" + GetBinFileName(type) + ".bin";
}

engine::Routine DataMgr::LoadDataRoutine(DATA_TYPE type, bool isOnly) {
    switch (type) {
        case DATA_TYPE::VER:
            CheckUpdate();
            co_return;
        case DATA_TYPE::LOCALIZE: {
            const std::string path = GetLoadPath(DATA_TYPE::LOCALIZE);
            if (isDataTest) {
                if (LocalTable::Shared().SetData(path, true)) _localTxt = LocalTable::Shared()._localTxt.Items();
            } else {
                auto request = engine::WebRequest::Get(FileAddress(path));
                // The routine's frame keeps request alive while it waits, so the raw pointer in
                // the condition stays valid.
                co_await engine::Until([r = request.get()] { return r->isDone(); });
                if (!request->error().empty()) {
                    // A failed load leaves _localTxt as it was and does not stop the chain; END
                    // still follows.
                    engine::Log::Error("DataLoad Error -> " + request->error());
                } else if (LocalTable::Shared().SetData(request->text(), false)) {
                    _localTxt = LocalTable::Shared()._localTxt.Items();
                }
            }
            // With isOnly set, the table is refreshed without loading the saves or announcing
            // completion again.
            if (!isOnly) LoadData(DATA_TYPE::END, false);
            co_return;
        }
        case DATA_TYPE::END:
            LoadUserData();
            LoadIngData();
            // Runs before LoadDataComplete so that the labels reset there already use the
            // requested language.
            ApplyAskedLanguage();
            LoadDataComplete();
            // Set after the hooks and delegates have returned, so none of them can take this load
            // as finished.
            isLoadComplete = true;
            co_return;
    }
}

void DataMgr::ApplyAskedLanguage() {
    // A reference, so the clear below empties the shared setting. A later load then cannot
    // override a language chosen since; an unknown name is dropped in the same way.
    std::string& asked = StartupSettings::Current().language;
    if (asked.empty()) return;
    if (const auto value = SystemLanguageFromName(asked)) Language(*value);  // stores it, as a choice would
    asked.clear();
}

void DataMgr::LoadDataComplete() {
    RunHook(soundMgrInit, "SoundMgr.Init");
    RunHook(pushMgrInit, "PushMgr.Init");
    isLoadGame = false;
    // Labels made while the table was still empty show their texts now.
    if (LocalMgr::instance) LocalMgr::instance->ResetLocalizedText();
    // Comes last, so listeners find the hooks run and the labels updated.
    loadDataCompleteDelegate.Invoke();
}
