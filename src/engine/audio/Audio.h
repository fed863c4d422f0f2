// The sound output: SDL_mixer with a small buffer, or a null backend whose sounds "play" for their length on the
// game clock (Time::realtimeSinceStartup), so tests can wait for a track to end.
#pragma once
#include <string>

namespace engine {

class Audio {
public:
    enum class Backend { Null, Mixer };
    // Opens the mixer (falls back to the null backend, with a warning, when no device opens).
    static bool Open(Backend backend, std::string* error = nullptr);
    // Opens the mixer on a thread of its own; the first use of the audio waits for it (the window's first frame
    // does not).
    static void OpenInBackground();
    static void Close();
    static Backend backend();
    static bool IsNull() { return backend() == Backend::Null; }
    // Pauses every playing sound (the application went to the background) and resumes it.
    static void SetPaused(bool paused);
    static bool paused();
    // The clock sounds are timed on in the null backend.
    static double Now();
    // Mixer channels: the first ones are reserved for NativeAudio tracks.
    static constexpr int kChannels = 32;
};

}  // namespace engine
