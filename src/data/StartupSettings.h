// The build's start-up settings from assets/settings.json: the three switches and the version-file addresses.
#pragma once

#include <string>
#include <vector>

struct StartupSettings {
    bool isCheckVer = true;
    bool isTestMode = false;
    bool isDataTest = false;
    // Addresses of the version file; a relative one names a file in the package data folder.
    std::string versionFileUrl = "version.json";
    std::string testVersionFileUrl = "version_test.json";
    // The save cipher key ("saveKey"): 32 printable ASCII characters; empty keeps the codec's default. Read
    // from the settings like any other value, and never written to the log.
    std::string saveKey;
    // A language asked for on the command line (a SystemLanguage name), applied once the record has loaded,
    // so that a first start (which empties the preferences) keeps it too. Empty when none was asked for.
    std::string language;

    // Reads a settings file. A missing file gives the defaults silently; a damaged one, or a key of the
    // wrong type, gives the defaults for what could not be read and a line in `warnings`.
    static StartupSettings Load(const std::string& path, std::vector<std::string>* warnings = nullptr);
    // "settings.json" of the package data folder, warnings written to the log.
    static StartupSettings LoadFromPackage();

    // The settings the data manager's template takes: read from the package once, then adjusted by the
    // command line (--no-check-ver, --test-mode, --data-test) and by tests.
    static StartupSettings& Current();
    static void ResetCurrent();
};

// Turns an address of the settings or the version file into one the web client takes: http, https and file
// addresses unchanged, a relative path into a file address inside the package data folder. "" for an absolute
// path or a relative one that would leave that folder.
std::string ResolveAddress(const std::string& address);
// A bundle's address as the version file lists it: absolute ones as written; a relative one beside the version file
// when that came from a server (a content folder serves both), else as ResolveAddress does.
std::string ResolveBundleAddress(const std::string& versionAddress, const std::string& address);
