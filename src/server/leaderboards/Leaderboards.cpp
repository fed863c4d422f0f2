// Ranks are standard competition ranks ("1224"): a row's rank is one more than the number of better scores.
#include "server/leaderboards/Leaderboards.h"

#include <algorithm>
#include <pqxx/pqxx>
#include <random>

#include "server/Log.h"
#include "server/http/HttpError.h"
#include "server/http/Validate.h"
#include "server/store/Idempotency.h"
#include "server/store/RedisPool.h"
#include "server/store/RedisScript.h"

namespace server {
namespace {

// Redis keeps scores as doubles: every whole number up to 2^53 is exact.
constexpr int64_t kMaxScore = (1LL << 53) - 1;
// The largest cursor Top accepts, which bounds the offsets it sends to Redis.
constexpr int64_t kMaxOffset = 1000000000;

// Redis returns a score as the text of a double, so it is parsed as one; for whole numbers up to
// kMaxScore the conversion is exact.
int64_t ScoreOf(const std::string& text) { return static_cast<int64_t>(std::stod(text)); }

// Turns the flat WITHSCORES list into (player, score) pairs: "7", "50", "9", "40" gives (7, 50)
// and (9, 40). A pair with a nil in it is skipped, and so is an odd item at the end.
std::vector<std::pair<int64_t, int64_t>> Pairs(const RedisReply& reply) {
    std::vector<std::pair<int64_t, int64_t>> out;
    auto items = reply.Strings();
    for (size_t i = 0; i + 1 < items.size(); i += 2)
        if (items[i] && items[i + 1]) out.emplace_back(std::stoll(*items[i]), ScoreOf(*items[i + 1]));
    return out;
}

// An error reply becomes the same exception as a lost connection, so callers that catch
// StoreUnavailable handle both.
void Check(const RedisReply& r) {
    if (r.IsError()) throw StoreUnavailable("redis: " + r.String());
}

// Returns the text with its quotes and escapes, for the answers that are put together by hand as
// strings.
std::string Quoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The scripts run atomically in Redis; each touches only one board's keys, which share a Cluster slot.
// KEYS: board, ready flag. ARGV: best, member, shared rows. Returns {ready, better scores}.
const RedisScript& AddScript() {
    // GT lets ZADD add a player or raise a score but never lower one, and CH makes it report a
    // raise as well as an addition. The '(' leaves equal scores out, so ties share a rank: with
    // 100, 90 and 80 on the board, a best of 80 has 2 better. The version moves only if the change
    // lands among the first shared rows, since a change further down cannot alter a page kept in
    // memory.
    static const RedisScript script(
        "local changed = redis.call('ZADD', KEYS[1], 'GT', 'CH', ARGV[1], ARGV[2]) "
        "local better = redis.call('ZCOUNT', KEYS[1], '(' .. ARGV[1], '+inf') "
        "local ready = redis.call('EXISTS', KEYS[2]) "
        "if ready == 1 and changed == 1 and redis.call('ZREVRANK', KEYS[1], ARGV[2]) < tonumber(ARGV[3]) then "
        "redis.call('INCR', KEYS[2]) end "
        "return {ready, better}");
    return script;
}
// KEYS: board, ready flag. ARGV: member. Returns {version, players} and, for a player on the board, {score, better}.
const RedisScript& CallerScript() {
    // The length of the list tells the cases apart: 0 for a board that is not ready, 2 for a
    // caller without a score, 4 for one with a score. Being one script, it takes all four values
    // from the same state of the board.
    static const RedisScript script(
        "local v = redis.call('GET', KEYS[2]) "
        "if not v then return {} end "
        "local n = redis.call('ZCARD', KEYS[1]) "
        "local s = redis.call('ZSCORE', KEYS[1], ARGV[1]) "
        "if not s then return {v, n} end "
        "return {v, n, s, redis.call('ZCOUNT', KEYS[1], '(' .. s, '+inf')}");
    return script;
}
// KEYS: ready flag. Moves the version of a ready board.
const RedisScript& TouchScript() {
    // INCR on a missing key would create it, and a board that was never filled would pass for
    // ready; hence the EXISTS first.
    static const RedisScript script("if redis.call('EXISTS', KEYS[1]) == 1 then redis.call('INCR', KEYS[1]) end return 0");
    return script;
}

// A fresh version for a rebuilt board, so that no page kept from before the loss matches it.
std::string NewVersion() {
    std::random_device random;
    uint64_t v = (static_cast<uint64_t>(random()) << 20) ^ random();
    // Below 2^50, which leaves INCR ample room within Redis's signed 64-bit integers.
    return std::to_string(v & ((1ULL << 50) - 1));
}

}  // namespace

// Sets up one Board per configured name and hands writer_ a callback that runs Add. The callback
// captures this, so the object must outlive its use by writer_.
Leaderboards::Leaderboards(ServerContext& ctx, const RunVerifier* verifier)
    : ctx_(ctx),
      verifier_(verifier),
      writer_(*ctx.pg, ctx.config.scoreWriters, static_cast<size_t>(ctx.config.scoreBatchSize),
              [this](const auto& scores, const auto& bests) { return Add(scores, bests); }) {
    for (const auto& name : ctx_.config.boards) {
        // Held by pointer, since a Board has a mutex and cannot be moved; references from BoardOf
        // stay good too.
        auto b = std::make_unique<Board>();
        b->name = name;
        b->verified = std::find(ctx_.config.verifiedBoards.begin(), ctx_.config.verifiedBoards.end(), name) !=
                      ctx_.config.verifiedBoards.end();
        boards_[name] = std::move(b);
    }
}

// Names that are not configured end here with a 404, so the methods that go through it build Redis
// keys from known names only. The route's pattern must have an open segment, or at(0) throws.
Leaderboards::Board& Leaderboards::BoardOf(const Request& req) {
    auto it = boards_.find(req.params.at(0));
    if (it == boards_.end()) throw HttpError(404, "no_such_board", "there is no such leaderboard");
    return *it->second;
}

// Copies the best scores from PostgreSQL to Redis in chunks ordered by player id, each in its own
// read transaction. The ready flag is written last, so a board whose flag was lost does not count
// as ready while half filled. Returns the number of rows copied.
size_t Leaderboards::Rebuild(const std::string& name) {
    const std::string key = Key(name);
    size_t copied = 0;
    // Each query takes ids above this one, so player ids must be greater than 0 to be copied.
    int64_t after = 0;
    for (;;) {
        auto rows = ctx_.pg->Run([&](pqxx::connection& c) {
            pqxx::read_transaction t(c);
            return t.exec_prepared("lb_best_chunk", name, after);
        });
        if (rows.empty()) break;
        // With GT, a higher score posted during the copy is not overwritten by the older row read
        // here.
        std::vector<std::string> zadd = {"ZADD", key, "GT"};
        for (const auto& row : rows) {
            zadd.push_back(row[1].as<std::string>());
            zadd.push_back(row[0].as<std::string>());
            // Rows come in ascending id order, so after the loop this is the chunk's highest id,
            // where the next query resumes.
            after = row[0].as<int64_t>();
        }
        Check(ctx_.redis->Command(zadd));
        copied += rows.size();
    }
    Check(ctx_.redis->Command({"SET", ReadyKey(name), NewVersion()}));
    return copied;
}

// Rebuilds a board that is stale or has lost its ready flag. The lock lets one thread of this
// process do it while the others wait and then find the work done.
void Leaderboards::MakeReady(Board& board) {
    std::lock_guard lock(board.rebuild);
    // Another thread may have rebuilt it while this one waited.
    if (!board.stale.load() && ctx_.redis->Command({"EXISTS", ReadyKey(board.name)}).Integer() == 1) return;
    // Cleared before the copy: if Add fails meanwhile and sets the flag again, that mark survives.
    // Clearing it afterwards would wipe it out and leave the board without those scores.
    board.stale.store(false);
    try {
        size_t n = Rebuild(board.name);
        Log::Info("leaderboard " + board.name + ": rebuilt from PostgreSQL (" + std::to_string(n) + " players)");
    } catch (...) {
        board.stale.store(true);
        throw;
    }
}

// Runs read, which returns nothing when it finds the board not ready, and rebuilds the board
// between attempts. A stale board is rebuilt without being read first. There are two attempts at
// most, so a flag that keeps vanishing ends in StoreUnavailable and not in an endless loop.
std::vector<RedisReply> Leaderboards::UntilReady(Board& board, const std::function<std::optional<std::vector<RedisReply>>()>& read) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!board.stale.load())
            if (auto replies = read()) return std::move(*replies);
        MakeReady(board);
    }
    throw StoreUnavailable("redis: the board did not become ready");
}

// Puts an EXISTS on the ready flag in front of the commands and removes its reply again, so the
// caller's first command is at index 0 of the result.
std::vector<RedisReply> Leaderboards::ReadyPipeline(Board& board, std::vector<std::vector<std::string>> commands) {
    commands.insert(commands.begin(), {"EXISTS", ReadyKey(board.name)});
    return UntilReady(board, [&]() -> std::optional<std::vector<RedisReply>> {
        auto replies = ctx_.redis->Pipeline(commands);
        for (const auto& r : replies) Check(r);
        if (replies.front().Integer() != 1) return std::nullopt;
        replies.erase(replies.begin());
        return replies;
    });
}

// Expects rows sorted by falling score. Scores 90, 80, 80, 70 with firstRank 1 and firstOffset 0
// get ranks 1, 2, 2, 4. The first row needs its rank from outside, since its tie may have begun on
// an earlier page: if the page starts at the second 80, the rank is still 2, although its position
// is third.
std::vector<Leaderboards::Row> Leaderboards::RankPage(const std::vector<std::pair<int64_t, int64_t>>& page,
                                                      int64_t firstRank, int64_t firstOffset) {
    std::vector<Row> rows;
    for (size_t i = 0; i < page.size(); ++i) {
        int64_t rank = i == 0 ? firstRank
                       : page[i].second == page[i - 1].second ? rows.back().rank
                                                              : firstOffset + static_cast<int64_t>(i) + 1;
        rows.push_back({rank, page[i].first, page[i].second});
    }
    return rows;
}

// Values come back in the order of ids, which Names relies on. HMGET needs at least one field, so
// ids must not be empty.
std::vector<std::string> Leaderboards::NamesCommand(const std::vector<int64_t>& ids) {
    std::vector<std::string> hmget = {"HMGET", "names"};
    for (auto id : ids) hmget.push_back(std::to_string(id));
    return hmget;
}

// Looks names up in the Redis hash first, then asks PostgreSQL for those missing and puts them
// into the hash. A caller that already has the HMGET reply for these same ids passes it as fetched
// and saves a round trip. An id found in neither place is absent from the result.
std::map<int64_t, std::string> Leaderboards::Names(const std::vector<int64_t>& ids, const RedisReply* fetched) {
    std::map<int64_t, std::string> names;
    if (ids.empty()) return names;
    RedisReply reply;
    if (!fetched) {
        reply = ctx_.redis->Command(NamesCommand(ids));
        fetched = &reply;
    }
    Check(*fetched);
    auto values = fetched->Strings();
    std::string missing;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i < values.size() && values[i])
            names[ids[i]] = *values[i];
        else
            missing += (missing.empty() ? "" : ",") + std::to_string(ids[i]);
    }
    if (!missing.empty()) {
        auto rows = ctx_.pg->Run([&](pqxx::connection& c) {
            pqxx::read_transaction t(c);
            // The ids form an array literal such as "{4,9}"; they are printed integers, so nothing
            // in it needs quoting.
            return t.exec_prepared("lb_names", "{" + missing + "}");
        });
        std::vector<std::string> hset = {"HSET", "names"};
        for (const auto& row : rows) {
            names[row[0].as<int64_t>()] = row[1].as<std::string>();
            hset.push_back(row[0].as<std::string>());
            hset.push_back(row[1].as<std::string>());
        }
        // HSET without a pair is an error, so it is skipped when no row was found. Its reply is
        // not checked, as the names to return are already in hand.
        if (hset.size() > 2) ctx_.redis->Command(hset);
    }
    return names;
}

// The id is written as a string, so clients that read JSON numbers as doubles do not round large
// ids. Me cuts off the opening brace, so the text must begin with it.
std::string Leaderboards::RowText(const Row& row, const std::string& name) {
    return "{\"name\":" + Quoted(name) + ",\"playerId\":\"" + std::to_string(row.playerId) +
           "\",\"rank\":" + std::to_string(row.rank) + ",\"score\":" + std::to_string(row.score) + "}";
}

std::string Leaderboards::RowsText(const std::vector<Row>& rows, const RedisReply* fetchedNames) {
    std::vector<int64_t> ids;
    for (const auto& r : rows) ids.push_back(r.playerId);
    auto names = Names(ids, fetchedNames);
    std::string out = "[";
    // A player without a known name gets an empty one, since operator[] creates the entry.
    for (const auto& r : rows) out += (out.size() > 1 ? "," : "") + RowText(r, names[r.playerId]);
    return out + "]";
}

// Sends committed bests to Redis in one pipeline and returns, at the same index, how many scores
// are better. It runs after the commit, both from writer_ and from PostScore, and does not pass on
// store failures: the boards concerned are marked stale instead.
std::vector<std::optional<int64_t>> Leaderboards::Add(const std::vector<const ScoreWriter::Score*>& scores,
                                                      const std::vector<int64_t>& bests) {
    std::vector<std::optional<int64_t>> out(scores.size());
    try {
        std::vector<RedisCommand> commands;
        for (size_t i = 0; i < scores.size(); ++i)
            commands.push_back(AddScript().Command({Key(scores[i]->board), ReadyKey(scores[i]->board)},
                                                   {std::to_string(bests[i]), std::to_string(scores[i]->playerId),
                                                    std::to_string(TopPages::SharedRows())}));
        auto replies = ctx_.redis->Pipeline(commands);
        for (size_t i = 0; i < scores.size(); ++i) {
            AddScript().Fill(*ctx_.redis, commands[i], replies[i]);
            Check(replies[i]);
            auto fields = replies[i].Strings();
            // The count is used only from a ready board; one still being filled lacks players and
            // would give too good a rank. Otherwise the entry stays empty and PostScore asks again
            // through rankOf.
            if (fields.size() == 2 && fields[0] && fields[1] && *fields[0] == "1") out[i] = std::stoll(*fields[1]);
        }
    } catch (const std::exception& e) {
        // The scores are committed but their boards in Redis may lack them: each is rebuilt before it answers again.
        for (const ScoreWriter::Score* s : scores)
            if (auto it = boards_.find(s->board); it != boards_.end()) it->second->stale.store(true);
        Log::Warn(std::string("leaderboards: committed scores did not reach Redis: ") + e.what());
        // Gives up every count, also those read before the failure, as their boards are now stale.
        return std::vector<std::optional<int64_t>>(scores.size());
    }
    return out;
}

// Moves the version of each ready board, so that pages kept under the old version no longer match
// in Top. A failure on one board does not stop the loop for the rest.
void Leaderboards::NamesChanged() {
    for (auto& [name, board] : boards_) {
        try {
            Check(TouchScript().Run(*ctx_.redis, {ReadyKey(name)}, {}));
        } catch (const StoreUnavailable&) {
            // Pages kept with the old name must not outlive this: the board is made again before it answers.
            board->stale.store(true);
        }
    }
}

// True means the run was replayed and earned exactly this score. False means the score is taken
// without proof, because the board does not ask for one or the configuration accepts that.
// Everything else throws, before anything is written.
bool Leaderboards::Verify(const Board& board, const nlohmann::json& body, int64_t score, int64_t playerId) {
    if (!board.verified) return false;
    auto run = body.find("run");
    if (run == body.end() || run->is_null()) {
        if (ctx_.config.acceptUnverifiedScores) return false;
        throw HttpError(422, "run_required", "a score on this board must come with its run");
    }
    // Reached only when a run was sent. With a verifier present the run is judged even if
    // unverified scores are accepted, so a bad run is refused and not just stored as unverified.
    if (!verifier_) {
        if (ctx_.config.acceptUnverifiedScores) return false;
        throw HttpError(503, "verification_unavailable", "this server cannot replay runs");
    }
    auto verdict = verifier_->Replay(*run);
    if (!verdict.ok) {
        Log::Warn("leaderboard " + board.name + ": run refused for player " + std::to_string(playerId) + ": " + verdict.reason);
        throw HttpError(422, "run_rejected", "the run does not replay: " + verdict.reason);
    }
    if (verdict.score != score) {
        Log::Warn("leaderboard " + board.name + ": score " + std::to_string(score) + " refused for player " +
                  std::to_string(playerId) + ": the run replays to " + std::to_string(verdict.score));
        throw HttpError(422, "score_mismatch", "the run does not earn this score",
                        {{"replayedScore", verdict.score}});
    }
    return true;
}

// Looks for an earlier answer under the idempotency key first, then validates, verifies, writes to
// PostgreSQL and only after that updates Redis. Without a key, writer_ does the write and calls
// Add; with one, the write and the stored answer share a transaction and Add is called here.
Response Leaderboards::PostScore(Request& req) {
    Board& board = BoardOf(req);
    const std::string route = "score:" + board.name;
    std::string idemKey = Idempotency::KeyOf(req);
    if (auto earlier = Idempotency::Earlier(*ctx_.pg, req.playerId, idemKey, route)) return *earlier;
    auto body = req.JsonBody();
    int64_t score = Validate::Integer(body, "score", 0, kMaxScore);
    bool verified = Verify(board, body, score, req.playerId);
    std::string runText;
    if (auto run = body.find("run"); run != body.end() && !run->is_null()) runText = run->dump();
    int64_t now = ctx_.now();

    const std::string key = Key(board.name);
    // The rank a best score takes: one more than the better scores. With Redis away the score still counts (it is
    // committed in PostgreSQL) and the answer says no rank; the board is rebuilt before it answers again.
    auto rankOf = [&](int64_t best) -> nlohmann::json {
        try {
            // The '(' counts strictly better scores: a best of 80 under 100 and 90 gives 2 + 1 =
            // rank 3.
            return ReadyPipeline(board, {{"ZCOUNT", key, "(" + std::to_string(best), "+inf"}})[0].Integer() + 1;
        } catch (const StoreUnavailable& e) {
            board.stale.store(true);
            Log::Warn("leaderboard " + board.name + ": no rank for a committed score: " + e.what());
            return nullptr;
        }
    };
    auto answerFor = [&](int64_t best, const nlohmann::json& rank) {
        return Response::Json(200, {{"board", board.name}, {"score", score}, {"best", best}, {"rank", rank}, {"verified", verified}});
    };
    ScoreWriter::Score posted{board.name, req.playerId, score, verified, runText, now};
    if (idemKey.empty()) {
        auto written = writer_.Write(posted);
        // The count from Add saves a round trip. It is passed over if the board has gone stale,
        // and rankOf then has the board rebuilt first.
        if (written.better && !board.stale.load()) return answerFor(written.best, *written.better + 1);
        return answerFor(written.best, rankOf(written.best));
    }
    // With a key, the answer is stored in the write's transaction, so its rank is taken before the commit.
    int64_t best = 0;
    // best lives outside the lambda because Add needs it once the transaction is over.
    Response answer = ctx_.pg->Run([&](pqxx::connection& c) {
        pqxx::work t(c);
        best = ScoreWriter::WriteIn(t, posted);
        // Redis does not have this score yet, but the rank holds: the player's own entry there is
        // no higher than best, so the strict count leaves it out.
        return Idempotency::Commit(c, t, req.playerId, idemKey, route, answerFor(best, rankOf(best)), now);
    });
    // A replayed answer belongs to an earlier request, so this post's best is not sent to Redis.
    if (Idempotency::IsReplay(answer)) return answer;
    // Comes after the commit, so a write that fails in PostgreSQL never shows on the board. The
    // count is not needed, as the answer already holds its rank.
    Add({&posted}, {best});
    return answer;
}

// Reads one page in two round trips: the version and rows first, then the names and the first
// rank, which depend on those rows. The result holds no data of the caller, so Top can share it
// between players.
std::shared_ptr<const TopPages::Page> Leaderboards::MakePage(const Board& board, int64_t offset, int64_t limit) {
    const std::string key = Key(board.name);
    // The version before the rows: a post between the two moves the version, so a page may be kept with a version
    // older than its rows (made again once more) but never with one newer than them.
    auto first = ctx_.redis->Pipeline({{"GET", ReadyKey(board.name)},
                                       {"ZREVRANGE", key, std::to_string(offset), std::to_string(offset + limit - 1), "WITHSCORES"}});
    for (const auto& r : first) Check(r);
    // Without a version the page could not be matched later, and the rows may come from a lost
    // board.
    if (first[0].IsNil()) throw StoreUnavailable("redis: the board went away while its page was read");
    auto page = std::make_shared<TopPages::Page>();
    page->version = first[0].String();
    auto pairs = Pairs(first[1]);
    page->rows = static_cast<int64_t>(pairs.size());
    if (pairs.empty()) {
        page->entries = "[]";
        return page;
    }
    // The rank of the page's first row is 1 on the first page; deeper, one more than the better scores.
    std::vector<int64_t> ids;
    for (const auto& [id, score] : pairs) ids.push_back(id);
    std::vector<RedisCommand> second = {NamesCommand(ids)};
    // Sent only past the first page, so replies[1] exists only then; the first page starts at rank
    // 1 by definition.
    if (offset > 0) second.push_back({"ZCOUNT", key, "(" + std::to_string(pairs[0].second), "+inf"});
    auto replies = ctx_.redis->Pipeline(second);
    for (const auto& r : replies) Check(r);
    int64_t firstRank = offset > 0 ? replies[1].Integer() + 1 : 1;
    page->entries = RowsText(RankPage(pairs, firstRank, offset), &replies[0]);
    return page;
}

// Joins two parts: the caller's own row, read from Redis for each request, and the page of
// entries, which may come from pages_. The version read with the caller's part decides whether a
// kept page still holds.
Response Leaderboards::Top(Request& req) {
    Board& board = BoardOf(req);
    int64_t limit = Validate::QueryInteger(req.Query("limit"), "limit", 20, 1, ctx_.config.maxPageSize);
    int64_t offset = Validate::QueryInteger(req.Query("cursor"), "cursor", 0, 0, kMaxOffset);
    const std::string me = std::to_string(req.playerId);
    // One round trip for the caller's part: the board's version and size, the caller's score, rank and name.
    const std::vector<RedisCommand> commands = {CallerScript().Command({Key(board.name), ReadyKey(board.name)}, {me}),
                                                {"HGET", "names", me}};
    std::vector<std::optional<std::string>> fields;
    auto mine = UntilReady(board, [&]() -> std::optional<std::vector<RedisReply>> {
        auto replies = ctx_.redis->Pipeline(commands);
        CallerScript().Fill(*ctx_.redis, commands[0], replies[0]);
        for (const auto& r : replies) Check(r);
        fields = replies[0].Strings();  // empty while the board is not ready
        // A list this short means the ready flag is gone; returning nothing makes UntilReady
        // rebuild the board and read again.
        if (fields.size() < 2) return std::nullopt;
        return replies;
    });
    if (!fields[0] || !fields[1]) throw StoreUnavailable("redis: the board's version is missing");
    const std::string& version = *fields[0];
    int64_t total = std::stoll(*fields[1]);
    std::string meText = "null";
    // Four fields mean the caller has a score; otherwise "me" stays null.
    if (fields.size() == 4 && fields[2] && fields[3]) {
        Row row{std::stoll(*fields[3]) + 1, req.playerId, ScoreOf(*fields[2])};
        // The script counts better scores, so the rank is one more. A name missing from the hash
        // is fetched through Names, which falls back to PostgreSQL.
        meText = RowText(row, mine[1].IsNil() ? Names({req.playerId})[req.playerId] : mine[1].String());
    }
    bool shared = TopPages::Shared(offset, limit);
    // A page that is not shared is read anew for each request and never kept.
    auto page = shared ? pages_.Find(board.name, offset, limit, version) : nullptr;
    if (!page) {
        page = MakePage(board, offset, limit);
        if (shared) pages_.Keep(board.name, offset, limit, page);
    }
    int64_t next = offset + page->rows;
    // A next page needs a full page now and players beyond it: offset 20, limit 20 and total 45
    // give "40", while offset 40 returns 5 rows and gives null.
    std::string nextText = page->rows == limit && next < total ? "\"" + std::to_string(next) + "\"" : "null";
    return Response::JsonText(200, "{\"board\":" + Quoted(board.name) + ",\"entries\":" + page->entries + ",\"me\":" +
                                       meText + ",\"nextCursor\":" + nextText + ",\"total\":" + std::to_string(total) + "}");
}

// Finds the caller's position, then reads the rows around it. Only the first read checks that the
// board is ready; the later ones are separate commands, so the board may change between them.
Response Leaderboards::AroundMe(Request& req) {
    Board& board = BoardOf(req);
    int64_t limit = Validate::QueryInteger(req.Query("limit"), "limit", 10, 1, ctx_.config.maxPageSize);
    const std::string key = Key(board.name), me = std::to_string(req.playerId);
    auto first = ReadyPipeline(board, {{"ZREVRANK", key, me}});
    if (first[0].IsNil()) throw HttpError(404, "not_ranked", "you have no score on this board");
    int64_t position = first[0].Integer();
    // Places the caller near the middle: position 50 with limit 10 starts at 46, with 4 rows above
    // and 5 below. Near the top the start stops at 0 and more rows follow below.
    int64_t start = std::max<int64_t>(0, position - (limit - 1) / 2);
    auto pageReply = ctx_.redis->Command({"ZREVRANGE", key, std::to_string(start), std::to_string(start + limit - 1), "WITHSCORES"});
    Check(pageReply);
    auto page = Pairs(pageReply);
    // The position was found a moment ago, but the rows may be gone by now; page[0] below needs at
    // least one.
    if (page.empty()) throw HttpError(404, "not_ranked", "you have no score on this board");
    // The first row may tie with rows above the page, so its rank is counted and not taken from
    // start.
    auto counted = ctx_.redis->Command({"ZCOUNT", key, "(" + std::to_string(page[0].second), "+inf"});
    Check(counted);
    auto rows = RankPage(page, counted.Integer() + 1, start);
    return Response::JsonText(200, "{\"board\":" + Quoted(board.name) + ",\"entries\":" + RowsText(rows) + "}");
}

// Answers with the caller's row alone. The score and the count are read by separate commands, so a
// post between them may already show in the rank.
Response Leaderboards::Me(Request& req) {
    Board& board = BoardOf(req);
    const std::string key = Key(board.name), me = std::to_string(req.playerId);
    auto first = ReadyPipeline(board, {{"ZSCORE", key, me}});
    if (first[0].IsNil()) throw HttpError(404, "not_ranked", "you have no score on this board");
    int64_t score = ScoreOf(first[0].String());
    auto counted = ctx_.redis->Command({"ZCOUNT", key, "(" + std::to_string(score), "+inf"});
    Check(counted);
    Row row{counted.Integer() + 1, req.playerId, score};
    // The row with the board's name first, as in every answer of this route.
    return Response::JsonText(200, "{\"board\":" + Quoted(board.name) + "," + RowText(row, Names({req.playerId})[req.playerId]).substr(1));
}

// The SQL that Rebuild and Names run by name. They read columns by position, so the order in each
// SELECT must stay. Rebuild also depends on the ORDER BY: without it a chunk could end on a lower
// id, and players would be skipped or copied again.
const std::vector<Statement>& Leaderboards::Statements() {
    static const std::vector<Statement> all = {
        {"lb_best_chunk",
         "SELECT player_id, score FROM best_scores WHERE board = $1 AND player_id > $2 ORDER BY player_id LIMIT 5000"},
        {"lb_names", "SELECT id, name FROM players WHERE id = ANY($1::bigint[])"},
    };
    return all;
}

}  // namespace server
