// Fuzz target: any text as the version file, as a version text and as the remembered bundle list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/AssetBundleInfo.h"
#include "data/VersionInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    VersionInfo info;
    std::string error;
    // info is used only after an Ok parse; on any other result just the raw-text checks below run.
    if (ParseVersionInfo(text, info, error) == VersionParse::Ok) {
        (void)CompareStoreVersion(info.aVer, "1.2.0", &error);
        // One entry is already in the list, so an input that names moregame meets a remembered
        // bundle while other names arrive as new ones.
        std::vector<AssetBundleInfo> downloaded{{"moregame", "1", "", "", "", "MoreGameCtrl"}};
        auto need = BundlesToDownload(info._assetBundleList, downloaded);
        for (const auto& n : need) RecordDownload(downloaded, n);
        (void)RemoveUnlisted(downloaded, info._assetBundleList);
    }
    (void)CompareStoreVersion(text, "1.2.0", &error);
    // The raw input is read as a download list as well, and whatever parses is also written out.
    std::vector<std::string> warnings;
    if (auto list = ParseDownloadList(text, &warnings)) (void)FormatDownloadList(*list);
    return 0;
}
