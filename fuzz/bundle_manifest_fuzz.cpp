// Fuzz target: any bytes as a bundle manifest, and as a whole bundle archive, must read or fail with an error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/Bundle.h"
#include "data/BundleManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    BundleManifest manifest;
    std::string error;
    if (ParseBundleManifest(bytes, manifest, error)) {
        for (const auto& t : manifest.templates) (void)BundleImageName(t.name);
    }
    BundleLimits small;
    small.maxImageBytes = 1 << 16;
    small.maxTotalBytes = 1 << 18;
    small.maxImageSide = 256;
    if (auto bundle = Bundle::Open(bytes, error, small)) {
        for (const auto& t : bundle->manifest().templates) {
            BundleTemplate content;
            (void)bundle->LoadTemplate(t.name, content, error);
        }
    }
    return 0;
}
