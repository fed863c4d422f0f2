// Printable form of a leaderboard row, for the logs.
#include "services/GameService.h"

std::string GameScore::Description() const {
    return "[Score] Rank=" + std::to_string(rank) + " Value=" + std::to_string(value) + " FormattedValue=" +
           formattedValue + " User=" + user.name + " (" + user.identifier + ")";
}
