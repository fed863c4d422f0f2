// Replays a rank game's run with the game's own rules and says which score it earns.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace server {

class RunVerifier {
public:
    struct Verdict {
        bool ok = false;
        int64_t score = 0;
        // Why the run does not replay (for the log and the 422 answer).
        std::string reason;
    };
    virtual ~RunVerifier() = default;
    virtual Verdict Replay(const nlohmann::json& run) const = 0;
};

}  // namespace server
