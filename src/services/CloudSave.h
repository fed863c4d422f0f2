// The player's progress copied to the cloud store and back: read, upload, adopt with a restart, remove.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Routine.h"

class DataMgr;

// Works on the data manager's record (user, ingData) and its cloud copies (cloudUser, cloudIng); the routines run on
// the data manager, so they last across scene changes. Every store access goes through PlatformMgr's store guard.
class CloudSave {
public:
    // Reads both keys into cloudUser and cloudIng. A value that cannot be decoded is logged and leaves both none
    // (so nothing can be adopted from it); returns false then.
    static bool LoadUserDataFromCloud(DataMgr& dm);
    // Saves the record locally (stamping its save time), then uploads record and unfinished puzzles.
    static engine::Routine SaveUserDataToCloud(DataMgr* dm);
    // Adopts the cloud copy as the live record (with this device's identifier) and restarts from the title scene.
    static engine::Routine SetUserDataWithCloudUserDataAndRestartScene(DataMgr* dm);
    // Removes both keys, the record first.
    static void RemoveUserDataFromCloud();

    // ---- what the settings screen needs (each reads the cloud first)
    // The save button's question: "askOverwrite" with the cloud copy's date, "askReplaceUnreadable" when the copy
    // cannot be decoded, or "askSave".
    static std::string SaveQuestion(DataMgr& dm);
    // The load button's question "askLoad" with the cloud copy's date; none when there is nothing to load
    // (the screen then shows the "noLoad" notice).
    static std::optional<std::string> LoadQuestion(DataMgr& dm);
    // The notice when there is nothing to load: "noLoad", or "cloudUnreadable" when the last read found a copy
    // that cannot be decoded.
    static std::string NoLoadNotice();
    // The saved-date line: "savedDate" with the cloud copy's date, "" without a dated copy.
    static std::string SavedDataInfo(DataMgr& dm);
    // The confirm actions: start the upload or the adoption on the data manager.
    static void StartSaveToCloud();
    static void StartLoadFromCloud();

private:
    static bool ReadCloudCopy(DataMgr& dm);

public:
    // "{0}" of a localised format replaced by value.
    static std::string Format(std::string format, const std::string& value);
};
