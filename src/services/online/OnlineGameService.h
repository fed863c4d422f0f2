// The game service on the game server: sign-in by device id, leaderboard pages from the server, and score posts
// (with the rank game's run, so the server can replay it) through the outbox, so that none is lost while away.
#pragma once
#include <memory>
#include <string>

#include "services/GameService.h"
#include "services/online/Outbox.h"
#include "services/online/ServerClient.h"

class OnlineGameService : public GameService {
public:
    OnlineGameService(std::shared_ptr<ServerClient> client, std::shared_ptr<Outbox> outbox, bool declineSignIn);

    bool IsAvailable() const override { return true; }
    bool IsLocalUserAuthenticated() const override { return signedIn_; }
    void AuthenticateLocalUser(ServiceDone done) override;
    std::string LocalUserDescription() const override;
    std::shared_ptr<Leaderboard> CreateLeaderboard(const std::string& globalId) override;
    void ReportScore(int64_t score, const std::string& globalId, ServiceDone done) override;
    void ReportScoreWithRun(int64_t score, const std::string& globalId, const std::string& runJson,
                            ServiceDone done) override;
    void ShowLeaderboardUI(const std::string& globalId, std::function<void(const std::string&)> done) override;
    void ShowAchievementsUI(std::function<void(const std::string&)> done) override;

    // One leaderboard row from the server's JSON ({rank, playerId, name, score}); none when malformed.
    static std::optional<GameScore> RowFromJson(const nlohmann::json& row);

private:
    std::shared_ptr<ServerClient> client_;
    std::shared_ptr<Outbox> outbox_;
    bool declineSignIn_ = false;
    bool signedIn_ = false;
};
