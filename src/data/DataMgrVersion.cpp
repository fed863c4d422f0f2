// The version check at start-up: store redirect, the reward-picture setting, bundle downloads, deletions, loads.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "data/AssetMgr.h"
#include "data/Bundle.h"
#include "data/Common.h"
#include "data/DataMgr.h"
#include "data/StartupSettings.h"
#include "data/VersionInfo.h"
#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Web.h"

// Runs the start-up sequence as one coroutine, begun by CheckUpdate: it compares the held bundles
// with a downloaded version file, may hand over to the store, then fetches, deletes and loads
// bundles. The list of held bundles lives in the preferences between starts and in a local vector
// during the check. Files are written or removed first and the list is stored afterwards, because
// the next start tests it against the files on disk. Loading the localisation comes last, once
// every bundle load has reported back.
std::optional<std::vector<AssetBundleInfo>> DataMgr::LoadDownloadAssetBundleList() {
    std::vector<std::string> warnings;
    auto list = ParseDownloadList(engine::Prefs::GetString(kDownloadListKey, ""), &warnings);
    for (const auto& w : warnings) engine::Log::Warning("Download List Error -> " + w);
    return list;
}

void DataMgr::SaveDownloadAssetBundleList(const std::vector<AssetBundleInfo>& list) {
    engine::Prefs::SetString(kDownloadListKey, FormatDownloadList(list));
}

// Each failing branch only sets the message and falls through to the shared log line; a successful
// write is the one path that returns true. The request is tested for completion before its error
// and body are read.
bool DataMgr::SaveAssetFile(const engine::WebRequest& request, const std::string& path) {
    std::string error;
    if (!request.isDone()) error = "the download has not finished";
    else if (!request.error().empty()) error = request.error();
    else if (!engine::Paths::EnsureDir(std::filesystem::path(path).parent_path().string()))
        error = "cannot make the folder";
    else if (engine::WriteFileAtomic(path, request.text(), &error))
        return true;
    engine::Log::Error("Save Asset Failed -> " + path + "\n" + error);
    return false;
}

void DataMgr::DeleteFile(const std::string& path) {
    engine::Log::Info("DeleteFile -> " + path);
    std::error_code ec;
    // A file that is already gone is not reported as a failure. The error_code overloads report
    // file-system errors through ec instead of throwing.
    if (std::filesystem::exists(path, ec) && !std::filesystem::remove(path, ec))
        engine::Log::Error("DeleteFile Failed -> " + path + "\n" + ec.message());
}

void DataMgr::CheckUpdate() {
    // The check is a coroutine and needs an active component to run it; without one, neither the
    // bundles nor the localisation are loaded from here.
    if (!IsActiveAndEnabled()) {
        engine::Log::Error("Version Check Error -> the data manager is inactive; the check cannot run");
        return;
    }
    (void)StartRoutine(CheckUpdateRoutine());
}

// Network and parse failures are logged or passed over and control drops to step 8, so a start
// without a connection still loads the held bundles and the localisation. Only a store page that
// really opened ends the routine early.
engine::Routine DataMgr::CheckUpdateRoutine() {
    // 1. What the device holds; a listed file that has gone makes the whole list untrustworthy.
    std::vector<AssetBundleInfo> downloaded;
    if (auto listed = LoadDownloadAssetBundleList()) {
        downloaded = std::move(*listed);
        for (const auto& entry : downloaded) {
            if (!engine::FileExists(AssetMgr::BundlePath(entry.fileName))) {
                engine::Prefs::SetString(kDownloadListKey, "");
                // Clearing the vector invalidates the loop that runs over it, so the break has to
                // follow directly.
                downloaded.clear();
                break;
            }
        }
    }

    // 2-7. The version file.
    const std::string& configured = isTestMode ? testVersionFileUrl : versionFileUrl;
    const std::string address = ResolveAddress(configured);
    if (address.empty()) {
        engine::Log::Error("Version Check Error -> unusable version-file address \"" + configured + "\"");
    } else {
        // A copy, so that the whole check works with the same limits even if the member changes
        // while the coroutine is suspended.
        const NetworkLimits limits = networkLimits;
        const auto started = std::chrono::steady_clock::now();
        // One time budget covers the version file and all bundles: with checkSeconds at 10 and 4
        // seconds already spent, the next download gets 6. The steady clock keeps changes of the
        // system time out of the sum.
        auto secondsLeft = [&] {
            return limits.checkSeconds - std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        };
        auto request = engine::WebRequest::Get(address, limits.checkSeconds, limits.versionFileBytes);
        // The condition holds a bare pointer; request stays owned by the coroutine frame, so it
        // must not be reset or moved during the wait.
        co_await engine::Until([r = request.get()] { return r->isDone(); });
        VersionInfo info;
        std::string error;
        // Starting from Null makes a failed request skip the version section in the same way as a
        // file that could not be used.
        VersionParse parsed = VersionParse::Null;
        if (!request->error().empty()) engine::Log::Warning("Version Check Error -> " + request->error());
        else {
            parsed = ParseVersionInfo(request->text(), info, error);
            if (parsed == VersionParse::Error) engine::Log::Error("Exception : " + error);
        }
        if (parsed == VersionParse::Ok) {
            // An unreadable store version is only logged; the rest of the version file is still
            // applied.
            StoreVersion store = CompareStoreVersion(info.aVer, appVersion, &error);
            if (store == StoreVersion::Unreadable) {
                engine::Log::Error("Version Error -> " + error);
            } else if (store == StoreVersion::Newer) {
                engine::Log::Info("New version in the store -> " + info.aVer);
                auto launch = engine::Browser::Launch(Common::GetMarketUrl());
                // Waits for the outcome, because only a settled launch can tell whether the page
                // opened.
                co_await engine::Until([launch] { return launch->Settled(); });
                if (launch->Opened()) co_return;  // the store takes over: start-up goes no further
                // A desktop without a store (no opener, or one that fails) cannot update: the game goes on.
                engine::Log::Error("Store page could not be opened -> " + Common::GetMarketUrl() +
                                   "; version " + info.aVer + " is in the store, going on with " + appVersion);
            }
            // Reached only with a usable version file; otherwise lockStart keeps the value it had.
            lockStart = info.lockStart;

            // With asset updates switched off nothing is fetched or deleted, and the held bundles
            // load as they are.
            if (info.isAssetUpdateEnable) {
                if (info._assetBundleList.size() > limits.bundles) {
                    engine::Log::Error("Download Error -> the version file lists " +
                                       std::to_string(info._assetBundleList.size()) + " bundles; only the first " +
                                       std::to_string(limits.bundles) + " are used");
                    // Entries cut off here never reach wanted, which is also what RemoveUnlisted
                    // is given below. With a limit of 10, a list of 12 loses its last two for both
                    // steps.
                    info._assetBundleList.resize(limits.bundles);
                }
                std::vector<AssetBundleInfo> wanted;
                for (const auto& entry : info._assetBundleList) {
                    // These names come from the network and become paths to write to and delete,
                    // so a refused one is left out of both. An empty name is not tested and stays
                    // in the list.
                    if (!entry.fileName.empty() && !IsSafeBundleName(entry.fileName)) {
                        engine::Log::Error("Download Error -> unsafe bundle name \"" + entry.fileName + "\"");
                        continue;
                    }
                    wanted.push_back(entry);
                }
                // One after another, never in parallel, within what is left of the check's time and bytes.
                size_t fetched = 0;
                for (const AssetBundleInfo& entry : BundlesToDownload(wanted, downloaded)) {
                    const double left = secondsLeft();
                    // The smaller of the limit per file and what is left of the total: with a
                    // total of 100, 70 fetched and 40 per file, room is 30. The subtraction is
                    // unsigned, so fetched must not exceed totalBytes.
                    const size_t room = std::min(limits.bundleBytes, limits.totalBytes - fetched);
                    if (left <= 0.05 || room == 0) {
                        // Not recorded, so the next start fetches it.
                        engine::Log::Warning("Download Deferred -> " + entry.fileName + ": the start-up's " +
                                             (room == 0 ? "download total is used up" : "time for the network is up") +
                                             "; fetched at the next start");
                        // Going on instead of leaving the loop gives every remaining bundle its
                        // own warning.
                        continue;
                    }
                    engine::Log::Info("Download Start -> " + entry.fileName);
                    bool saved = false;
                    const std::string url = ResolveBundleAddress(address, entry.url_android);
                    if (url.empty()) {
                        engine::Log::Error("Download Error -> unusable address \"" + entry.url_android + "\"");
                    } else {
                        // The remaining time and bytes become this request's own limits, so one
                        // slow or large bundle cannot claim more than the check has left.
                        auto download = engine::WebRequest::Get(url, left, room);
                        co_await engine::Until([r = download.get()] { return r->isDone(); });
                        // Counted before the result is judged, so failed and rejected downloads
                        // use up the total as well.
                        fetched += download->text().size();
                        std::string why;
                        if (!download->error().empty()) {
                            engine::Log::Error("Download Error -> " + entry.fileName + ": " + download->error());
                        } else if (!Bundle::Open(download->text(), why)) {
                            // Recording a file that can never load would keep it from being fetched again.
                            engine::Log::Error("Download Error -> " + entry.fileName + " is not a bundle: " + why);
                        } else {
                            saved = SaveAssetFile(*download, AssetMgr::BundlePath(entry.fileName));
                        }
                    }
                    if (saved) {
                        // Recorded only after the file is on disk; a failed download leaves
                        // downloaded untouched.
                        RecordDownload(downloaded, entry);
                        engine::Log::Info("Download Complete -> " + entry.fileName);
                    } else {
                        engine::Log::Warning("Download Fail -> " + entry.fileName);
                    }
                }
                // The list stored in step 8 must not name a file deleted here, as a single missing
                // file makes the next start discard the entire list.
                for (const AssetBundleInfo& gone : RemoveUnlisted(downloaded, wanted))
                    DeleteFile(AssetMgr::BundlePath(gone.fileName));
            }
        }
    }

    // 8. Load every held bundle's template side by side and wait for all of them.
    auto count = std::make_shared<size_t>(0);
    if (!downloaded.empty()) {
        SaveDownloadAssetBundleList(downloaded);
        for (const auto& entry : downloaded) {
            if (entry.prefab.empty()) {
                // Nothing to load, but the entry is part of total and must be counted, or the wait
                // below would not end.
                ++*count;
            } else if (AssetMgr::instance) {
                // The wait relies on one callback for each entry, whether or not the load
                // succeeded.
                AssetMgr::instance->LoadAsset(entry.fileName, entry.prefab, [count] { ++*count; });
            } else {
                engine::Log::Error("Failed to load AssetBundle! -> " + entry.fileName + ": no asset manager");
                ++*count;
            }
        }
    }
    const size_t total = downloaded.size();
    // With no bundles total is 0 and the condition holds from the start.
    co_await engine::Until([count, total] { return *count >= total; });

    // 9.
    LoadData(DATA_TYPE::LOCALIZE, false);
}
