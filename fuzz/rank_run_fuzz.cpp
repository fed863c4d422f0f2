// Fuzz target: a posted rank run must parse or fail with a reason, and replay to a verdict within bounds; a run
// that parses must write out and read back to the same run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "rules/RankReplay.h"
#include "rules/RankRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    rules::RankRun run;
    std::string error;
    if (!rules::ParseRankRun(text, run, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    const rules::RankReplayResult r = rules::ReplayRankRun(run);
    if (!r.ok && r.reason.empty()) std::abort();
    const std::string written = rules::RankRunToJson(run).dump();
    rules::RankRun back;
    if (!rules::ParseRankRun(written, back, error)) std::abort();
    if (rules::RankRunToJson(back).dump() != written) std::abort();
    return 0;
}
