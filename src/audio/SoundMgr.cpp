// Effects play through the native player; music tracks play one after another with a second between them.
#include "audio/SoundMgr.h"

#include <algorithm>
#include <filesystem>

#include "data/DataMgr.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NativeAudio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "puzzle/BoardSound.h"

using namespace engine;

// Keeps one live manager that other code reaches through hooks, and turns clip names into playing
// sounds. Awake only installs the hooks; Init, run once the data is ready, loads the effects into
// the native player and gives each music track its own AudioSource. The music then runs as a
// chain: StartPlayBgmList picks a track and starts PlayBgmList, which waits for its end and calls
// StartPlayBgmList again. Volumes and the music switch are separate: a volume of 0 mutes, while
// isBgmOn decides whether a track starts.
SoundMgr* SoundMgr::instance = nullptr;
engine::OwnedHook<void(const std::string&)> SoundMgr::bgmLabelHook;
std::function<void(const std::string&, float)> SoundMgr::sfxListener;

void SoundMgr::Awake() {
    instance = this;
    NativeAudio::Initialise(3);
    BoardSound::SetPlayer(this, [](const std::string& name, bool isLoop, float volume) {
        if (instance) instance->PlaySfx(name, isLoop, volume);
    });
    // The data manager starts the sound once its data has loaded.
    DataMgr::soundMgrInit = [] {
        if (instance) instance->Init();
    };
}

void SoundMgr::OnDestroy() {
    // If a newer manager has already taken over in Awake, the hooks belong to it and must survive
    // the destruction of this older one.
    if (instance != this) return;
    instance = nullptr;
    BoardSound::ResetPlayer(this);
    DataMgr::soundMgrInit = nullptr;
}

std::vector<std::shared_ptr<AudioClip>> SoundMgr::LoadFolder(const std::string& dir, bool streaming) {
    std::vector<std::string> files;
    std::error_code ec;
    // With the error code, a missing folder gives an empty list instead of an exception.
    // Extensions are compared exactly, so a file ending in ".OGG" is passed over.
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
        auto ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".ogg" || ext == ".wav")) files.push_back(e.path().string());
    }
    std::sort(files.begin(), files.end());  // a stable order on every machine
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (auto& f : files) {
        std::string err;
        auto clip = AudioClip::Load(f, streaming, &err);
        if (!clip) {
            Log::Warning("Sound load failed -> " + f + ": " + err);
            continue;
        }
        clip->name = std::filesystem::path(f).stem().string();
        clips.push_back(clip);
    }
    return clips;
}

void SoundMgr::Init() {
    if (isInit) return;
    container_ = Scenes::Find("Sound");
    if (!container_) container_ = Object::Create("Sound", gameObject());
    _sound.clear();
    _bgm.clear();
    NativeAudio::Initialise(3);
    _audioData.clear();
    for (auto& clip : _sfxAudioClip) _audioData.push_back({clip->name, NativeAudio::Load(clip)});
    for (auto& clip : _bgmAudioClip) {
        // An object of the track's name that is already in the scene is reused with its
        // AudioSource. The name is also the key in _sound, so two tracks of one name would share a
        // single entry.
        Object* obj = Scenes::Find(clip->name);
        if (!obj) obj = Object::Create(clip->name, container_);
        else obj->SetParent(container_);
        auto* src = obj->GetComponent<AudioSource>();
        if (!src) src = obj->AddComponent<AudioSource>();
        src->clip = clip;
        obj->name = clip->name;
        _sound[clip->name] = src;
        _bgm.push_back(src);
    }
    bool soundOn = DataMgr::instance ? DataMgr::instance->isSoundOn : true;
    bgmVol = fxVol = soundOn ? 1.f : 0.f;
    ShuffleBgmList();
    PlaySfx("intro", false, 1.0f);
    StartRoutine(StartMusicLater());
    isInit = true;
}

Routine SoundMgr::StartMusicLater() {
    co_await Seconds(4);
    StartPlayBgmList();
}

void SoundMgr::ShuffleBgmList() {
    std::vector<AudioSource*> shuffled;
    while (!_bgm.empty()) {
        // Draws one of the remaining tracks at a time, which keeps every track exactly once. The
        // index is used directly, so the range must exclude its upper bound.
        int i = Random::Range(0, static_cast<int>(_bgm.size()));
        shuffled.push_back(_bgm[i]);
        _bgm.erase(_bgm.begin() + i);
    }
    _bgm = std::move(shuffled);
}

void SoundMgr::PlaySfx(const std::string& name, bool isLoop, float volumeAdjust) {
    // Muted effects end here, so sfxListener does not hear of them either.
    if (fxVol == 0) return;
    for (const auto& d : _audioData) {
        if (d.name == name) {
            NativeAudio::Play(d.ptr, fxVol * volumeAdjust, 0, 0, isLoop);
            if (sfxListener) sfxListener(name, fxVol * volumeAdjust);
            return;
        }
    }
    Log::Info("NO SOUND -> " + name);
    auto it = _sound.find(name);
    if (it != _sound.end()) {
        it->second->SetVolume(fxVol * volumeAdjust);
        it->second->loop = isLoop;
        it->second->Play();
        if (sfxListener) sfxListener(name, fxVol * volumeAdjust);
    } else {
        Log::Info("NO SOUND -> " + name);
    }
}

AudioSource* SoundMgr::PlayBgm(const std::string& name, bool isLoop) {
    if (currentBgm) currentBgm->Stop();
    // The old track is stopped before this test, so a call with music switched off still silences
    // it. The null result also ends the chain in PlayBgmList.
    if (DataMgr::instance && !DataMgr::instance->isBgmOn) return nullptr;
    auto it = _sound.find(name);
    if (it == _sound.end()) {
        Log::Info("NO SOUND -> " + name);
        return nullptr;
    }
    AudioSource* src = it->second;
    src->SetVolume(bgmVol);
    currentBgm = src;
    src->loop = isLoop;
    src->Play();
    return src;
}

void SoundMgr::StartPlayBgmList() {
    StopPlayBgmList();
    if (DataMgr::instance && !DataMgr::instance->isBgmOn) return;
    if (_bgm.empty()) return;
    // The index moves on after each start and wraps here: with three tracks it goes 0, 1, 2, then
    // 3 becomes 0. The list is not shuffled again, so each round has the same order.
    if (bgmIdx >= static_cast<int>(_bgm.size())) bgmIdx = 0;
    std::string name = _bgm[bgmIdx]->gameObject()->name;
    bgmRoutine_ = StartRoutine(PlayBgmList(name));
    bgmIdx++;
    SCENE scene = DataMgr::instance ? DataMgr::instance->currentScene : SCENE::Title;
    if (scene != SCENE::Title && bgmLabelHook) bgmLabelHook(CurrentBgmName());
}

Routine SoundMgr::PlayBgmList(std::string name) {
    AudioSource* a = PlayBgm(name, false);
    if (!a) co_return;
    co_await Until([a] { return !a->isPlaying(); });
    co_await Seconds(1);
    StartPlayBgmList();
}

void SoundMgr::StopPlayBgmList() {
    if (currentBgm) currentBgm->Stop();
    // Stopping the source alone is not enough: PlayBgmList waits for the track to fall silent and
    // would start the next one a second later.
    if (bgmRoutine_) {
        StopRoutine(bgmRoutine_);
        bgmRoutine_ = 0;
    }
}

void SoundMgr::ApplySoundSetting(bool isSoundOn) {
    bgmVol = fxVol = isSoundOn ? 1.f : 0.f;
    // A muted track keeps playing silently, so the list still advances and the sound returns in
    // mid-track when switched on.
    if (currentBgm) currentBgm->SetVolume(bgmVol);
}

std::string SoundMgr::CurrentBgmName() const { return currentBgm ? currentBgm->gameObject()->name : ""; }
