// The platform's game service as the game uses it: the local user, leaderboards by global identifier, score posts.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct GameUser {
    std::string name;
    std::string identifier;
    std::string alias;
};

// One row of a leaderboard as the service delivers it.
struct GameScore {
    int rank = 0;
    int64_t value = 0;
    std::string formattedValue;
    GameUser user;
    std::string Description() const;
};

enum class LeaderboardUserScope { Global, FriendsOnly };

// Completion of a load: the page (none when the load failed), the local user's score (none when the user has
// no score on this leaderboard), and an error text (empty on success).
using ScoresLoaded =
    std::function<void(const std::optional<std::vector<GameScore>>& scores, const std::optional<GameScore>& localUserScore,
                       const std::string& error)>;
// Completion of a sign-in or a score post: success flag and error text.
using ServiceDone = std::function<void(bool success, const std::string& error)>;

// A leaderboard object of one load: page size and scope are set before loading; each load completes once.
class Leaderboard {
public:
    virtual ~Leaderboard() = default;
    int MaxResults = 25;
    LeaderboardUserScope UserScope = LeaderboardUserScope::Global;
    // The page holding the local user; the top page when the user has no score.
    virtual void LoadPlayerCenteredScores(ScoresLoaded done) = 0;
    virtual void LoadTopScores(ScoresLoaded done) = 0;
    // The page after the last one loaded.
    virtual void LoadMoreScores(ScoresLoaded done) = 0;
};

class GameService {
public:
    virtual ~GameService() = default;
    virtual bool IsAvailable() const = 0;
    virtual bool IsLocalUserAuthenticated() const = 0;
    virtual void AuthenticateLocalUser(ServiceDone done) = 0;
    virtual std::string LocalUserDescription() const = 0;
    // None when the identifier names no leaderboard the service knows.
    virtual std::shared_ptr<Leaderboard> CreateLeaderboard(const std::string& globalId) = 0;
    virtual void ReportScore(int64_t score, const std::string& globalId, ServiceDone done) = 0;
    // A rank game's score with the record of how it was played (JSON), for services that check scores by replaying
    // them; the others take the score alone.
    virtual void ReportScoreWithRun(int64_t score, const std::string& globalId, const std::string& runJson,
                                    ServiceDone done) {
        ReportScore(score, globalId, std::move(done));
    }
    // The service's own views; done gets the error text ("" when none) when the view closes.
    virtual void ShowLeaderboardUI(const std::string& globalId, std::function<void(const std::string&)> done) = 0;
    virtual void ShowAchievementsUI(std::function<void(const std::string&)> done) = 0;
};
