// Checking a bundle manifest: the archive is outside input, so every member is type-checked and bounded.
#include "data/BundleManifest.h"

#include <set>

#include "engine/platform/Resources.h"

using nlohmann::json;

// Names are compared exactly, in list order. The pointer refers to an element of `templates`, so
// it is good only while the manifest lives and that vector is left alone.
const BundleTemplateDesc* BundleManifest::Find(std::string_view name) const {
    for (const auto& t : templates)
        if (t.name == name) return &t;
    return nullptr;
}

std::string BundleImageName(std::string_view path) {
    size_t slash = path.rfind('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // The size test keeps a file called just ".png" from becoming an empty name: "images/.png"
    // gives ".png". The ending is matched in lower case only.
    if (file.size() > 4 && file.substr(file.size() - 4) == ".png") file.remove_suffix(4);
    return std::string(file);
}

namespace {

// The limit of 128 counts bytes, not characters, so a name in a multi-byte script reaches it
// sooner. Control characters and both kinds of slash are refused.
bool IsPlainName(const std::string& s) {
    if (s.empty() || s.size() > 128) return false;
    for (char c : s) {
        // Where char is signed, the bytes of non-ASCII UTF-8 text are negative and would fail the
        // 0x20 test. The cast lets such names through.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '/' || c == '\\') return false;
    }
    return true;
}

// Returns false so that a check can set the error and leave in a single return statement.
bool Fail(std::string& error, std::string what) {
    error = std::move(what);
    return false;
}

}  // namespace

// Checks run from the outside in and stop at the first failure. The result is built in a local
// manifest, so a failed call leaves `out` as it was.
bool ParseBundleManifest(std::string_view text, BundleManifest& out, std::string& error, const BundleLimits& limits) {
    // Tested before parsing, so oversized text never costs the memory of a JSON tree.
    if (text.size() > limits.maxManifestBytes) return Fail(error, "manifest larger than " + std::to_string(limits.maxManifestBytes) + " bytes");
    // The last argument turns exceptions off: bad text comes back as a discarded value, tested
    // next.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return Fail(error, "manifest is not JSON");
    if (!doc.is_object()) return Fail(error, "manifest is not a JSON object");
    auto format = doc.find("format");
    // The order matters: get<std::string>() throws on a value of another type, so the type is
    // tested first. The checks below follow the same pattern.
    if (format == doc.end() || !format->is_string() || format->get<std::string>() != kBundleFormat)
        return Fail(error, "manifest format is not \"" + std::string(kBundleFormat) + "\"");
    auto version = doc.find("version");
    // A version written as 1.0 is a floating-point number to the JSON library and is refused here.
    if (version == doc.end() || !version->is_number_integer())
        return Fail(error, "manifest version missing or not an integer");
    if (version->get<int64_t>() != kBundleFormatVersion)
        return Fail(error, "manifest version " + version->dump() + " is not supported (expected " +
                               std::to_string(kBundleFormatVersion) + ")");
    auto list = doc.find("templates");
    if (list == doc.end() || !list->is_array()) return Fail(error, "templates: expected an array");
    if (list->size() > limits.maxTemplates) return Fail(error, "templates: more than " + std::to_string(limits.maxTemplates));

    BundleManifest m;
    m.version = kBundleFormatVersion;
    std::set<std::string> names;
    for (size_t i = 0; i < list->size(); ++i) {
        const json& t = (*list)[i];
        std::string where = "templates[" + std::to_string(i) + "]";
        if (!t.is_object()) return Fail(error, where + ": expected an object");
        BundleTemplateDesc d;
        auto name = t.find("name");
        if (name == t.end() || !name->is_string() || !IsPlainName(name->get<std::string>()))
            return Fail(error, where + ".name: expected a plain name");
        d.name = name->get<std::string>();
        // insert reports false for a name already present. Find returns the first match, so a
        // second template of that name could never be reached.
        if (!names.insert(d.name).second) return Fail(error, where + ".name: \"" + d.name + "\" appears twice");
        auto comp = t.find("component");
        // A missing member and an explicit null mean the same: the field keeps its empty default.
        // "images" and "data" are treated alike.
        if (comp != t.end() && !comp->is_null()) {
            if (!comp->is_string() || !IsPlainName(comp->get<std::string>()))
                return Fail(error, where + ".component: expected a plain name");
            d.component = comp->get<std::string>();
        }
        auto images = t.find("images");
        if (images != t.end() && !images->is_null()) {
            if (!images->is_array()) return Fail(error, where + ".images: expected an array");
            // Counts the list as written, before repeated paths are dropped below.
            if (images->size() > limits.maxImagesPerTemplate)
                return Fail(error, where + ".images: more than " + std::to_string(limits.maxImagesPerTemplate));
            std::set<std::string> seen;
            for (size_t k = 0; k < images->size(); ++k) {
                const json& p = (*images)[k];
                std::string at = where + ".images[" + std::to_string(k) + "]";
                if (!p.is_string()) return Fail(error, at + ": expected a text");
                std::string path = p.get<std::string>();
                // Checked before the path is kept, because PackBundle appends these paths to a
                // folder name to read files.
                if (!engine::Resources::IsSafeRelativePath(path))
                    return Fail(error, at + ": \"" + path + "\" would leave the bundle");
                // The shortest path accepted is like "a.png", 5 bytes. Testing the length first
                // also keeps size() - 4 from wrapping around on a shorter text.
                if (path.size() < 5 || path.compare(path.size() - 4, 4, ".png") != 0)
                    return Fail(error, at + ": \"" + path + "\" is not a .png");
                // A repeated path is skipped, not an error, so `images` holds distinct paths in
                // order of first mention.
                if (!seen.insert(path).second) continue;
                d.images.push_back(std::move(path));
            }
        }
        auto data = t.find("data");
        if (data != t.end() && !data->is_null()) {
            if (!data->is_object()) return Fail(error, where + ".data: expected an object");
            // Only the outer type is checked; what is inside the object is copied without a look.
            d.data = *data;
        }
        m.templates.push_back(std::move(d));
    }
    out = std::move(m);
    return true;
}
