// Playing a clip from a component on a mixer channel (or the streamed-music slot).
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioVoices.h"
#include "engine/audio/NativeAudio.h"

#include <cmath>

namespace engine {

// Plays one clip at a time through AudioVoices and remembers the channel and ticket of that play.
// Play begins with Stop, so a restart never leaves the earlier sound running, and a ticket of 0
// means nothing was started. Disabling or destroying the component also ends the sound.
void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::SetVolume(float v) {
    volume_ = v < 0 ? 0 : v > 1 ? 1 : v;
    if (ticket_) AudioVoices::SetVolume(channel_, ticket_, volume_);
}

void AudioSource::Play() {
    Stop();
    if (!clip) return;
    music_ = clip->streaming();
    // Sources share the channels after the effect player's tracks.
    int from = NativeAudio::TrackCount();
    channel_ = music_ ? AudioVoices::kMusic : AudioVoices::FreeChannel(from, Audio::kChannels);
    // With no free channel, the longest-running sound gives way. The music slot is -2, so it
    // passes both tests for -1.
    if (channel_ == -1) channel_ = AudioVoices::OldestChannel(from, Audio::kChannels);
    if (channel_ == -1) return;
    ticket_ = AudioVoices::Start(channel_, *clip, volume_, 0, 0, loop);
    started_ = Audio::Now();
}

void AudioSource::Stop() {
    if (ticket_) AudioVoices::Stop(channel_, ticket_);
    ticket_ = 0;
    channel_ = -1;
    started_ = -1;
}

bool AudioSource::isPlaying() const { return ticket_ && AudioVoices::Playing(channel_, ticket_); }

double AudioSource::time() const {
    if (!isPlaying() || !clip || clip->length() <= 0) return 0;
    double t = Audio::Now() - started_;
    // After 7.5 seconds a looping 3-second clip is at 1.5, a single play at 3.
    return loop ? std::fmod(t, clip->length()) : std::min(t, clip->length());
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
