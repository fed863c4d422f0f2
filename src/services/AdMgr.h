// Reward pictures: a tapped reward picture is recorded as rewarded and then started.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/OwnedHook.h"

enum class AdRewardType { NONE = 0, PLAY_PICTURE = 1 };

class AdMgr : public engine::Component {
public:
    static AdMgr* instance;
    AdRewardType adRewardType = AdRewardType::NONE;

    // How the main scene starts a picture as a new puzzle; set by the main scene's controller.
    static engine::OwnedHook<void(int num)> startStageInMainScene;

    void Awake() override;
    void OnDestroy() override;

    // Stores the type and pays the reward at the end of this frame; always true.
    bool ShowRewardedAd(AdRewardType rewardType);
    // The instance, added to the data manager's object when the template made none.
    static AdMgr* Ensure();

private:
    engine::Routine PayAdReward();
};
