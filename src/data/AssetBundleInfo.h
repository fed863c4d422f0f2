// One downloadable content bundle named by the version file, and the remembered list of downloaded bundles.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct AssetBundleInfo {
    std::string fileName;
    std::string ver;
    std::string url_osx;
    std::string url_android;
    std::string url_ios;
    std::string prefab;  // template to load from the bundle; "" for a bundle that is only downloaded

    // An entry of the version file takes part only when all five names and addresses are given.
    bool IsComplete() const;
};

// A bundle name that can become "<folder>/<name>.ba" without leaving the folder and that survives the
// "," / "|" list format: not empty, no path separators, no "..", no control characters, no "," or "|".
bool IsSafeBundleName(std::string_view name);

// The remembered list: entries joined by "|", each "fileName,ver,prefab". Nothing for "".
// Entries with fewer than three parts or an unsafe name are dropped and described in `warnings`.
std::optional<std::vector<AssetBundleInfo>> ParseDownloadList(std::string_view text,
                                                              std::vector<std::string>* warnings = nullptr);
std::string FormatDownloadList(const std::vector<AssetBundleInfo>& list);

// The complete entries of the version file that the device does not hold in this version, in file order.
std::vector<AssetBundleInfo> BundlesToDownload(const std::vector<AssetBundleInfo>& wanted,
                                               const std::vector<AssetBundleInfo>& downloaded);

// Records a finished download: replaces the first entry of that name, or appends.
void RecordDownload(std::vector<AssetBundleInfo>& downloaded, const AssetBundleInfo& entry);

// Removes, walking from the last entry to the first, every downloaded entry whose name the version file no
// longer lists (complete or not); returns the removed entries in that walking order.
std::vector<AssetBundleInfo> RemoveUnlisted(std::vector<AssetBundleInfo>& downloaded,
                                            const std::vector<AssetBundleInfo>& wanted);
