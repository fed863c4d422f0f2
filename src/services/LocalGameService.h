// The game service on one machine: sign-in of the operating-system user and a leaderboard file in the persistent folder.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "services/GameService.h"

class LocalGameService : public GameService {
public:
    struct Config {
        std::string filePath;        // the leaderboard file
        std::string leaderboardId;   // the one leaderboard it serves
        std::string playerId;
        std::string playerName;
        bool declineSignIn = false;  // the player turns the sign-in request down
        std::function<int64_t()> clock;  // seconds since the epoch
    };
    explicit LocalGameService(Config config);

    bool IsAvailable() const override { return true; }
    bool IsLocalUserAuthenticated() const override;
    void AuthenticateLocalUser(ServiceDone done) override;
    std::string LocalUserDescription() const override;
    std::shared_ptr<Leaderboard> CreateLeaderboard(const std::string& globalId) override;
    void ReportScore(int64_t score, const std::string& globalId, ServiceDone done) override;
    void ShowLeaderboardUI(const std::string& globalId, std::function<void(const std::string&)> done) override;
    void ShowAchievementsUI(std::function<void(const std::string&)> done) override;

    // The user name of the operating-system account running the game ("Player" when it has none).
    static std::string OsUserName();

    struct State;

private:
    std::shared_ptr<State> s_;
};
