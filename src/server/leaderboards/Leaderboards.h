// Score posts and ranked pages. PostgreSQL holds every score and each player's best; one Redis sorted set per board
// ranks them and is rebuilt from PostgreSQL whenever it is missing.
#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/ServerContext.h"
#include "server/http/Request.h"
#include "server/leaderboards/RunVerifier.h"
#include "server/leaderboards/ScoreWriter.h"
#include "server/leaderboards/TopPages.h"
#include "server/store/Statement.h"

namespace server {

class Leaderboards {
public:
    Leaderboards(ServerContext& ctx, const RunVerifier* verifier);

    Response PostScore(Request& req);  // POST /v1/leaderboards/{board}/scores {score, run}
    Response Top(Request& req);        // GET .../top?limit=&cursor=
    Response AroundMe(Request& req);   // GET .../around-me?limit=
    Response Me(Request& req);         // GET .../me
    // A display name changed: pages that show it are made again.
    void NamesChanged();

    // The Redis key of a board; the braces keep a board and its flag in one Redis Cluster slot.
    static std::string Key(const std::string& board) { return "{lb:" + board + "}"; }
    // Present once the board is complete in Redis; its value is the board's version, which moves whenever the rows a
    // node may share (TopPages) change.
    static std::string ReadyKey(const std::string& board) { return Key(board) + ":ready"; }
    // Copies the board's best scores from PostgreSQL into Redis and marks it ready; returns the rows copied.
    size_t Rebuild(const std::string& board);
    static const std::vector<Statement>& Statements();

private:
    struct Board {
        std::string name;
        bool verified = false;
        std::mutex rebuild;
        // Set when a committed score could not reach Redis: the board is rebuilt before it answers again.
        std::atomic<bool> stale{false};
    };
    struct Row {
        int64_t rank;
        int64_t playerId;
        int64_t score;
    };
    Board& BoardOf(const Request& req);
    // Rebuilds the board from PostgreSQL unless another thread has just done so; throws StoreUnavailable when it cannot.
    void MakeReady(Board& board);
    // Runs read (which gives nothing while the board is not ready in Redis), rebuilding the board and trying once
    // more when it gives nothing.
    std::vector<class RedisReply> UntilReady(Board& board,
                                             const std::function<std::optional<std::vector<class RedisReply>>()>& read);
    // Runs the commands after an EXISTS of the ready flag, rebuilding first when the board is missing.
    std::vector<class RedisReply> ReadyPipeline(Board& board, std::vector<std::vector<std::string>> commands);
    // Ranks a page sorted best first whose first row has competition rank firstRank.
    static std::vector<Row> RankPage(const std::vector<std::pair<int64_t, int64_t>>& page, int64_t firstRank,
                                     int64_t firstOffset);
    static std::vector<std::string> NamesCommand(const std::vector<int64_t>& ids);
    // Display names from Redis (fetched: an HMGET reply already at hand), the missing ones from PostgreSQL.
    std::map<int64_t, std::string> Names(const std::vector<int64_t>& ids, const class RedisReply* fetched = nullptr);
    // Rows as JSON text: {"name","playerId","rank","score"} each.
    static std::string RowText(const Row& row, const std::string& name);
    std::string RowsText(const std::vector<Row>& rows, const class RedisReply* fetchedNames = nullptr);
    // The rows from offset, made from Redis, with the board version read before them.
    std::shared_ptr<const TopPages::Page> MakePage(const Board& board, int64_t offset, int64_t limit);
    // ZADD GT of committed bests in one round trip, moving a board's version when one of its shared rows changed.
    // Gives the number of better scores for each, nothing for a score whose board is not ready in Redis, and
    // nothing for all when Redis fails (their boards are then marked stale).
    std::vector<std::optional<int64_t>> Add(const std::vector<const ScoreWriter::Score*>& scores,
                                            const std::vector<int64_t>& bests);
    // True when the score was recomputed from its run; an HttpError when it must be refused.
    bool Verify(const Board& board, const nlohmann::json& body, int64_t score, int64_t playerId);

    ServerContext& ctx_;
    const RunVerifier* verifier_;
    std::map<std::string, std::unique_ptr<Board>> boards_;
    TopPages pages_;
    ScoreWriter writer_;
};

}  // namespace server
