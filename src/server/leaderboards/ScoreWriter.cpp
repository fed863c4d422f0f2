/*
 * Turns blocking posts into batched PostgreSQL writes through a mutex-guarded queue and a set of
 * threads. Write queues a pointer to its own Pending and sleeps on the future; Run drains up to
 * maxBatch_ pointers, and Commit stores them, ranks them and settles each promise. WriteIn goes
 * round queue, threads and ranking, sharing only the prepared statement and its JSON input.
 */
#include "server/leaderboards/ScoreWriter.h"

#include <map>
#include <nlohmann/json.hpp>

namespace server {

// Both sizes are raised to at least 1: with no writer a Write would block for good, and with a
// batch of 0 Run would loop without taking a post.
ScoreWriter::ScoreWriter(PgPool& pg, int writers, size_t maxBatch, Ranking ranking)
    : pg_(pg), maxBatch_(std::max<size_t>(1, maxBatch)), ranking_(std::move(ranking)) {
    for (int i = 0; i < std::max(1, writers); ++i) writers_.emplace_back([this] { Run(); });
}

ScoreWriter::~ScoreWriter() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so a writer about to sleep cannot miss the wake-up.
        stopping_ = true;
    }
    waiting_.notify_all();
    for (auto& t : writers_) t.join();
}

ScoreWriter::Written ScoreWriter::Write(Score score) {
    // The queue holds only a pointer to this local, which stays valid because done.get() waits
    // until Commit settles the promise.
    Pending pending{std::move(score), {}};
    auto done = pending.done.get_future();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(&pending);
    }
    waiting_.notify_one();
    return done.get();
}

size_t ScoreWriter::Waiting() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void ScoreWriter::Run() {
    std::vector<Pending*> batch;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // Posts still waiting when the server stops are written before the writers end.
            waiting_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            while (!queue_.empty() && batch.size() < maxBatch_) {
                batch.push_back(queue_.front());
                queue_.pop_front();
            }
        }
        // Runs unlocked, so posts can queue for the next batch meanwhile.
        Commit(batch);
        batch.clear();
    }
}

void ScoreWriter::Commit(std::vector<Pending*>& batch) {
    // Rows in one order in every batch, so two batches never wait on each other's rows.
    std::sort(batch.begin(), batch.end(), [](const Pending* a, const Pending* b) {
        return std::tie(a->score.board, a->score.playerId) < std::tie(b->score.board, b->score.playerId);
    });
    std::vector<const Score*> scores;
    for (const Pending* p : batch) scores.push_back(&p->score);
    std::string rows = Rows(scores);
    std::vector<int64_t> bests;
    try {
        std::map<std::pair<std::string, int64_t>, int64_t> best;
        pg_.Run([&](pqxx::connection& c) {
            pqxx::nontransaction t(c);
            for (const auto& row : t.exec_prepared("lb_post_batch", rows))
                best[{row[0].as<std::string>(), row[1].as<int64_t>()}] = row[2].as<int64_t>();
        });
        // A player's posts in one batch share one returned row: 50 and 70 over an old best of 60
        // give both a best of 70.
        for (const Score* s : scores) {
            auto it = best.find({s->board, s->playerId});
            if (it == best.end()) throw std::runtime_error("a batched score has no best row");
            bests.push_back(it->second);
        }
    } catch (...) {
        for (Pending* p : batch) p->done.set_exception(std::current_exception());
        return;
    }
    // Ranks before any promise is set, because scores points into Pendings that end with their
    // Write.
    auto better = ranking_ ? ranking_(scores, bests) : std::vector<std::optional<int64_t>>{};
    // A missing or short ranking result still reports the committed best, with better left empty.
    for (size_t i = 0; i < batch.size(); ++i)
        batch[i]->done.set_value({bests[i], i < better.size() ? better[i] : std::nullopt});
}

std::string ScoreWriter::Rows(const std::vector<const Score*>& scores) {
    nlohmann::json rows = nlohmann::json::array();
    for (const Score* s : scores)
        rows.push_back({{"board", s->board}, {"player_id", s->playerId}, {"score", s->score}, {"verified", s->verified},
                        {"run", s->run}, {"created_at", s->at}});
    return rows.dump();
}

int64_t ScoreWriter::WriteIn(pqxx::transaction_base& t, const Score& score) {
    return t.exec_prepared1("lb_post_batch", Rows({&score}))[2].as<int64_t>();
}

// GROUP BY folds a player's posts into one row, since ON CONFLICT DO UPDATE may not change a row
// twice in one statement. A tie keeps the old updated_at.
const std::vector<Statement>& ScoreWriter::Statements() {
    static const std::vector<Statement> all = {
        // Every score and each player's best in one statement: all or none. Returns each player's best after it.
        {"lb_post_batch",
         "WITH input AS (SELECT * FROM jsonb_to_recordset($1::jsonb) AS t(board text, player_id bigint, score bigint, "
         "verified boolean, run text, created_at bigint)), "
         "s AS (INSERT INTO scores (board, player_id, score, verified, run, created_at) "
         "SELECT board, player_id, score, verified, NULLIF(run, ''), created_at FROM input) "
         "INSERT INTO best_scores (board, player_id, score, updated_at) "
         "SELECT board, player_id, max(score), max(created_at) FROM input GROUP BY board, player_id ORDER BY board, player_id "
         "ON CONFLICT (board, player_id) DO UPDATE SET score = GREATEST(best_scores.score, EXCLUDED.score), "
         "updated_at = CASE WHEN EXCLUDED.score > best_scores.score THEN EXCLUDED.updated_at ELSE best_scores.updated_at END "
         "RETURNING board, player_id, score"},
    };
    return all;
}

}  // namespace server
