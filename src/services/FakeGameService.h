// An in-memory game service for tests and file-less runs: scripted sign-in, rows set directly, every call counted.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/GameService.h"
#include "services/LeaderboardFile.h"

class FakeGameService : public GameService {
public:
    // Behaviour
    bool available = true;
    bool signInSucceeds = true;
    bool signedIn = false;
    bool reportSucceeds = true;
    // Every load answers without a page, as a failed request does.
    bool loadsFail = false;
    std::string leaderboardId = "COMPETITION";  // CreateLeaderboard gives none for any other identifier
    std::string playerId = "local-player";
    std::string playerName = "Tester";
    // When set, completions wait in `pending` until RunPending(), as a service answering later would.
    bool holdCompletions = false;

    // The rows; tests add players straight into board.entries.
    LeaderboardFile board;

    // What happened
    int signInCalls = 0;
    std::vector<int64_t> reported;   // every score the game posted
    int pageLoads = 0;               // player-centred, top and further pages together
    std::vector<int> pageSizes;      // page size of every load, in order
    std::deque<std::function<void()>> pending;

    // Runs the held completions (and those they cause) until none is left; returns how many ran.
    int RunPending();

    bool IsAvailable() const override { return available; }
    bool IsLocalUserAuthenticated() const override { return signedIn; }
    void AuthenticateLocalUser(ServiceDone done) override;
    std::string LocalUserDescription() const override { return "[FakeUser] " + playerName; }
    std::shared_ptr<Leaderboard> CreateLeaderboard(const std::string& globalId) override;
    void ReportScore(int64_t score, const std::string& globalId, ServiceDone done) override;
    void ShowLeaderboardUI(const std::string& globalId, std::function<void(const std::string&)> done) override;
    void ShowAchievementsUI(std::function<void(const std::string&)> done) override;

    void Deliver(std::function<void()> f);
};
