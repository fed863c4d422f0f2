// Internal to the audio classes: who plays on which mixer channel, and the null backend's timing of it.
#pragma once
#include <cstdint>

namespace engine {

class AudioClip;

class AudioVoices {
public:
    static constexpr int kMusic = -2;  // the streamed-music slot
    // Starts the clip on a channel (or kMusic); returns a ticket that identifies this play, 0 on failure.
    static uint64_t Start(int channel, AudioClip& clip, float volume, float pan, double offset, bool loop);
    static bool Playing(int channel, uint64_t ticket);
    static void Stop(int channel, uint64_t ticket);
    static void SetVolume(int channel, uint64_t ticket, float volume);
    // A channel in [from, to) that plays nothing, or -1.
    static int FreeChannel(int from, int to);
    // The channel in [from, to) whose sound started first.
    static int OldestChannel(int from, int to);
    static double StartedAt(int channel);
    static void Reset();
};

}  // namespace engine
