// Test fixture for the start-up load: temporary package and data folders, a captured browser and log.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "data/AssetMgr.h"
#include "data/BundleWriter.h"
#include "data/Common.h"
#include "data/DataMgr.h"
#include "data/LocalTable.h"
#include "data/StartupSettings.h"
#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Device.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"

namespace startuptest {

namespace fs = std::filesystem;
inline const std::string kAssets = BRINDLE_SOURCE_ASSETS;

inline std::vector<std::string>& Opened() {
    static std::vector<std::string> v;
    return v;
}
inline bool RecordOpen(const std::string& url) {
    Opened().push_back(url);
    return true;
}

class StartupFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        pkg = data.path() + "/pkg";
        fs::create_directories(pkg + "/bundles");
        engine::Paths::SetPackageDataPath(pkg);
        engine::Device::SetSystemLanguageCode("en");
        StartupSettings::Current() = StartupSettings{};
        Common::SetMarketUrl("https://store.test/brindle");
        engine::Browser::SetHandler(&RecordOpen);
        Opened().clear();
        DataMgr::soundMgrInit = nullptr;
        DataMgr::pushMgrInit = nullptr;
        LocalTable::Shared().Clear();
        logId = engine::Log::AddListener(
            [this](const std::string& t, const std::string&, engine::LogType) { log.push_back(t); });
    }
    void TearDown() override {
        engine::Log::RemoveListener(logId);
        engine::Browser::SetHandler(nullptr);
        DataMgr::soundMgrInit = nullptr;
        DataMgr::pushMgrInit = nullptr;
        Common::SetMarketUrl("");
        StartupSettings::ResetCurrent();
        LocalTable::Shared().Clear();
        EngineFixture::TearDown();
        engine::Paths::SetPackageDataPath(kAssets);
    }

    // The data manager with the managers that live with it, as a scene makes it.
    DataMgr* Make() {
        engine::Object* o = engine::Object::Create("DataMgr");
        assets = o->AddComponent<AssetMgr>();
        dm = o->AddComponent<DataMgr>();
        dm->appVersion = "1.2.0";
        return dm;
    }
    // A new run of the app: everything in memory goes, the folders stay.
    DataMgr* Restart() {
        engine::World::Reset();
        engine::Prefs::Reload();
        LocalTable::Shared().Clear();
        log.clear();
        return Make();
    }
    // Runs frames until the load completes; false when it did not within the limit.
    bool RunUntilLoaded(int maxFrames = 40) {
        for (int i = 0; i < maxFrames; ++i) {
            if (dm->IsLoadComplete()) return true;
            Frames(1);
        }
        return dm->IsLoadComplete();
    }
    // A first run with the version check off, so that the record exists and later runs keep their preferences.
    void MakeRecord() {
        Restart();
        dm->isCheckVer = false;
        dm->Init(SCENE::Title);
        ASSERT_TRUE(RunUntilLoaded());
        Frames(2);  // the record is written at the end of a frame
        ASSERT_TRUE(fs::exists(dm->UserDataPath()));
    }
    void WriteVersionFile(const nlohmann::json& doc, const std::string& name = "version.json") {
        ASSERT_TRUE(engine::WriteFileAtomic(pkg + "/" + name, doc.dump()));
    }
    void WriteVersionText(const std::string& text) { ASSERT_TRUE(engine::WriteFileAtomic(pkg + "/version.json", text)); }
    static nlohmann::json Entry(const std::string& name, const std::string& ver, const std::string& url,
                                const std::string& prefab = "MoreGameCtrl") {
        return {{"fileName", name}, {"ver", ver},         {"url_osx", url},
                {"url_ios", url},   {"url_android", url}, {"prefab", prefab}};
    }
    static nlohmann::json Version(const std::string& aVer, nlohmann::json list = nlohmann::json::array(),
                                  int lockStart = 5, bool update = true) {
        return {{"aVer", aVer}, {"lockStart", lockStart}, {"isAssetUpdateEnable", update}, {"_assetBundleList", list}};
    }
    // The shipped other-games bundle, offered in the package folder under bundles/<file>.
    void OfferShippedBundle(const std::string& file = "moregame.ba") {
        fs::copy_file(kAssets + "/bundles/moregame.ba", pkg + "/bundles/" + file, fs::copy_options::overwrite_existing);
    }
    bool Logged(const std::string& part) const {
        for (const auto& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    int CountLogged(const std::string& part) const {
        int n = 0;
        for (const auto& l : log)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    std::string DownloadList() const { return engine::Prefs::GetString("downloadAssetList", "<absent>"); }

    std::string pkg;
    DataMgr* dm = nullptr;
    AssetMgr* assets = nullptr;
    std::vector<std::string> log;
    int logId = 0;
};

}  // namespace startuptest
