// The version file: newest store version, the reward-picture setting and the bundles that should be on the device.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/AssetBundleInfo.h"

struct VersionInfo {
    std::string aVer;  // newest version in the store for this platform
    std::string iVer;  // the other mobile platform's; never read here
    bool isAssetUpdateEnable = false;
    std::vector<AssetBundleInfo> _assetBundleList;
    int lockStart = 0;
};

enum class VersionParse { Ok, Null, Error };

// Reads the version file's JSON text. Missing keys keep their defaults, other keys are ignored; a text that is
// not JSON, not an object, or holds a known key of the wrong type is an Error with `error` naming the place.
// A JSON null gives Null (nothing to apply).
VersionParse ParseVersionInfo(std::string_view text, VersionInfo& out, std::string& error);

// A version text as its decimal parts ("1.2.3" → 1, 2, 3). False, with `error` set, when a part is empty,
// holds anything but the digits 0-9, or has more than nine digits.
bool ParseVersionText(std::string_view text, std::vector<int>& parts, std::string& error);

enum class StoreVersion { NotNewer, Newer, Unreadable };

// Whether the store's version sends the player to the store. Positions are compared while both texts have one
// (1.2 against 1.2.0 is not newer); the first position whose numbers differ decides.
// An empty store version or one equal to the app's text is NotNewer without reading either.
StoreVersion CompareStoreVersion(std::string_view storeVer, std::string_view appVer, std::string* error = nullptr);
