// The bundle entry rules: completeness, safe names, the remembered-list format and the download bookkeeping.
#include "data/AssetBundleInfo.h"

#include <algorithm>

// Decides which bundles a device has to fetch or drop by comparing the version file's entries with
// the remembered list of downloads. That list lives as text between runs: ParseDownloadList reads
// it, BundlesToDownload and RemoveUnlisted compare it with the wanted entries, RecordDownload
// updates it and FormatDownloadList writes it back. A file name identifies an entry, and the
// version only tells whether the held copy is the wanted one.
bool AssetBundleInfo::IsComplete() const {
    return !fileName.empty() && !ver.empty() && !url_osx.empty() && !url_android.empty() && !url_ios.empty();
}

bool IsSafeBundleName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
    for (char c : name) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters; the cast lets UTF-8 names pass.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == ',' || c == '|' || c == ':') return false;
    }
    return true;
}

namespace {
// Empty parts are kept, so "a,,b" gives three parts and "" gives one empty part. The parts are
// views into the text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}
}  // namespace

std::optional<std::vector<AssetBundleInfo>> ParseDownloadList(std::string_view text,
                                                              std::vector<std::string>* warnings) {
    // No remembered text gives nullopt, whereas a text whose entries were all dropped gives an
    // empty list.
    if (text.empty()) return std::nullopt;
    std::vector<AssetBundleInfo> list;
    for (std::string_view entry : Split(text, '|')) {
        auto parts = Split(entry, ',');
        if (parts.size() < 3) {
            if (warnings) warnings->push_back("entry without name, version and template: \"" + std::string(entry) + "\"");
            continue;
        }
        if (!IsSafeBundleName(parts[0])) {
            if (warnings) warnings->push_back("unsafe bundle name: \"" + std::string(parts[0]) + "\"");
            continue;
        }
        AssetBundleInfo info;
        info.fileName = std::string(parts[0]);
        info.ver = std::string(parts[1]);
        info.prefab = std::string(parts[2]);
        list.push_back(std::move(info));
    }
    return list;
}

// Nothing is escaped, so a "," or "|" in any of the three fields would split differently when read
// back. The addresses are not written, so entries read back are not complete.
std::string FormatDownloadList(const std::vector<AssetBundleInfo>& list) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += '|';
        out += list[i].fileName + "," + list[i].ver + "," + list[i].prefab;
    }
    return out;
}

std::vector<AssetBundleInfo> BundlesToDownload(const std::vector<AssetBundleInfo>& wanted,
                                               const std::vector<AssetBundleInfo>& downloaded) {
    std::vector<AssetBundleInfo> need;
    for (const auto& w : wanted) {
        if (!w.IsComplete()) continue;
        // Versions are compared as plain text for equality, not for order: holding "1.10" does not
        // satisfy a wanted "1.2".
        bool held = std::any_of(downloaded.begin(), downloaded.end(),
                                [&](const AssetBundleInfo& d) { return d.fileName == w.fileName && d.ver == w.ver; });
        if (!held) need.push_back(w);
    }
    return need;
}

void RecordDownload(std::vector<AssetBundleInfo>& downloaded, const AssetBundleInfo& entry) {
    for (auto& d : downloaded)
        if (d.fileName == entry.fileName) {
            d = entry;
            return;
        }
    downloaded.push_back(entry);
}

std::vector<AssetBundleInfo> RemoveUnlisted(std::vector<AssetBundleInfo>& downloaded,
                                            const std::vector<AssetBundleInfo>& wanted) {
    std::vector<AssetBundleInfo> removed;
    // The test comes before the decrement, so three entries are visited as 2, 1, 0 without the
    // unsigned index wrapping. Erasing shifts only entries already visited.
    for (size_t i = downloaded.size(); i-- > 0;) {
        bool listed = std::any_of(wanted.begin(), wanted.end(),
                                  [&](const AssetBundleInfo& w) { return w.fileName == downloaded[i].fileName; });
        if (!listed) {
            removed.push_back(downloaded[i]);
            downloaded.erase(downloaded.begin() + static_cast<long>(i));
        }
    }
    return removed;
}
