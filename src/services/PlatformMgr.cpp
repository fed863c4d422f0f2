// Sign-in, the leaderboard loads with their paging, and score posts over the game service in use.
#include "services/PlatformMgr.h"
#include "data/LocalFormat.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "services/FirebaseMgr.h"
#include "services/Services.h"

// Runs sign-in and then one leaderboard load at a time over the game service. Authenticate leads
// to GetRankInfo, which loads the player's own row and, from that load's action, the top rows.
// Both loads share cb, leaderboard, _rankList and maxResultCount, so starting one replaces the
// other. Answers reach OnScoresLoaded, which asks for further pages, then runs the action and
// tells the scene through hooks. Score posts and the service's own screens don't touch that state.
PlatformMgr* PlatformMgr::instance = nullptr;
PlatformMgr::Hooks PlatformMgr::hooks;

namespace {
using engine::Log;

std::string Fill(std::string_view format, const std::string& value) { return LocalFormat::Plain(format, {value}); }
}  // namespace

void PlatformMgr::Awake() {
    instance = this;
    Log::Info(std::string("GameService is available : ") + (Services::Game().IsAvailable() ? "True" : "False"));
}

void PlatformMgr::OnDestroy() {
    // A newer component may have taken instance over in its Awake; that one stays.
    if (instance == this) instance = nullptr;
}

bool PlatformMgr::IsGameServiceAuthenticated() const { return Services::Game().IsLocalUserAuthenticated(); }

void PlatformMgr::Authenticate() {
    if (isTryAuthAlready) {
        GetRankInfo();
        return;
    }
    // Set before the request goes out, so a call made while sign-in is still running only
    // refreshes the ranks.
    isTryAuthAlready = true;
    GameService& game = Services::Game();
    if (game.IsLocalUserAuthenticated()) {
        AfterSignIn();
        return;
    }
    game.AuthenticateLocalUser([this](bool success, const std::string& error) {
        if (success) {
            Log::Info("Sign-In Successfully");
            Log::Info("Local User Details : " + Services::Game().LocalUserDescription());
        } else {
            Log::Info("Sign-In Failed with error " + error);
        }
        // Runs after a failed sign-in too: the rank loads then run their actions at once, which
        // ends the busy indicator, and the cloud store is still started if needed.
        AfterSignIn();
    });
}

void PlatformMgr::AfterSignIn() {
    GetRankInfo();
    InitCloudSevice();
}

void PlatformMgr::GetRankInfo() {
    if (!isNeedRankInfo) {
        if (hooks.showRankProgress) hooks.showRankProgress(false);
        return;
    }
    if (hooks.showRankProgress) hooks.showRankProgress(true);
    GetMyRank(L_Competition, [this] {
        // Started from the first load's action because both loads use the same cb and _rankList;
        // run side by side, the second would displace the first.
        GetLeaderboardInfo(L_Competition, [this] {
            if (hooks.showRankProgress) hooks.showRankProgress(false);
            isNeedRankInfo = false;
        }, 20);
    });
}

void PlatformMgr::GetMyRank(const std::string& id, std::function<void()> action) {
    // Stored before the sign-in check, since RunPending runs whatever cb holds.
    cb = std::move(action);
    if (!IsGameServiceAuthenticated()) return RunPending();
    InitMyRank();
    _rankList.clear();
    leaderboard = Services::Game().CreateLeaderboard(id);
    if (!leaderboard) {
        Log::Info("leaderboard NULL");
        return;
    }
    // One row is wanted and one comes per page, so after the first row the list is full and
    // OnScoresLoaded asks for no more.
    maxResultCount = 1;
    leaderboard->MaxResults = 1;
    leaderboard->UserScope = LeaderboardUserScope::Global;
    leaderboard->LoadPlayerCenteredScores(Handler(leaderboard));
}

std::shared_ptr<Leaderboard> PlatformMgr::GetLeaderboardInfo(const std::string& id, std::function<void()> action,
                                                             int maxResultPerPage) {
    cb = std::move(action);
    if (!IsGameServiceAuthenticated()) {
        RunPending();
        return nullptr;
    }
    InitMyRank();
    _rankList.clear();
    leaderboard = Services::Game().CreateLeaderboard(id);
    if (!leaderboard) {
        Log::Info("leaderboard NULL");
        return nullptr;
    }
    // Keeps this load's object for the calls below and the return value, even if the answer comes
    // at once and its action replaces leaderboard.
    std::shared_ptr<Leaderboard> lb = leaderboard;
    maxResultCount = 100;
    lb->MaxResults = maxResultPerPage;
    lb->UserScope = LeaderboardUserScope::Global;
    lb->LoadTopScores(Handler(lb));
    return lb;
}

ScoresLoaded PlatformMgr::Handler(std::shared_ptr<Leaderboard> from) {
    // The handler holds its leaderboard, so an action that starts a new load cannot free the one still answering.
    return [this, from](const std::optional<std::vector<GameScore>>& scores, const std::optional<GameScore>& local,
                        const std::string& error) { OnScoresLoaded(from, scores, local, error); };
}

void PlatformMgr::RunPending() {
    // The action may start a new load that replaces cb, so it runs from a copy.
    if (auto action = cb) action();
}

void PlatformMgr::OnScoresLoaded(std::shared_ptr<Leaderboard> from, const std::optional<std::vector<GameScore>>& scores,
                                 const std::optional<GameScore>& localUserScore, const std::string& error) {
    Log::Info("Load leaderboard scores request finished.");
    Log::Info(Fill("Error= {0}.", error));
    if (from != leaderboard) {
        // A newer load took over; its action is the pending one, not this load's.
        Log::Info("An older leaderboard load finished after a newer one started; ignored.");
        return;
    }
    // Without scores the action still runs, so a failed load doesn't hold up the caller, but the
    // scene's list is not refilled.
    if (!scores) return RunPending();
    Log::Info(Fill("Totally {0} score entries were loaded.", std::to_string(scores->size())));
    Log::Info(Fill("Local user score= {0}.", localUserScore ? localUserScore->Description() : "NULL"));
    for (size_t i = 0; i < scores->size(); ++i) {
        const GameScore& s = (*scores)[i];
        Log::Info("[Index " + std::to_string(i) + "]: " + s.Description() + ".");
        // Cuts the last page to the limit: with pages of 30 and a limit of 100, the fourth adds
        // only 10.
        if (static_cast<int>(_rankList.size()) < maxResultCount) _rankList.emplace_back(s.rank, s.user.name, s.value);
    }
    // A full page means there may be more. With pages of 20, 45 rows arrive as 20, 20 and 5, and
    // the short page ends the load; a longer board stops after the fifth page because the list has
    // reached 100.
    if (static_cast<int>(scores->size()) == from->MaxResults && static_cast<int>(_rankList.size()) < maxResultCount) {
        if (localUserScore) SetMyRank(*localUserScore);
        from->LoadMoreScores(Handler(from));
        return;
    }
    if (localUserScore) SetMyRank(*localUserScore);
    RunPending();
    // The action may already have started the next load and emptied _rankList by now.
    if (hooks.initRankList) hooks.initRankList();
}

void PlatformMgr::InitMyRank() {
    if (!myRankInfo) myRankInfo = RankInfo(0, "---", 0);
}

void PlatformMgr::SetMyRank(int32_t rank, const std::string& name, int64_t value) {
    InitMyRank();
    *myRankInfo = RankInfo(rank, name, value);
}

void PlatformMgr::SetMyRank(const GameScore& score) {
    Log::Info("score.User.Name -> " + score.user.name);
    Log::Info("score.User.Identifier -> " + score.user.identifier);
    Log::Info("score.User.Alias -> " + score.user.alias);
    Log::Info("score.Rank -> " + std::to_string(score.rank));
    Log::Info("score.Value -> " + std::to_string(score.value));
    Log::Info("score.FormattedValue -> " + score.formattedValue);
    SetMyRank(score.rank, score.user.name, score.value);
}

void PlatformMgr::ReportScore(const std::string& id, int64_t score, std::function<void()> action,
                              const std::string& runJson) {
    // Logged before the sign-in check, so scores of signed-out players are counted too.
    if (score > 0 && FirebaseMgr::instance) FirebaseMgr::instance->LogPostScore(static_cast<int32_t>(score));
    if (score <= 0 || !IsGameServiceAuthenticated()) {
        if (action) action();
        return;
    }
    // The callback captures copies and not this, so it doesn't depend on the component still
    // existing; action runs on success and failure alike.
    Services::Game().ReportScoreWithRun(score, id, runJson, [id, score, action](bool success, const std::string& error) {
        if (success) {
            Log::Info(Fill("Request to report score to leaderboard with GID= {0} finished successfully.", id));
            Log::Info(Fill("New score= {0}.", std::to_string(score)));
        } else {
            Log::Info(Fill("Request to report score to leaderboard with GID= {0} failed.", id));
            Log::Info(Fill("Error= {0}.", error));
        }
        if (action) action();
    });
}

void PlatformMgr::ShowLeaderboardsUI(const std::string& id) {
    if (!IsGameServiceAuthenticated()) return;
    Services::Game().ShowLeaderboardUI(id, [](const std::string& error) {
        Log::Info("Leaderboard view dismissed.");
        Log::Info(Fill("Error= {0}.", error));
    });
}

void PlatformMgr::ShowAchievementsUI() {
    if (!IsGameServiceAuthenticated()) return;
    Services::Game().ShowAchievementsUI([](const std::string& error) {
        Log::Info("Achievements view dismissed.");
        if (!error.empty()) Log::Info(Fill("Error= {0}.", error));
    });
}

void PlatformMgr::SetDummyRankList() {
    InitMyRank();
    std::vector<RankInfo> rows;
    for (int i = 0; i < 20; ++i) rows.emplace_back(0, "Player " + std::to_string(i + 1), engine::Random::Range(1, 100000));
    myRankInfo->point = engine::Random::Range(1, 100000);
    myRankInfo->userName = "Me";
    rows.push_back(*myRankInfo);
    // Equal points keep their order, so the player's row, added last, comes below sample rows with
    // the same points.
    std::stable_sort(rows.begin(), rows.end(), [](const RankInfo& a, const RankInfo& b) { return a.point > b.point; });
    for (size_t i = 0; i < rows.size(); ++i) {
        // Ranks follow position, so points of 900, 500 and 500 get 1, 2 and 3. The name test picks
        // out the player's row, as the others are called "Player 1" to "Player 20".
        rows[i].rank = static_cast<int32_t>(i + 1);
        if (rows[i].userName == "Me" && rows[i].point == myRankInfo->point) myRankInfo->rank = rows[i].rank;
    }
    _rankList = std::move(rows);
}
