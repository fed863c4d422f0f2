// A component that plays one clip: volume, loop, play, stop, is-playing.
#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void SetVolume(float v);
    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip.
    double time() const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float volume_ = 1;
    int channel_ = -1;  // mixer channel, -1 when none
    bool music_ = false;
    double started_ = -1;  // clock of the start (null backend and time())
    uint64_t ticket_ = 0;
};

}  // namespace engine
