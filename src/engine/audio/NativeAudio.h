// The low-latency effect player: a fixed number of tracks; a loaded clip gets a handle, and each play picks a
// free track (or the one that started longest ago).
#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

class NativeAudio {
public:
    static void Initialise(int tracks = 3);
    // A handle (> 0) for the clip, 0 for none.
    static int Load(std::shared_ptr<AudioClip> clip);
    // Plays on an automatically chosen track; returns the track index or -1.
    static int Play(int handle, float volume = 1, float pan = 0, float startOffset = 0, bool loop = false);
    static void StopAll();
    static bool IsTrackPlaying(int track);
    static int TrackCount();
    static void Dispose();
};

}  // namespace engine
