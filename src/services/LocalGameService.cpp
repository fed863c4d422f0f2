// Local sign-in and leaderboard pages served from the leaderboard file, read afresh for every request.
#include "services/LocalGameService.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/FileLock.h"
#include "engine/platform/Paths.h"
#include "services/LeaderboardFile.h"

// Signs in the local user, posts scores and serves leaderboard pages, calling each callback before
// the method returns. The service and the boards it creates share one State, so sign-in and a
// switch to the in-memory board are seen by both, and a board stays usable after the service is
// gone. Page loads and ReportScore are refused until AuthenticateLocalUser has succeeded. Both get
// their rows through State::Read, which builds a new LeaderboardFile each time.
struct LocalGameService::State {
    Config config;
    bool signedIn = false;

    // Set once the configured file turns out not to be one the game wrote: from then on the board lives here.
    bool inMemory = false;
    // Rows of the in-memory board: empty at first, then replaced as a whole by each ReportScore.
    std::vector<LeaderboardEntry> memory;

    LeaderboardFile Read() {
        LeaderboardFile f(config.filePath, config.leaderboardId);
        // Once inMemory is set the file is not loaded again, and the rows come from memory
        // instead.
        if (!inMemory && f.Load() == LeaderboardFile::LoadResult::Foreign) inMemory = true;
        if (inMemory) f.entries = memory;
        return f;
    }
};

namespace {
const char* kNotSignedIn = "The local user is not signed in.";

class LocalLeaderboard : public Leaderboard {
public:
    explicit LocalLeaderboard(std::shared_ptr<LocalGameService::State> s) : s_(std::move(s)) {}

    void LoadPlayerCenteredScores(ScoresLoaded done) override {
        if (!s_->signedIn) return done(std::nullopt, std::nullopt, kNotSignedIn);
        LeaderboardFile f = s_->Read();
        Serve(f, f.CentredStart(s_->config.playerId, PageSize()), std::move(done));
    }
    void LoadTopScores(ScoresLoaded done) override {
        if (!s_->signedIn) return done(std::nullopt, std::nullopt, kNotSignedIn);
        Serve(s_->Read(), 0, std::move(done));
    }
    void LoadMoreScores(ScoresLoaded done) override {
        if (!s_->signedIn) return done(std::nullopt, std::nullopt, kNotSignedIn);
        // loaded_ is needed beside next_, because next_ is also 0 after a first page that came
        // back empty.
        if (!loaded_) return done(std::nullopt, std::nullopt, "No page was loaded before.");
        Serve(s_->Read(), next_, std::move(done));
    }

private:
    // A zero or negative MaxResults becomes 1; cast directly, a negative one would turn into a
    // huge page size.
    size_t PageSize() const { return static_cast<size_t>(std::max(1, MaxResults)); }
    void Serve(const LeaderboardFile& f, size_t start, ScoresLoaded done) {
        std::vector<GameScore> page = f.Page(start, PageSize());
        loaded_ = true;
        // Moves on by the rows really returned: a start of 20 and a page of 7 rows give 27, even
        // if 25 were asked for. It is set before the callback, so the callback may itself ask for
        // more.
        next_ = start + page.size();
        done(page, f.ScoreOf(s_->config.playerId), "");
    }

    std::shared_ptr<LocalGameService::State> s_;
    bool loaded_ = false;
    size_t next_ = 0;
};
}  // namespace

LocalGameService::LocalGameService(Config config) : s_(std::make_shared<State>()) {
    s_->config = std::move(config);
    if (s_->config.playerName.empty()) s_->config.playerName = OsUserName();
    // ReportScore calls the clock without testing it, so an empty one has to be replaced here.
    if (!s_->config.clock) s_->config.clock = [] { return static_cast<int64_t>(std::time(nullptr)); };
}

bool LocalGameService::IsLocalUserAuthenticated() const { return s_->signedIn; }

void LocalGameService::AuthenticateLocalUser(ServiceDone done) {
    if (s_->config.declineSignIn) {
        // Declining also ends an earlier sign-in.
        s_->signedIn = false;
        return done(false, "The player declined to sign in.");
    }
    s_->signedIn = true;
    done(true, "");
}

std::string LocalGameService::LocalUserDescription() const {
    return "[LocalUser] Name=" + s_->config.playerName + " Identifier=" + s_->config.playerId +
           " Authenticated=" + (s_->signedIn ? "True" : "False");
}

std::shared_ptr<Leaderboard> LocalGameService::CreateLeaderboard(const std::string& globalId) {
    // Any other id gives a null pointer, which the caller has to test for.
    if (globalId != s_->config.leaderboardId) return nullptr;
    return std::make_shared<LocalLeaderboard>(s_);
}

void LocalGameService::ReportScore(int64_t score, const std::string& globalId, ServiceDone done) {
    if (!s_->signedIn) return done(false, kNotSignedIn);
    if (globalId != s_->config.leaderboardId) return done(false, "Unknown leaderboard " + globalId + ".");
    // Read, post and write under the lock, so that two games sharing the file never lose each other's scores.
    std::string why;
    // Declared outside the block so that the lock object lives until the function returns, past
    // Save and the callback.
    std::unique_ptr<engine::FileLock> lock;
    if (!s_->inMemory) {
        engine::Paths::EnsureDir(std::filesystem::path(s_->config.filePath).parent_path().string());
        lock = engine::FileLock::Acquire(s_->config.filePath + ".lock", 2.0, &why);
        // Only a lock held by another turns the score away. When locking fails for a different
        // reason, the score is still posted.
        if (!lock && why.find("held by another") != std::string::npos) {
            engine::Log::Error("Leaderboard Error -> " + why);
            return done(false, "The leaderboard file is busy.");
        }
    }
    LeaderboardFile f = s_->Read();
    f.Post(s_->config.playerId, s_->config.playerName, score, s_->config.clock());
    // Tested again because Read may just have found a foreign file. The rows then go to memory and
    // Save is not reached, which leaves that file as it was.
    if (s_->inMemory) {
        s_->memory = f.entries;
        return done(true, "");
    }
    if (!f.Save()) return done(false, "The leaderboard file could not be written.");
    done(true, "");
}

void LocalGameService::ShowLeaderboardUI(const std::string& globalId, std::function<void(const std::string&)> done) {
    // No separate window on the desktop: the game's own rank list shows the same rows.
    if (done) done(globalId == s_->config.leaderboardId ? "" : "Unknown leaderboard " + globalId + ".");
}

void LocalGameService::ShowAchievementsUI(std::function<void(const std::string&)> done) {
    if (done) done("");
}

std::string LocalGameService::OsUserName() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may return -1 when there is no fixed limit; 16384 bytes are used then.
    std::string buf(size > 0 ? static_cast<size_t>(size) : 16384, '\0');
    passwd pw{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 with a null result when the account has no entry, so both are tested.
    // The name points into buf and is copied into the returned string before buf goes away.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_name && *found->pw_name)
        return found->pw_name;
    if (const char* u = std::getenv("USER"); u && *u) return u;
    return "Player";
}
