// Reward pictures: a tapped reward picture is recorded as rewarded and then started.
#include "services/AdMgr.h"

#include "data/DataMgr.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "screens/GameMgr.h"

AdMgr* AdMgr::instance = nullptr;
engine::OwnedHook<void(int)> AdMgr::startStageInMainScene;

void AdMgr::Awake() { instance = this; }

void AdMgr::OnDestroy() {
    // An instance that has already been replaced must not clear its successor's pointer.
    if (instance == this) instance = nullptr;
}

AdMgr* AdMgr::Ensure() {
    if (instance) return instance;
    // The component lives on the DataMgr object; without one the caller gets null.
    engine::Object* host = engine::Scenes::Find("DataMgr");
    if (!host) {
        engine::Log::Error("AdMgr Error -> no data manager to live with");
        return nullptr;
    }
    return host->AddComponent<AdMgr>();
}

bool AdMgr::ShowRewardedAd(AdRewardType rewardType) {
    adRewardType = rewardType;
    // The true below means only that the routine was started; the reward is paid at the end of the
    // frame, and the checks there can still refuse it.
    StartRoutine(PayAdReward());
    return true;
}

engine::Routine AdMgr::PayAdReward() {
    co_await engine::EndOfFrame();
    if (adRewardType != AdRewardType::PLAY_PICTURE) co_return;
    DataMgr* d = DataMgr::instance;
    if (!d) co_return;
    const int num = d->rewardPictureNum;
    if (num < 1 || num > DataMgr::kStageCount) {
        engine::Log::Error("AdMgr Error -> no picture " + std::to_string(num) + " to reward");
        co_return;
    }
    // Recorded before starting, on both paths below, so the picture counts as rewarded even when
    // the main scene cannot start it.
    d->AddRewardedPicture(num);
    if (d->currentScene == SCENE::Main) {
        if (startStageInMainScene) startStageInMainScene(num);
        else engine::Log::Error("AdMgr Error -> the main scene cannot start a picture");
        co_return;
    }
    d->ingGame = nullptr;
    d->currentStageNum = num;
    if (GameMgr::instance) GameMgr::instance->Init();
}
