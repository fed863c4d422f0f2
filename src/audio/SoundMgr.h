// Sound effects by name through the low-latency player, and the music tracks in a shuffled list.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/OwnedHook.h"

namespace engine {
class AudioSource;
}

struct AudioData {
    std::string name;
    int ptr = 0;  // the native player's handle
};

class SoundMgr : public engine::Component {
public:
    static SoundMgr* instance;

    float bgmVol = 1;
    float fxVol = 1;
    // Set in the scene: the effects and the music tracks (a clip's name is its effect's or track's name).
    std::vector<std::shared_ptr<engine::AudioClip>> _sfxAudioClip;
    std::vector<std::shared_ptr<engine::AudioClip>> _bgmAudioClip;
    engine::AudioSource* currentBgm = nullptr;
    std::map<std::string, engine::AudioSource*> _sound;
    std::vector<engine::AudioSource*> _bgm;
    std::vector<AudioData> _audioData;
    bool isInit = false;
    int bgmIdx = 0;
    // The current scene's settings screen shows the playing track's name through this (set by that screen).
    static engine::OwnedHook<void(const std::string& trackName)> bgmLabelHook;
    // Told of every effect that plays (name and volume); tests and the autoplayer listen here.
    static std::function<void(const std::string& name, float volume)> sfxListener;

    void Awake() override;
    void OnDestroy() override;

    void Init();
    void PlaySfx(const std::string& name, bool isLoop = false, float volumeAdjust = 1.0f);
    engine::AudioSource* PlayBgm(const std::string& name, bool isLoop);
    void StartPlayBgmList();
    void StopPlayBgmList();
    // Sound on or off: both volumes to 1 or 0, applied to the playing track at once.
    void ApplySoundSetting(bool isSoundOn);
    std::string CurrentBgmName() const;

    // Loads every .ogg/.wav of a folder as clips named after the file (without extension).
    static std::vector<std::shared_ptr<engine::AudioClip>> LoadFolder(const std::string& dir, bool streaming);

private:
    void ShuffleBgmList();
    engine::Routine PlayBgmList(std::string name);
    engine::Routine StartMusicLater();
    engine::RoutineId bgmRoutine_ = 0;
    engine::Object* container_ = nullptr;
};
