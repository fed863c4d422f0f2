// The in-memory game service: pages are cut from the rows exactly as the local file back end cuts them.
#include "services/FakeGameService.h"

#include <algorithm>

namespace {
// Plays the game service from memory: sign-ins, posts and page loads follow the scripted flags,
// and the rows live in the service's board. Load, sign-in and post completions pass through
// Deliver, which runs them at once or queues them for RunPending. A leaderboard object holds a
// plain pointer to its service, which must outlive it, and remembers its own next row for further
// pages.
class FakeLeaderboard : public Leaderboard {
public:
    explicit FakeLeaderboard(FakeGameService* s) : s_(s) {}
    void LoadPlayerCenteredScores(ScoresLoaded done) override {
        Serve(s_->board.CentredStart(s_->playerId, Size()), std::move(done));
    }
    void LoadTopScores(ScoresLoaded done) override { Serve(0, std::move(done)); }
    void LoadMoreScores(ScoresLoaded done) override { Serve(next_, std::move(done)); }

private:
    // Read at each load, with at least one row: a MaxResults of 0 or -5 gives 1, while pageSizes
    // records the raw value.
    size_t Size() const { return static_cast<size_t>(std::max(1, MaxResults)); }
    void Serve(size_t start, ScoresLoaded done) {
        s_->pageLoads++;
        s_->pageSizes.push_back(MaxResults);
        // A failed load has already been counted and leaves next_ alone, so LoadMoreScores can ask
        // for the same page again.
        if (!s_->signedIn || s_->loadsFail) {
            s_->Deliver([done] { done(std::nullopt, std::nullopt, "load failed"); });
            return;
        }
        std::vector<GameScore> page = s_->board.Page(start, Size());
        // With 30 rows and pages of 25, a top load sets this to 25, the next page holds 5 rows and
        // sets 30, and the one after is empty.
        next_ = start + page.size();
        std::optional<GameScore> mine = s_->board.ScoreOf(s_->playerId);
        s_->Deliver([done, page, mine] { done(page, mine, ""); });
    }
    FakeGameService* s_;
    size_t next_ = 0;
};
}  // namespace

void FakeGameService::Deliver(std::function<void()> f) {
    if (holdCompletions) pending.push_back(std::move(f));
    else f();
}

int FakeGameService::RunPending() {
    int n = 0;
    while (!pending.empty()) {
        // Taken out of the queue before it runs, because a completion may call Deliver and add to
        // the queue.
        auto f = std::move(pending.front());
        pending.pop_front();
        f();
        ++n;
    }
    return n;
}

void FakeGameService::AuthenticateLocalUser(ServiceDone done) {
    signInCalls++;
    // Changes at once even when the completion is held; a refused sign-in also ends an earlier
    // one.
    signedIn = signInSucceeds;
    bool ok = signInSucceeds;
    Deliver([done, ok] { done(ok, ok ? "" : "sign-in refused"); });
}

std::shared_ptr<Leaderboard> FakeGameService::CreateLeaderboard(const std::string& globalId) {
    if (globalId != leaderboardId) return nullptr;
    return std::make_shared<FakeLeaderboard>(this);
}

void FakeGameService::ReportScore(int64_t score, const std::string& globalId, ServiceDone done) {
    // Refused scores are recorded too. The list's length then serves as the posting time, so later
    // posts get higher times and rank behind earlier ones in a tie.
    reported.push_back(score);
    bool ok = reportSucceeds && signedIn && globalId == leaderboardId;
    if (ok) board.Post(playerId, playerName, score, static_cast<int64_t>(reported.size()));
    Deliver([done, ok] { done(ok, ok ? "" : "report refused"); });
}

void FakeGameService::ShowLeaderboardUI(const std::string&, std::function<void(const std::string&)> done) {
    if (done) done("");
}

void FakeGameService::ShowAchievementsUI(std::function<void(const std::string&)> done) {
    if (done) done("");
}
