// The replay of rank-game runs with the game's own rules (src/rules): the same code the game's board runs.
#include "rules/RankReplay.h"
#include "rules/RankRun.h"
#include "server/ServerApp.h"
#include "server/leaderboards/RunVerifier.h"

namespace server {
namespace {

class RankRunVerifier : public RunVerifier {
public:
    Verdict Replay(const nlohmann::json& run) const override {
        rules::RankRun record;
        std::string error;
        if (!rules::RankRunFromJson(run, record, error)) return {false, 0, error};
        rules::RankReplayResult result = rules::ReplayRankRun(record);
        if (!result.ok) return {false, result.score, result.reason};
        return {true, result.score, {}};
    }
};

}  // namespace

std::unique_ptr<RunVerifier> MakeRunVerifier() { return std::make_unique<RankRunVerifier>(); }

}  // namespace server
