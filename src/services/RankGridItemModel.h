// One entry of the rank list: a leaderboard row, or none for an empty placeholder row.
#pragma once

#include <optional>

#include "services/RankInfo.h"

struct RankGridItemModel {
    std::optional<RankInfo> info;
};
