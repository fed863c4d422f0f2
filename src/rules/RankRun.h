// The record of one rank game: every board dealt and every drop with its time, and its JSON form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace rules {

// One drop: the group held at cell `from` let go over cell `to` (cells count row by row from the lower left),
// t seconds into the rank game on its own clock.
struct RankDrop {
    double t = 0;
    int from = 0;
    int to = 0;
};

// One board as dealt: the seed of its deal (board::DealFromSeed), its picture and piece count, when it became
// touchable (seconds into the game), and its drops in order.
struct RankBoard {
    uint64_t seed = 0;
    int picture = 0;
    int size = 0;
    double start = 0;
    std::vector<RankDrop> _drop;
};

struct RankRun {
    static constexpr int kVersion = 1;
    std::vector<RankBoard> _board;
    int64_t score = 0;  // the score the game showed at the end
};

// Bounds of a run that can come from a real game: a drop needs a frame of its own in two minutes, and every
// board needs a drop to end. Seeds stay below 2^53 so every JSON reader keeps them exact.
inline constexpr size_t kMaxRankDrops = 120 * 60 + 1;
inline constexpr size_t kMaxRankBoards = kMaxRankDrops + 1;
inline constexpr uint64_t kMaxRankSeed = (uint64_t{1} << 53) - 1;
inline constexpr int kMaxRankPicture = 100000;
inline constexpr int64_t kMaxRankScore = 2147483647;
inline constexpr size_t kMaxRankRunBytes = 1 << 20;

nlohmann::json RankRunToJson(const RankRun& run);
// Reads a run, checking every type and range; false with a reason for anything else.
bool RankRunFromJson(const nlohmann::json& j, RankRun& out, std::string& error);
// Parses JSON text (at most kMaxRankRunBytes, nesting at most a few levels) and then as above.
bool ParseRankRun(std::string_view text, RankRun& out, std::string& error);

}  // namespace rules
