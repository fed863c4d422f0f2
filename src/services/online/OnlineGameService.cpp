// Leaderboard pages: the top (with the server's cursor for "more"), the page around the player, and the player's row.
#include "services/online/OnlineGameService.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace {
using engine::Log;
using nlohmann::json;
const char* kNotSignedIn = "The local user is not signed in.";

// The leaderboards the server keeps; any other identifier names none.
bool KnownBoard(const std::string& id) { return id == "COMPETITION"; }

// Loads hold the leaderboard weakly: the game drops a leaderboard object when it starts a newer load, and an answer
// that arrives after that goes nowhere.
class OnlineLeaderboard : public Leaderboard, public std::enable_shared_from_this<OnlineLeaderboard> {
public:
    OnlineLeaderboard(std::shared_ptr<ServerClient> client, std::string board, const bool* signedIn)
        : client_(std::move(client)), board_(std::move(board)), signedIn_(signedIn) {}

    void LoadPlayerCenteredScores(ScoresLoaded done) override { Load("around-me", "", std::move(done)); }
    void LoadTopScores(ScoresLoaded done) override { Load("top", "", std::move(done)); }
    void LoadMoreScores(ScoresLoaded done) override {
        if (!loaded_) return done(std::nullopt, std::nullopt, "No page was loaded before.");
        if (nextCursor_.empty()) return done(std::vector<GameScore>{}, me_, "");
        Load("top", nextCursor_, std::move(done));
    }

private:
    std::string Base() const { return "/v1/leaderboards/" + ServerClient::Escape(board_); }

    void Load(const std::string& page, const std::string& cursor, ScoresLoaded done) {
        if (!*signedIn_) return done(std::nullopt, std::nullopt, kNotSignedIn);
        std::string path = Base() + "/" + page + "?limit=" + std::to_string(std::clamp(MaxResults, 1, 100));
        if (!cursor.empty()) path += "&cursor=" + ServerClient::Escape(cursor);
        std::weak_ptr<OnlineLeaderboard> self = weak_from_this();
        std::string me = Base() + "/me";
        client_->Call("GET", path, "", {}, [self, me, done](const ServerReply& reply) {
            auto board = self.lock();
            if (!board) return;
            if (!reply.Ok()) return done(std::nullopt, std::nullopt, reply.error);
            const json& rows = reply.json.is_object() && reply.json.contains("entries") ? reply.json["entries"] : json();
            if (!rows.is_array()) return done(std::nullopt, std::nullopt, "the server's page is malformed");
            std::vector<GameScore> scores;
            for (const json& row : rows)
                if (auto s = OnlineGameService::RowFromJson(row)) scores.push_back(*s);
            board->loaded_ = true;
            const json& next = reply.json.contains("nextCursor") ? reply.json["nextCursor"] : json();
            board->nextCursor_ = next.is_string() ? next.get<std::string>() : next.is_number() ? next.dump() : "";
            // The caller's own row, asked after the page so both describe the same moment as near as can be.
            board->client_->Call("GET", me, "", {}, [self, scores, done](const ServerReply& mine) {
                auto again = self.lock();
                if (!again) return;
                again->me_.reset();
                if (mine.Ok()) again->me_ = OnlineGameService::RowFromJson(mine.json);
                done(scores, again->me_, "");
            });
        });
    }

    std::shared_ptr<ServerClient> client_;
    std::string board_;
    const bool* signedIn_;
    bool loaded_ = false;
    std::string nextCursor_;
    std::optional<GameScore> me_;
};
}  // namespace

OnlineGameService::OnlineGameService(std::shared_ptr<ServerClient> client, std::shared_ptr<Outbox> outbox,
                                     bool declineSignIn)
    : client_(std::move(client)), outbox_(std::move(outbox)), declineSignIn_(declineSignIn) {}

std::optional<GameScore> OnlineGameService::RowFromJson(const json& row) {
    if (!row.is_object() || !row.contains("rank") || !row["rank"].is_number_integer() || !row.contains("score") ||
        !row["score"].is_number_integer())
        return std::nullopt;
    GameScore s;
    s.rank = static_cast<int>(std::clamp<int64_t>(row["rank"].get<int64_t>(), 0, INT32_MAX));
    s.value = row["score"].get<int64_t>();
    s.formattedValue = std::to_string(s.value);
    if (row.contains("name") && row["name"].is_string()) s.user.name = row["name"];
    if (row.contains("playerId") && row["playerId"].is_string()) s.user.identifier = row["playerId"];
    s.user.alias = s.user.name;
    return s;
}

void OnlineGameService::AuthenticateLocalUser(ServiceDone done) {
    if (declineSignIn_) {
        signedIn_ = false;
        return done(false, "The player declined the sign-in.");
    }
    client_->SignIn([this, done](bool ok, const std::string& error) {
        signedIn_ = ok;
        done(ok, error);
    });
}

std::string OnlineGameService::LocalUserDescription() const {
    return signedIn_ ? client_->config().playerName + " (" + client_->PlayerId() + ")" : "not signed in";
}

std::shared_ptr<Leaderboard> OnlineGameService::CreateLeaderboard(const std::string& globalId) {
    if (!KnownBoard(globalId)) return nullptr;
    return std::make_shared<OnlineLeaderboard>(client_, globalId, &signedIn_);
}

void OnlineGameService::ReportScore(int64_t score, const std::string& globalId, ServiceDone done) {
    ReportScoreWithRun(score, globalId, "", std::move(done));
}

void OnlineGameService::ReportScoreWithRun(int64_t score, const std::string& globalId, const std::string& runJson,
                                           ServiceDone done) {
    if (!signedIn_) return done(false, kNotSignedIn);
    if (!KnownBoard(globalId)) return done(false, "No leaderboard " + globalId);
    json body = {{"score", score}};
    if (!runJson.empty()) {
        json run = json::parse(runJson, nullptr, false);
        if (run.is_discarded()) return done(false, "the rank game's run is not JSON");
        body["run"] = std::move(run);
    }
    // Through the outbox: a post made while the server is away is sent when it is back.
    outbox_->Add(Outbox::Kind::Score, "/v1/leaderboards/" + ServerClient::Escape(globalId) + "/scores", body.dump(),
                 // A refusal is logged by the outbox with the server's reason.
                 [done](bool accepted, const std::string& error, const ServerReply&) { done(accepted, error); });
}

void OnlineGameService::ShowLeaderboardUI(const std::string& globalId, std::function<void(const std::string&)> done) {
    // The game's own rank list is the leaderboard view; the server has none of its own.
    done("");
}

void OnlineGameService::ShowAchievementsUI(std::function<void(const std::string&)> done) { done(""); }
