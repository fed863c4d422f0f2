// Fuzz target: any bytes as the preference file must load (or be kept aside) and answer every read without a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"

namespace {
const std::string& Folder() {
    static const std::string folder = [] {
        char tmpl[] = "/tmp/prefs-fuzz-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        if (!made) std::abort();  // never fall back to a shared folder
        std::string f = made;
        engine::Paths::SetPersistentDataPath(f);
        engine::Log::SetQuiet(true);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Folder(), ec);
        });
        return f;
    }();
    return folder;
}

// Every run leaves the folder empty: the files a damaged input has kept aside would pile up by the thousand.
void EmptyFolder(const std::string& folder) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove_all(e.path(), ec);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = Folder();
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (!engine::WriteFileAtomic(engine::Prefs::FilePath(), text, &error)) std::abort();
    engine::Prefs::Reload();
    // The keys the file holds, and the ones the game reads, through every getter.
    std::vector<std::string> keys{"language", "topic", "downloadAssetList", "isNotification", "bgmVolume"};
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_discarded() && parsed.is_object())
        for (auto& [k, v] : parsed.items()) keys.push_back(k);
    for (const auto& k : keys) {
        (void)engine::Prefs::HasKey(k);
        (void)engine::Prefs::GetInt(k, -1);
        (void)engine::Prefs::GetFloat(k, -1.0f);
        (void)engine::Prefs::GetString(k, "none");
    }
    // A write after a hostile load must leave a file that loads again.
    engine::Prefs::SetInt("fuzzWrite", 7);
    engine::Prefs::Reload();
    if (engine::Prefs::GetInt("fuzzWrite") != 7) std::abort();
    EmptyFolder(folder);
    return 0;
}
