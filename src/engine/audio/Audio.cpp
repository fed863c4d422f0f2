// Mixer set-up, the voice table and the null backend's clock.
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <string>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoices.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
struct Voice {
    uint64_t ticket = 0;
    double start = 0, length = 0;
    bool loop = false;
    const AudioClip* clip = nullptr;
};
struct State {
    Audio::Backend backend = Audio::Backend::Null;
    bool open = false, paused = false;
    std::array<Voice, Audio::kChannels + 1> voices{};  // the last one is the music slot
    uint64_t nextTicket = 1;
};
// Opening a sound device can take a tenth of a second or more (ALSA probing its plugins, a sound server that
// does not answer), so the window opens it on a thread of its own while the first frames are made. Nothing else
// touches the mixer meanwhile: every use goes through S(), which waits for the opening to end first.
struct Opening {
    std::thread thread;
    bool mixer = false;
    std::string error;  // what failed, for the warning logged on the main thread
    ~Opening() {
        if (thread.joinable()) thread.join();  // a program that ends before its first sound
    }
};
Opening& Pending() {
    static Opening o;
    return o;
}
void OpenMixer(Opening& o) {
    o.mixer = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        o.error = std::string("Audio: no sound device, sounds are silent -> ") + SDL_GetError();
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    // A small buffer keeps effects close to the tap that caused them.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 512) != 0) {
        o.error = std::string("Audio: mixer did not open, sounds are silent -> ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(Audio::kChannels);
    o.mixer = true;
}
void Settle(State& s) {
    Opening& o = Pending();
    if (!o.thread.joinable()) return;
    o.thread.join();
    s.backend = o.mixer ? Audio::Backend::Mixer : Audio::Backend::Null;
    if (!o.error.empty()) Log::Warning(o.error);
}
State& S() {
    static State s;
    Settle(s);
    return s;
}
int Slot(int channel) { return channel == AudioVoices::kMusic ? Audio::kChannels : channel; }
bool ValidChannel(int channel) { return channel == AudioVoices::kMusic || (channel >= 0 && channel < Audio::kChannels); }
// Closes what was open and starts again on the null backend.
void Reopen() {
    State& s = S();
    if (s.open) Audio::Close();
    s.backend = Audio::Backend::Null;
    s.open = true;
}
}  // namespace

bool Audio::Open(Backend backend, std::string* error) {
    if (backend == Backend::Null) {
        Reopen();
        return true;
    }
    OpenInBackground();
    const bool opened = S().backend == Backend::Mixer;  // S() waits for the opening
    if (!opened && error) *error = Pending().error;
    return opened;
}

void Audio::OpenInBackground() {
    Reopen();
    Opening& o = Pending();
    o.error.clear();
    o.thread = std::thread([&o] { OpenMixer(o); });
}

void Audio::Close() {
    State& s = S();
    if (!s.open) return;
    AudioVoices::Reset();
    if (s.backend == Backend::Mixer) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.open = false;
    s.backend = Backend::Null;
}

Audio::Backend Audio::backend() { return S().backend; }
double Audio::Now() { return Time::realtimeSinceStartup(); }

void Audio::SetPaused(bool paused) {
    State& s = S();
    if (s.paused == paused) return;
    s.paused = paused;
    if (s.backend == Backend::Mixer) {
        if (paused) {
            Mix_Pause(-1);
            Mix_PauseMusic();
        } else {
            Mix_Resume(-1);
            Mix_ResumeMusic();
        }
    }
}
bool Audio::paused() { return S().paused; }

// --- voices ---

uint64_t AudioVoices::Start(int channel, AudioClip& clip, float volume, float pan, double offset, bool loop) {
    State& s = S();
    if (!ValidChannel(channel)) return 0;
    Voice& v = s.voices[Slot(channel)];
    if (s.backend == Audio::Backend::Mixer) {
        int vol = static_cast<int>((volume < 0 ? 0.f : volume > 1 ? 1.f : volume) * MIX_MAX_VOLUME + 0.5f);
        if (channel == kMusic) {
            Mix_Music* m = clip.Music();
            if (!m || Mix_PlayMusic(m, loop ? -1 : 1) != 0) return 0;
            Mix_VolumeMusic(vol);
            if (offset > 0) Mix_SetMusicPosition(offset);
        } else {
            Mix_Chunk* c = clip.Chunk();
            if (!c) return 0;
            Mix_Volume(channel, vol);
            float p = pan < -1 ? -1 : pan > 1 ? 1 : pan;
            Mix_SetPanning(channel, static_cast<Uint8>(255 * (p > 0 ? 1 - p : 1)), static_cast<Uint8>(255 * (p < 0 ? 1 + p : 1)));
            if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) return 0;
        }
    }
    v.ticket = s.nextTicket++;
    v.start = Audio::Now() - offset;
    v.length = clip.length();
    v.loop = loop;
    v.clip = &clip;
    return v.ticket;
}

bool AudioVoices::Playing(int channel, uint64_t ticket) {
    State& s = S();
    if (!ValidChannel(channel) || ticket == 0) return false;
    const Voice& v = s.voices[Slot(channel)];
    if (v.ticket != ticket) return false;
    if (s.backend == Audio::Backend::Mixer) return channel == kMusic ? Mix_PlayingMusic() != 0 : Mix_Playing(channel) != 0;
    return v.loop || Audio::Now() < v.start + v.length;
}

void AudioVoices::Stop(int channel, uint64_t ticket) {
    State& s = S();
    if (!ValidChannel(channel)) return;
    Voice& v = s.voices[Slot(channel)];
    if (v.ticket != ticket || ticket == 0) return;
    if (s.backend == Audio::Backend::Mixer) {
        if (channel == kMusic) Mix_HaltMusic();
        else Mix_HaltChannel(channel);
    }
    v = Voice{};
}

void AudioVoices::SetVolume(int channel, uint64_t ticket, float volume) {
    State& s = S();
    if (!ValidChannel(channel) || s.voices[Slot(channel)].ticket != ticket || s.backend != Audio::Backend::Mixer) return;
    int vol = static_cast<int>((volume < 0 ? 0.f : volume > 1 ? 1.f : volume) * MIX_MAX_VOLUME + 0.5f);
    if (channel == kMusic) Mix_VolumeMusic(vol);
    else Mix_Volume(channel, vol);
}

int AudioVoices::FreeChannel(int from, int to) {
    State& s = S();
    for (int c = from; c < to && c < Audio::kChannels; ++c)
        if (!Playing(c, s.voices[c].ticket)) return c;
    return -1;
}

int AudioVoices::OldestChannel(int from, int to) {
    State& s = S();
    int best = -1;
    for (int c = from; c < to && c < Audio::kChannels; ++c)
        if (best < 0 || s.voices[c].start < s.voices[best].start) best = c;
    return best;
}

double AudioVoices::StartedAt(int channel) { return ValidChannel(channel) ? S().voices[Slot(channel)].start : 0; }

void AudioVoices::Reset() {
    for (auto& v : S().voices) v = Voice{};
}

}  // namespace engine
