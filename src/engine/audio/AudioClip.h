// A sound: loaded from an OGG or WAV file (decoded in full, or streamed for music), or made from samples.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class AudioClip {
public:
    // streaming: decoded while playing (long music), one streamed clip plays at a time.
    static std::shared_ptr<AudioClip> Load(const std::string& path, bool streaming = false, std::string* error = nullptr);
    // 16-bit interleaved samples.
    static std::shared_ptr<AudioClip> FromSamples(const std::string& name, const std::vector<int16_t>& samples,
                                                  int channels, int frequency);
    ~AudioClip();

    std::string name;
    double length() const { return length_; }  // seconds
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    bool streaming() const { return streaming_; }

    // Backend data, made on first use when the mixer is open.
    Mix_Chunk* Chunk();
    Mix_Music* Music();

    // The duration of an Ogg Vorbis or WAV file from its headers; negative when unreadable.
    static double ProbeLength(const std::string& bytes, int* frequency = nullptr, int* channels = nullptr);

private:
    AudioClip() = default;
    std::string bytes_;  // the file (or a WAV made from samples)
    std::string path_;
    double length_ = 0;
    int frequency_ = 44100, channels_ = 2;
    bool streaming_ = false;
    Mix_Chunk* chunk_ = nullptr;
    Mix_Music* music_ = nullptr;
};

}  // namespace engine
