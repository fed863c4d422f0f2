// Writing bundles with libzip into memory; images are stored uncompressed (PNG already is) with a fixed date.
#include "data/BundleWriter.h"

#include <zip.h>

#include <ctime>
#include <set>
#include <vector>

#include "data/Bundle.h"
#include "data/BundleManifest.h"
#include "engine/platform/Paths.h"

namespace {
// 2020-12-13 00:00 local-independent DOS date: any fixed value keeps repeated builds identical.
constexpr time_t kFixedTime = 1607817600;
}  // namespace

// Works in three stages: read and check every input, build the archive in a memory buffer, then
// copy that buffer out. An empty string can stand for failure because a finished archive holds at
// least the manifest.
std::string PackBundle(const std::string& folder, std::string& error) {
    std::string manifestText;
    std::string manifestPath = folder + "/" + std::string(kBundleManifestName);
    if (!engine::ReadFile(manifestPath, manifestText)) {
        error = "cannot read " + manifestPath;
        return "";
    }
    BundleManifest m;
    // Runs with the default limits. The parser's message is then prefixed with the manifest's
    // path.
    if (!ParseBundleManifest(manifestText, m, error)) {
        error = manifestPath + ": " + error;
        return "";
    }
    // Every file is read before the archive is made, so the buffers outlive the archive's sources.
    std::vector<std::pair<std::string, std::string>> files{{std::string(kBundleManifestName), manifestText}};
    std::set<std::string> added{std::string(kBundleManifestName)};
    for (const auto& t : m.templates) {
        for (const auto& img : t.images) {
            // An image used by several templates is packed once, at the place of its first
            // mention.
            if (!added.insert(img).second) continue;
            std::string bytes;
            if (!engine::ReadFile(folder + "/" + img, bytes)) {
                error = "cannot read " + folder + "/" + img + " (named by template " + t.name + ")";
                return "";
            }
            int w = 0, h = 0;
            // Looks at the header only, so damage further into the image is not noticed here. The
            // width and height are not used.
            if (!PngSize(bytes, w, h)) {
                error = folder + "/" + img + " is not a PNG";
                return "";
            }
            files.emplace_back(img, std::move(bytes));
        }
    }

    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    // On success the archive takes over the reference to `out`. On failure it stays with this
    // function, which is why the error branch frees it.
    zip_t* za = out ? zip_open_from_source(out, ZIP_TRUNCATE, &zerr) : nullptr;
    if (!za) {
        error = std::string("cannot make the archive: ") + zip_error_strerror(&zerr);
        if (out) zip_source_free(out);
        zip_error_fini(&zerr);
        return "";
    }
    // zip_close gives up the archive's reference to the buffer. This extra one keeps the finished
    // bytes alive for reading back, and each path below must release it.
    zip_source_keep(out);
    for (const auto& [name, bytes] : files) {
        // The final 0 tells libzip not to free the bytes: `files` keeps owning them, and they are
        // read only during zip_close.
        zip_source_t* s = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
        zip_int64_t idx = s ? zip_file_add(za, name.c_str(), s, ZIP_FL_ENC_UTF_8) : -1;
        // zip_file_add takes over the source only when it succeeds, so a refused source is freed
        // here. The error text is copied before zip_discard destroys the archive it comes from.
        if (idx < 0) {
            error = "cannot add " + name + ": " + zip_strerror(za);
            if (s) zip_source_free(s);
            zip_discard(za);
            zip_source_free(out);
            zip_error_fini(&zerr);
            return "";
        }
        zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_STORE, 0);
        zip_file_set_mtime(za, static_cast<zip_uint64_t>(idx), kFixedTime, 0);
        // The upper 16 bits hold the Unix mode: octal 0100644 is a regular file, writable by its
        // owner and readable by others. Being fixed, it keeps the permissions on disk out of the
        // output.
        zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(idx), 0, ZIP_OPSYS_UNIX, 0100644u << 16);
    }
    // The archive is written here. A failed close leaves it open, so it must still be discarded.
    if (zip_close(za) != 0) {
        error = std::string("cannot finish the archive: ") + zip_strerror(za);
        zip_discard(za);
        zip_source_free(out);
        zip_error_fini(&zerr);
        return "";
    }
    std::string result;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(out, &st) == 0 && zip_source_open(out) == 0) {
        result.resize(static_cast<size_t>(st.size));
        zip_int64_t n = zip_source_read(out, result.data(), result.size());
        zip_source_close(out);
        // A short read, or -1 for an error, empties the result, so a partial archive is never
        // returned. The test below then reports it together with a failed stat or open.
        if (n != static_cast<zip_int64_t>(result.size())) result.clear();
    }
    zip_source_free(out);
    zip_error_fini(&zerr);
    if (result.empty()) error = "cannot read the finished archive back";
    return result;
}

// When packing fails, outPath is not touched and `error` already holds the reason.
bool WriteBundle(const std::string& folder, const std::string& outPath, std::string& error) {
    std::string bytes = PackBundle(folder, error);
    if (bytes.empty()) return false;
    return engine::WriteFileAtomic(outPath, bytes, &error);
}
