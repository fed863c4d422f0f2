// The manifest inside a content bundle: the named object templates it holds and the images each one uses.
//
// A bundle (".ba") is a zip archive with "manifest.json" at its root:
//   { "format": "brindle-bundle", "version": 1,
//     "templates": [ { "name": "MoreGameCtrl", "component": "MoreGameCtrl",
//                      "images": ["images/icon_a.png", ...], "data": { ... } } ] }
// "name" is the template name asked for by the version file, "component" the kind of component that a
// registered factory builds from "data"; every text in "data" naming an image refers to one of "images".
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kBundleManifestName = "manifest.json";
inline constexpr std::string_view kBundleFormat = "brindle-bundle";
inline constexpr int kBundleFormatVersion = 1;

struct BundleLimits {
    size_t maxManifestBytes = 1 << 20;
    size_t maxTemplates = 64;
    size_t maxImagesPerTemplate = 256;
    size_t maxImageBytes = 8u << 20;   // one image, as stored uncompressed in the archive
    size_t maxTotalBytes = 64u << 20;  // every entry read from one bundle
    size_t maxEntries = 4096;          // entries of the archive
    int maxImageSide = 4096;           // pixels
};

struct BundleTemplateDesc {
    std::string name;
    std::string component;
    std::vector<std::string> images;  // paths inside the archive, safe and relative, ending in ".png"
    nlohmann::json data;              // object (or null), handed to the component's factory as it is
};

struct BundleManifest {
    int version = 0;
    std::vector<BundleTemplateDesc> templates;
    const BundleTemplateDesc* Find(std::string_view name) const;
};

// Reads and checks a manifest. False, with `error` saying what and where, for text that is not JSON, a wrong
// format or version, wrong types, duplicate template names, too many entries, or an image path that is not a
// safe relative ".png" path inside the archive.
bool ParseBundleManifest(std::string_view text, BundleManifest& out, std::string& error,
                         const BundleLimits& limits = {});

// The sprite name of an image path: its file name without ".png" ("images/icon_a.png" → "icon_a").
std::string BundleImageName(std::string_view path);
