// Fuzz target: a bundle archive whose manifest and first image come from the input, packed as a real zip, so the
// mutations reach the entry reads and the image checks past the archive's own framing.
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "data/Bundle.h"

namespace {
// A stored (uncompressed) zip of the given entries; "" when libzip refuses.
std::string Pack(const std::string& manifest, const std::string& image) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* buf = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (!buf) return "";
    zip_source_keep(buf);
    zip_t* z = zip_open_from_source(buf, ZIP_TRUNCATE, &err);
    if (!z) {
        zip_source_free(buf);
        return "";
    }
    auto add = [&](const char* name, const std::string& bytes) {
        zip_source_t* s = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        if (!s) return;
        zip_int64_t at = zip_file_add(z, name, s, ZIP_FL_OVERWRITE);
        if (at < 0) zip_source_free(s);
        else zip_set_file_compression(z, static_cast<zip_uint64_t>(at), ZIP_CM_STORE, 0);
    };
    add("manifest.json", manifest);
    add("images/a.png", image);
    if (zip_close(z) != 0) {
        zip_discard(z);
        zip_source_free(buf);
        return "";
    }
    std::string out;
    if (zip_source_open(buf) == 0) {
        char chunk[4096];
        zip_int64_t n;
        while ((n = zip_source_read(buf, chunk, sizeof chunk)) > 0) out.append(chunk, static_cast<size_t>(n));
        zip_source_close(buf);
    }
    zip_source_free(buf);
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Input: manifest text, a zero byte, then the image's bytes. Without a zero byte the whole input is the
    // manifest and the image is a one-pixel PNG header.
    std::string in(reinterpret_cast<const char*>(data), size);
    size_t cut = in.find('\0');
    std::string manifest = in.substr(0, cut);
    std::string image = cut == std::string::npos ? std::string("\x89PNG\r\n\x1a\n", 8) : in.substr(cut + 1);
    std::string archive = Pack(manifest, image);
    if (archive.empty()) return 0;
    BundleLimits small;
    small.maxImageBytes = 1 << 16;
    small.maxTotalBytes = 1 << 18;
    small.maxImageSide = 256;
    std::string error;
    auto bundle = Bundle::Open(archive, error, small);
    if (!bundle) return 0;
    for (const auto& t : bundle->manifest().templates) {
        BundleTemplate content;
        (void)bundle->LoadTemplate(t.name, content, error);
    }
    std::string entry;
    (void)bundle->ReadEntry("images/a.png", 1 << 12, entry, error);
    (void)bundle->ReadEntry("../manifest.json", 1 << 12, entry, error);
    int w = 0, h = 0;
    (void)PngSize(image, w, h);
    return 0;
}
