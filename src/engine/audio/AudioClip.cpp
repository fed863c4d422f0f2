// Clip loading, length probing from OGG/WAV headers, and the mixer's decoded forms.
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {
// Turns the bytes of an OGG or WAV file, or raw samples, into a clip that keeps those bytes and
// knows its length without decoding them. Load reads the file and asks ProbeLength, while
// FromSamples writes a WAV in memory and works out the length itself. The mixer's objects are made
// later, by Chunk or Music, directly over the kept bytes, so bytes_ must not change once either
// has run. The little-endian readers give 0 when a field would run past the end of the data.
uint32_t Le32(const std::string& b, size_t at) {
    if (at + 4 > b.size()) return 0;
    return static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8) | (static_cast<uint8_t>(b[at + 2]) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24);
}
uint16_t Le16(const std::string& b, size_t at) {
    if (at + 2 > b.size()) return 0;
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
uint64_t Le64(const std::string& b, size_t at) { return Le32(b, at) | (static_cast<uint64_t>(Le32(b, at + 4)) << 32); }

// The length is the last granule divided by the rate: 96000 at 48000 Hz gives 2 seconds. The
// outputs are written only after every check has passed, so a failed try leaves them untouched for
// ProbeWav.
double ProbeOgg(const std::string& b, int* freq, int* ch) {
    // First page: the codec's identification header.
    if (b.size() < 28 || b.compare(0, 4, "OggS") != 0) return -1;
    // A page header is 27 bytes plus a segment table whose size is in byte 26, so with one segment
    // the packet starts at byte 28.
    size_t segs = static_cast<uint8_t>(b[26]);
    size_t body = 27 + segs;
    uint32_t rate = 0;
    int channels = 0;
    if (b.size() >= body + 16 && b[body] == 1 && b.compare(body + 1, 6, "vorbis") == 0) {
        channels = static_cast<uint8_t>(b[body + 11]);
        rate = Le32(b, body + 12);
    } else if (b.size() >= body + 19 && b.compare(body, 8, "OpusHead") == 0) {
        channels = static_cast<uint8_t>(b[body + 9]);
        rate = 48000;  // Opus granules count 48 kHz samples
    } else {
        return -1;
    }
    if (rate == 0) return -1;
    // The last page's granule position is the stream's sample count.
    size_t pos = b.rfind("OggS");
    while (pos != std::string::npos && pos + 14 > b.size()) pos = pos ? b.rfind("OggS", pos - 1) : std::string::npos;
    if (pos == std::string::npos) return -1;
    uint64_t granule = Le64(b, pos + 6);
    // All bits set marks a page on which no packet ends, so it gives no position.
    if (granule == ~0ull) return -1;
    if (freq) *freq = static_cast<int>(rate);
    if (ch) *ch = channels;
    return static_cast<double>(granule) / rate;
}

// Walks the chunks and stops at the data chunk. The format chunk has to come before it, or
// byteRate is still 0 and the result is -1.
double ProbeWav(const std::string& b, int* freq, int* ch) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return -1;
    size_t at = 12;
    uint32_t byteRate = 0, dataSize = 0;
    bool haveData = false;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        uint32_t size = Le32(b, at + 4);
        if (id == "fmt " && size >= 16) {
            if (ch) *ch = Le16(b, at + 10);
            if (freq) *freq = static_cast<int>(Le32(b, at + 12));
            byteRate = Le32(b, at + 16);
        } else if (id == "data") {
            // A cut-off file counts only the bytes it has: a declared 1000 with 600 left gives
            // 600.
            dataSize = static_cast<uint32_t>(std::min<uint64_t>(size, b.size() - (at + 8)));
            haveData = true;
            break;
        }
        // Chunks are padded to an even size, so a 5-byte chunk advances 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    if (!haveData || byteRate == 0) return -1;
    return static_cast<double>(dataSize) / byteRate;
}
}  // namespace

double AudioClip::ProbeLength(const std::string& bytes, int* frequency, int* channels) {
    double l = ProbeOgg(bytes, frequency, channels);
    return l >= 0 ? l : ProbeWav(bytes, frequency, channels);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, bool streaming, std::string* error) {
    std::string bytes;
    if (!ReadFile(path, bytes)) {
        if (error) *error = "cannot read " + path;
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->length_ = ProbeLength(bytes, &c->frequency_, &c->channels_);
    if (c->length_ < 0) {
        if (error) *error = "not an OGG or WAV sound: " + path;
        return nullptr;
    }
    c->bytes_ = std::move(bytes);
    c->path_ = path;
    c->streaming_ = streaming;
    size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // "sfx/tap.v2.ogg" becomes "tap.v2"; a name without a dot is kept whole.
    c->name = base.substr(0, base.find_last_of('.'));
    return c;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(const std::string& name, const std::vector<int16_t>& samples,
                                                  int channels, int frequency) {
    std::shared_ptr<AudioClip> c(new AudioClip());
    // At least 1 each, because the length below divides by both.
    channels = std::max(1, channels);
    frequency = std::max(1, frequency);
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string w = "RIFF";
    auto put32 = [&w](uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(static_cast<char>((v >> (8 * i)) & 255)); };
    auto put16 = [&w](uint16_t v) { w.push_back(static_cast<char>(v & 255)); w.push_back(static_cast<char>(v >> 8)); };
    // The RIFF size leaves out its own first 8 bytes: 36 more header bytes plus the samples.
    put32(36 + dataBytes);
    w += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(static_cast<uint16_t>(channels));
    put32(static_cast<uint32_t>(frequency));
    // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400.
    put32(static_cast<uint32_t>(frequency * channels * 2));
    put16(static_cast<uint16_t>(channels * 2));
    put16(16);
    w += "data";
    put32(dataBytes);
    size_t at = w.size();
    w.resize(at + dataBytes);
    if (dataBytes) std::memcpy(&w[at], samples.data(), dataBytes);
    c->bytes_ = std::move(w);
    c->name = name;
    c->channels_ = channels;
    c->frequency_ = frequency;
    // The sample count covers all channels together: 88200 stereo samples at 44100 Hz last 1
    // second.
    c->length_ = static_cast<double>(samples.size()) / channels / frequency;
    return c;
}

// The mixer objects are freed here, before the members go, because they may still read from
// bytes_.
AudioClip::~AudioClip() {
    if (Audio::backend() == Audio::Backend::Mixer) {
        if (chunk_) Mix_FreeChunk(chunk_);
        if (music_) Mix_FreeMusic(music_);
    }
}

// Returns the cached chunk, or null without a log entry when the mixer is not the backend. A
// failed decode leaves chunk_ null, so the next call tries and logs again.
Mix_Chunk* AudioClip::Chunk() {
    if (chunk_ || Audio::backend() != Audio::Backend::Mixer) return chunk_;
    chunk_ = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size())), 1);
    if (!chunk_) Log::Error("Sound decode failed -> " + name + ": " + Mix_GetError());
    return chunk_;
}

Mix_Music* AudioClip::Music() {
    if (music_ || Audio::backend() != Audio::Backend::Mixer) return music_;
    // Streams from the bytes kept in memory.
    music_ = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size())), 1);
    if (!music_) Log::Error("Music decode failed -> " + name + ": " + Mix_GetError());
    return music_;
}

}  // namespace engine
