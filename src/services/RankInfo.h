// One leaderboard row as the rank list and the score board show it.
#pragma once
#include <cstdint>
#include <string>

struct RankInfo {
    RankInfo() = default;
    RankInfo(int32_t rank, std::string userName, int64_t point) : rank(rank), userName(std::move(userName)), point(point) {}
    int32_t rank = 0;  // 1-based; 0 = no rank
    std::string userName;
    int64_t point = 0;
};
