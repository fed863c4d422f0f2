// The platform's game service (sign-in, the leaderboard, score posts) and its cloud key-value store.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "services/CloudData.h"
#include "services/CloudStore.h"
#include "services/GameService.h"
#include "services/RankInfo.h"

class PlatformMgr : public engine::Component {
public:
    static PlatformMgr* instance;
    inline static const std::string L_Competition = "COMPETITION";

    // What the scenes connect; each scene sets its hooks when it starts and clears them when it goes.
    struct Hooks {
        // The main scene's rank-page busy indicator (true shows it).
        std::function<void(bool visible)> showRankProgress;
        // The main scene's rank list: fill it again from _rankList and myRankInfo.
        std::function<void()> initRankList;
        // The settings screen of the current scene: refresh its saved-date line.
        std::function<void()> setSavedDataInfo;
    };
    static Hooks hooks;

    // Game service
    bool isNeedRankInfo = true;
    bool IsNeedRankInfo() const { return isNeedRankInfo; }
    void SetIsNeedRankInfo(bool v) { isNeedRankInfo = v; }
    bool isTryAuthAlready = false;
    std::vector<RankInfo> _rankList;
    std::optional<RankInfo> myRankInfo;
    int maxResultCount = 100;
    std::shared_ptr<Leaderboard> leaderboard;
    std::function<void()> cb;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    // Pausing sends the analytics batch and what waits in the outbox.
    void OnApplicationPause(bool paused) override;

    // Every start of the main scene: signs in once per run, later only refreshes the rank data when needed.
    void Authenticate();
    bool IsGameServiceAuthenticated() const;
    void GetRankInfo();
    // Loads the player's own row of leaderboard id, then runs cb.
    void GetMyRank(const std::string& id, std::function<void()> cb);
    // Loads up to 100 top rows of id in pages of maxResultPerPage, then runs cb; none when nothing is loaded.
    std::shared_ptr<Leaderboard> GetLeaderboardInfo(const std::string& id, std::function<void()> cb, int maxResultPerPage);
    // Posts a score above 0 (and logs it to analytics), then runs cb.
    // runJson: the rank game's run record, for a service that replays it to check the score ("" for none).
    void ReportScore(const std::string& id, int64_t score, std::function<void()> cb, const std::string& runJson = "");
    void InitMyRank();
    void SetMyRank(int32_t rank, const std::string& name, int64_t value);
    void SetMyRank(const GameScore& score);
    void ShowLeaderboardsUI(const std::string& id);
    void ShowAchievementsUI();
    // Twenty sample rows and the player's own row, sorted by points: for looking at the rank list without a service.
    void SetDummyRankList();

    // Cloud store
    void InitCloudSevice();
    void SynchroniseDataWithCloud();
    std::optional<std::string> ReadStringFromCloud(CLOUD_DATA type);
    void SaveStringToCloud(CLOUD_DATA type, const std::string& str);
    void RemoveKeyFromCloud(CLOUD_DATA type);
    engine::Routine DelayAndRefreshSavedDataInfo(float d);

private:
    void AfterSignIn();
    void OnScoresLoaded(std::shared_ptr<Leaderboard> from, const std::optional<std::vector<GameScore>>& scores,
                        const std::optional<GameScore>& localUserScore, const std::string& error);
    ScoresLoaded Handler(std::shared_ptr<Leaderboard> from);
    void RunPending();
    void OnCloudInitialised(bool success);
    void OnCloudSynchronised(bool success);
    void OnCloudChanged(CloudChangeReason reason, const std::optional<std::vector<std::string>>& keys);

    int cloudInitId_ = 0, cloudSyncId_ = 0, cloudChangeId_ = 0;
};
