// Cloud values are the save-file text of a one-element list; a damaged or foreign value never reaches the record.
#include "services/CloudSave.h"

#include <exception>

#include "data/Common.h"
#include "data/LocalFormat.h"
#include "data/DataMgr.h"
#include "data/SaveCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "services/PlatformMgr.h"

namespace {
using engine::Log;

// Moves the player's record between the data manager and the cloud store. A read decodes the
// store's text into cloudUser and cloudIng; an upload serialises the live user and ingData; an
// adoption copies the cloud pair over the live one, saves it and restarts from the title scene.
// The question and date texts read the cloud again before they choose their words, while
// NoLoadNotice relies on the flag the latest read left behind.
template <class T>
std::optional<T> Decode(const std::string& text, CLOUD_DATA key) {
    try {
        nrbf::NetList<T> list = SaveCodec::BinaryDeserializeFromString<nrbf::NetList<T>>(text);
        if (list.Empty()) throw SaveError("the list is empty");
        // Only the first element is used, so the empty check above must come before this access.
        return std::move(list[0]);
    } catch (const std::exception& e) {
        Log::Error("Cloud Load Error -> " + std::string(ToName(key)) + ": " + e.what());
        return std::nullopt;
    }
}

// Callers must test the result: without a manager this logs and returns null.
PlatformMgr* Platform() {
    if (!PlatformMgr::instance) Log::Error("Cloud Error -> no PlatformMgr");
    return PlatformMgr::instance;
}

void RefreshSavedDataInfo() {
    if (PlatformMgr::hooks.setSavedDataInfo) PlatformMgr::hooks.setSavedDataInfo();
}

// Whether the last read found a cloud copy that cannot be decoded (told apart from no copy at all).
bool lastReadUnreadable = false;

// The cloud copy's save time when there is a dated copy.
std::optional<nrbf::DateTime> CloudSaveTime(DataMgr& dm) {
    // cloudUser alone decides whether there is a copy, so leftover puzzles without a record never
    // count as one.
    if (!dm.cloudUser) return std::nullopt;
    return dm.cloudUser->GetTime(USER_DATA::SaveTime);
}
}  // namespace

std::string CloudSave::Format(std::string format, const std::string& value) { return LocalFormat::Format(format, {value}); }

// The result is kept for NoLoadNotice. A missing copy counts as a successful read; only a value
// that fails to decode gives false.
bool CloudSave::LoadUserDataFromCloud(DataMgr& dm) {
    bool ok = ReadCloudCopy(dm);
    lastReadUnreadable = !ok;
    return ok;
}

bool CloudSave::ReadCloudCopy(DataMgr& dm) {
    PlatformMgr* pm = Platform();
    // Cleared before the first return, because the adoption and the date texts test cloudUser:
    // whichever way the read ends early, no record from a former read can be adopted.
    dm.cloudUser.reset();
    if (!pm) return true;
    std::optional<std::string> userText = pm->ReadStringFromCloud(CLOUD_DATA::BrindlePuzzle_userData);
    if (!userText) return true;
    if (!userText->empty()) {
        auto user = Decode<UserData>(*userText, CLOUD_DATA::BrindlePuzzle_userData);
        if (!user) return false;
        dm.cloudUser = std::move(*user);
    }
    dm.cloudIng.reset();
    std::optional<std::string> ingText = pm->ReadStringFromCloud(CLOUD_DATA::BrindlePuzzle_ingData);
    if (ingText && !ingText->empty()) {
        auto ing = Decode<IngData>(*ingText, CLOUD_DATA::BrindlePuzzle_ingData);
        if (!ing) {
            // Half a copy is not adopted: the record goes back to none with the puzzles.
            dm.cloudUser.reset();
            return false;
        }
        dm.cloudIng = std::move(*ing);
    }
    return true;
}

engine::Routine CloudSave::SaveUserDataToCloud(DataMgr* dm) {
    dm->SaveUserDataNow();
    // The texts are made after this wait, so the upload carries the record as it stands when the
    // routine resumes.
    co_await engine::NextFrame();
    PlatformMgr* pm = Platform();
    if (!pm) co_return;
    std::string userText, ingText;
    // Both texts are built before either key is written. If one fails to serialise, the routine
    // ends with the cloud pair untouched, not with a new record beside old puzzles.
    try {
        userText = SaveCodec::SerializeSingle(dm->user);
        ingText = SaveCodec::SerializeSingle(dm->ingData);
    } catch (const std::exception& e) {
        Log::Error(std::string("Cloud Save Error -> ") + e.what());
        co_return;
    }
    pm->SaveStringToCloud(CLOUD_DATA::BrindlePuzzle_userData, userText);
    pm->SaveStringToCloud(CLOUD_DATA::BrindlePuzzle_ingData, ingText);
    pm->SynchroniseDataWithCloud();
    RefreshSavedDataInfo();
}

engine::Routine CloudSave::SetUserDataWithCloudUserDataAndRestartScene(DataMgr* dm) {
    // Adoption relies on an earlier read having filled cloudUser; it does not read the cloud
    // itself.
    if (!dm->cloudUser) co_return;
    dm->user = *dm->cloudUser;
    // Must come before the save, or the local file would keep the identifier stored in the cloud
    // copy.
    dm->user.SetString(USER_DATA::Uid, engine::Device::UniqueIdentifier());
    dm->SaveUserDataNow();
    if (dm->cloudIng) {
        dm->ingData = *dm->cloudIng;
        dm->SaveIngDataNow();
    }
    co_await engine::NextFrame();
    // Both values are set before the scene is requested, so they are in place when it starts.
    dm->isLoadGame = true;
    dm->currentMenu = Menu::Ing;
    engine::Scenes::Load("titleScene");
}

void CloudSave::RemoveUserDataFromCloud() {
    PlatformMgr* pm = Platform();
    if (!pm) return;
    pm->RemoveKeyFromCloud(CLOUD_DATA::BrindlePuzzle_userData);
    pm->RemoveKeyFromCloud(CLOUD_DATA::BrindlePuzzle_ingData);
}

// Three outcomes: an unreadable copy, a dated copy, and everything else, which is asked as a plain
// save.
std::string CloudSave::SaveQuestion(DataMgr& dm) {
    // An unreadable copy is named as such: the player decides whether to replace it.
    if (!LoadUserDataFromCloud(dm)) return Common::GetLocalText("askReplaceUnreadable");
    if (auto t = CloudSaveTime(dm)) return Format(Common::GetLocalText("askOverwrite"), Common::GetTimeString(t));
    return Common::GetLocalText("askSave");
}

std::optional<std::string> CloudSave::LoadQuestion(DataMgr& dm) {
    // The result can be ignored: after a failed decode cloudUser is none, so this returns none and
    // NoLoadNotice picks the matching text.
    LoadUserDataFromCloud(dm);
    if (auto t = CloudSaveTime(dm)) return Format(Common::GetLocalText("askLoad"), Common::GetTimeString(t));
    return std::nullopt;
}

// Does not read the cloud, so call it after LoadQuestion or another read.
std::string CloudSave::NoLoadNotice() {
    return Common::GetLocalText(lastReadUnreadable ? "cloudUnreadable" : "noLoad");
}

std::string CloudSave::SavedDataInfo(DataMgr& dm) {
    LoadUserDataFromCloud(dm);
    if (auto t = CloudSaveTime(dm)) return Format(Common::GetLocalText("savedDate"), Common::GetTimeString(t));
    return "";
}

void CloudSave::StartSaveToCloud() {
    if (DataMgr* dm = DataMgr::instance) dm->StartRoutine(SaveUserDataToCloud(dm));
}

void CloudSave::StartLoadFromCloud() {
    if (DataMgr* dm = DataMgr::instance) dm->StartRoutine(SetUserDataWithCloudUserDataAndRestartScene(dm));
}
