// Reading bundles with libzip from memory; every size the archive claims is bounded before it is trusted.
#include "data/Bundle.h"

#include <zip.h>

#include "engine/platform/Paths.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

// Opens a zip archive held in memory, checks its manifest and turns a template's images into
// sprites. Open produces a usable Bundle or an error text, and LoadTemplate then looks the
// template up in the manifest and pulls each image through ReadEntry. ReadEntry is the one way to
// an entry's bytes, for the manifest too, and keeps a running total that all reads of one Bundle
// share. Image sizes are taken from the PNG header before anything is decoded.
std::shared_ptr<engine::Sprite> BundleTemplate::SpriteAt(const std::string& path) const {
    auto it = sprites.find(path);
    return it == sprites.end() ? nullptr : it->second;
}

bool PngSize(const std::string& b, int& width, int& height) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // These 24 bytes are the 8-byte signature, the first chunk's length and type at 8 and 12, and
    // the width and height at 16 and 20.
    if (b.size() < 24) return false;
    for (int i = 0; i < 8; ++i)
        if (static_cast<unsigned char>(b[i]) != sig[i]) return false;
    if (b.compare(12, 4, "IHDR") != 0) return false;
    auto be32 = [&](size_t at) {
        // PNG stores numbers with the highest byte first, so 00 00 01 00 is 256. Going through
        // unsigned char keeps bytes from 0x80 up from being sign-extended into the higher ones.
        return (static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
               (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
               static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3]));
    };
    uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::unique_ptr<Bundle> Bundle::Open(std::string bytes, std::string& error, const BundleLimits& limits) {
    std::unique_ptr<Bundle> b(new Bundle());
    b->bytes_ = std::move(bytes);
    b->limits_ = limits;
    if (b->bytes_.empty()) {
        error = "the file is empty";
        return nullptr;
    }
    zip_error_t zerr;
    zip_error_init(&zerr);
    // The 0 tells libzip not to free the buffer, which it reads in place. The bytes therefore live
    // in the Bundle and must stay unchanged while the archive is open.
    zip_source_t* src = zip_source_buffer_create(b->bytes_.data(), b->bytes_.size(), 0, &zerr);
    if (!src) {
        error = std::string("cannot read the archive: ") + zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return nullptr;
    }
    b->zip_ = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
    if (!b->zip_) {
        error = std::string("not a bundle archive (") + zip_error_strerror(&zerr) + ")";
        zip_error_fini(&zerr);
        // Opening hands the source to the archive only on success; after a failure it is still
        // ours to free. Later failures need no such step, because the destructor discards the
        // archive with its source.
        zip_source_free(src);
        return nullptr;
    }
    zip_error_fini(&zerr);
    zip_int64_t entries = zip_get_num_entries(b->zip_, 0);
    if (entries < 0 || static_cast<size_t>(entries) > limits.maxEntries) {
        error = "the archive holds more than " + std::to_string(limits.maxEntries) + " entries";
        return nullptr;
    }
    std::string text;
    if (!b->ReadEntry(std::string(kBundleManifestName), limits.maxManifestBytes, text, error)) return nullptr;
    std::string why;
    if (!ParseBundleManifest(text, b->manifest_, why, limits)) {
        error = "bad manifest: " + why;
        return nullptr;
    }
    return b;
}

std::unique_ptr<Bundle> Bundle::OpenFile(const std::string& path, std::string& error, const BundleLimits& limits) {
    std::string bytes;
    if (!engine::ReadFile(path, bytes)) {
        error = "cannot open " + path;
        return nullptr;
    }
    auto b = Open(std::move(bytes), error, limits);
    if (!b) error = path + ": " + error;
    return b;
}

Bundle::~Bundle() {
    if (zip_) zip_discard(zip_);
}

bool Bundle::ReadEntry(const std::string& path, size_t limit, std::string& out, std::string& error) {
    zip_int64_t index = zip_name_locate(zip_, path.c_str(), ZIP_FL_ENC_RAW);
    if (index < 0) {
        error = "\"" + path + "\" is not in the bundle";
        return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        error = "\"" + path + "\": cannot read its size";
        return false;
    }
    // The limit for this entry is tested first, so the sum is formed only with a size already
    // bounded. With 90 bytes read of a total of 100, an entry of 20 is refused even if its own
    // limit is 50.
    if (st.size > limit || readSoFar_ + st.size > limits_.maxTotalBytes) {
        error = "\"" + path + "\" is too large (" + std::to_string(st.size) + " bytes)";
        return false;
    }
    zip_file_t* f = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
    if (!f) {
        error = "\"" + path + "\": " + zip_strerror(zip_);
        return false;
    }
    out.assign(static_cast<size_t>(st.size), '\0');
    size_t got = 0;
    // One call may return fewer bytes than asked for, so reading goes on until the declared size
    // is reached or the stream ends early.
    while (got < out.size()) {
        zip_int64_t n = zip_fread(f, out.data() + got, out.size() - got);
        if (n < 0) {
            error = "\"" + path + "\" is damaged (" + zip_file_strerror(f) + ")";
            zip_fclose(f);
            return false;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    // A stream longer than its declared size is damaged too; one extra byte is enough to tell.
    char extra;
    zip_int64_t more = got == out.size() ? zip_fread(f, &extra, 1) : 0;
    int closed = zip_fclose(f);
    if (got != out.size() || more != 0 || closed != 0) {
        error = "\"" + path + "\" is damaged or truncated";
        return false;
    }
    // Only complete reads count, and reading the same entry again counts again, so repeated loads
    // from one Bundle use up the total.
    readSoFar_ += got;
    return true;
}

bool Bundle::LoadTemplate(const std::string& name, BundleTemplate& out, std::string& error) {
    const BundleTemplateDesc* desc = manifest_.Find(name);
    if (!desc) {
        error = "no template \"" + name + "\" in the bundle";
        return false;
    }
    // The template is built aside and moved to out at the end, so a failure at a later image
    // leaves out untouched.
    BundleTemplate t;
    t.desc = *desc;
    for (const std::string& path : desc->images) {
        std::string png;
        if (!ReadEntry(path, limits_.maxImageBytes, png, error)) return false;
        int w = 0, h = 0;
        if (!PngSize(png, w, h)) {
            error = "\"" + path + "\" is not a PNG";
            return false;
        }
        // A small file can declare a huge picture: 30000x30000 at four bytes a pixel needs 3.6 GB.
        // The sides are therefore checked before the decoder sees the data.
        if (w > limits_.maxImageSide || h > limits_.maxImageSide) {
            error = "\"" + path + "\" is " + std::to_string(w) + "x" + std::to_string(h) + ", larger than allowed";
            return false;
        }
        std::string why;
        auto tex = engine::Texture::LoadFromMemory(png.data(), png.size(), &why);
        if (!tex) {
            error = "\"" + path + "\" cannot be decoded: " + why;
            return false;
        }
        tex->name = BundleImageName(path);
        auto sprite = engine::Sprite::Create(tex);
        sprite->name = tex->name;
        // The key is the full path from the manifest, which is what SpriteAt expects, not the name
        // given to the sprite.
        t.sprites[path] = std::move(sprite);
    }
    out = std::move(t);
    return true;
}
