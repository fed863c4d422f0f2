// A content bundle opened from its ".ba" file: the checked manifest, and its templates with their images decoded.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/BundleManifest.h"

typedef struct zip zip_t;

namespace engine {
class Sprite;
}

// One template ready to be made into an object: its description and a sprite per image, by image path.
struct BundleTemplate {
    BundleTemplateDesc desc;
    std::map<std::string, std::shared_ptr<engine::Sprite>> sprites;

    // The sprite of an image path named in the template's data, or null.
    std::shared_ptr<engine::Sprite> SpriteAt(const std::string& path) const;
};

class Bundle {
public:
    // Opens a bundle kept in memory (the bytes are copied). Null, with `error` set, for a missing manifest, an
    // archive that is truncated or not a zip, or a manifest that fails its checks.
    static std::unique_ptr<Bundle> Open(std::string bytes, std::string& error, const BundleLimits& limits = {});
    static std::unique_ptr<Bundle> OpenFile(const std::string& path, std::string& error,
                                            const BundleLimits& limits = {});
    ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    const BundleManifest& manifest() const { return manifest_; }
    // Reads the named template's images from the archive and decodes them. False, with `error` set, when the
    // template is absent or one of its images is missing, too large, damaged or not a PNG.
    bool LoadTemplate(const std::string& name, BundleTemplate& out, std::string& error);
    // Reads one archive entry whole, bounded by `limit` bytes; false with `error` when it cannot.
    bool ReadEntry(const std::string& path, size_t limit, std::string& out, std::string& error);

private:
    Bundle() = default;
    std::string bytes_;
    zip_t* zip_ = nullptr;
    BundleManifest manifest_;
    BundleLimits limits_;
    size_t readSoFar_ = 0;
};

// Width and height from a PNG's header without decoding it; false when the bytes do not start like a PNG.
bool PngSize(const std::string& bytes, int& width, int& height);
