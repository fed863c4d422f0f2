// Writes posted scores. Posts that arrive together share one statement and one commit: a few writer threads each
// take what is waiting, so a post waits for at most one commit before its own. A post returns only once its score
// is committed. After each commit the batch's ranking step (one Redis round trip for the whole batch) runs on the
// writer thread.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <optional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/store/PgPool.h"
#include "server/store/Statement.h"

namespace server {

class ScoreWriter {
public:
    struct Score {
        std::string board;
        int64_t playerId = 0;
        int64_t score = 0;
        bool verified = false;
        std::string run;  // empty when the post had none
        int64_t at = 0;
    };

    struct Written {
        int64_t best = 0;  // the player's best on the board after this score
        // What the ranking step gave for this score (the better scores on its board); empty when it gave nothing.
        std::optional<int64_t> better;
    };
    // Takes the committed scores and their players' bests; gives one entry for each score. It must not throw.
    using Ranking = std::function<std::vector<std::optional<int64_t>>(const std::vector<const Score*>& scores,
                                                                      const std::vector<int64_t>& bests)>;

    ScoreWriter(PgPool& pg, int writers, size_t maxBatch, Ranking ranking = nullptr);
    ~ScoreWriter();
    ScoreWriter(const ScoreWriter&) = delete;
    ScoreWriter& operator=(const ScoreWriter&) = delete;

    // Blocks until the score is committed and ranked. Throws what the store threw for its batch.
    Written Write(Score score);
    // Writes one score inside the caller's transaction (to commit with other rows); returns the player's best after it.
    static int64_t WriteIn(pqxx::transaction_base& t, const Score& score);
    // Posts waiting for a writer.
    size_t Waiting() const;
    static const std::vector<Statement>& Statements();

private:
    struct Pending {
        Score score;
        std::promise<Written> done;
    };
    void Run();
    void Commit(std::vector<Pending*>& batch);
    // The statement's input: the scores as a JSON array of rows.
    static std::string Rows(const std::vector<const Score*>& scores);

    PgPool& pg_;
    const size_t maxBatch_;
    const Ranking ranking_;
    mutable std::mutex mutex_;
    std::condition_variable waiting_;
    std::deque<Pending*> queue_;
    bool stopping_ = false;
    std::vector<std::thread> writers_;
};

}  // namespace server
