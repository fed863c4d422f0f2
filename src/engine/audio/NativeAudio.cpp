// Effect tracks on the first mixer channels.
#include "engine/audio/NativeAudio.h"

#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioVoices.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Plays loaded clips on a small block of channels starting at 0, one ticket per track. Load
// appends to a list that shrinks only in Dispose, so handles stay valid until then. Play takes a
// free track or the oldest one and stores the new ticket for later stops and queries.
struct State {
    int tracks = 0;
    std::vector<std::shared_ptr<AudioClip>> clips;  // handle h is clips[h - 1]
    std::vector<uint64_t> tickets;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

// StopAll must run first, while the old tickets still exist.
void NativeAudio::Initialise(int tracks) {
    State& s = S();
    StopAll();
    // Between 1 and 16 tracks, so at least half of the 32 channels stay outside this block.
    s.tracks = std::max(1, std::min(tracks, Audio::kChannels / 2));
    s.tickets.assign(s.tracks, 0);
}

int NativeAudio::TrackCount() { return S().tracks; }

int NativeAudio::Load(std::shared_ptr<AudioClip> clip) {
    if (!clip) return 0;
    State& s = S();
    if (Audio::backend() == Audio::Backend::Mixer) clip->Chunk();  // decode now, not at the first tap
    s.clips.push_back(std::move(clip));
    return static_cast<int>(s.clips.size());
}

int NativeAudio::Play(int handle, float volume, float pan, float startOffset, bool loop) {
    State& s = S();
    // A first Play without Initialise sets up 3 tracks.
    if (s.tracks == 0) Initialise(3);
    if (handle <= 0 || handle > static_cast<int>(s.clips.size())) {
        Log::Warning("NativeAudio: unknown handle " + std::to_string(handle));
        return -1;
    }
    int track = AudioVoices::FreeChannel(0, s.tracks);
    if (track < 0) track = AudioVoices::OldestChannel(0, s.tracks);
    if (track < 0) return -1;
    AudioVoices::Stop(track, s.tickets[track]);
    s.tickets[track] = AudioVoices::Start(track, *s.clips[handle - 1], volume, pan, startOffset, loop);
    // A failed start leaves ticket 0 on the track and reports -1.
    return s.tickets[track] ? track : -1;
}

bool NativeAudio::IsTrackPlaying(int track) {
    State& s = S();
    return track >= 0 && track < s.tracks && AudioVoices::Playing(track, s.tickets[track]);
}

void NativeAudio::StopAll() {
    State& s = S();
    for (int t = 0; t < static_cast<int>(s.tickets.size()); ++t) AudioVoices::Stop(t, s.tickets[t]);
    s.tickets.assign(s.tickets.size(), 0);
}

// Resetting the state also returns the track count to 0, so the next Play initialises again.
void NativeAudio::Dispose() {
    StopAll();
    S() = State{};
}

}  // namespace engine
