// The local leaderboard: players by identifier with their best score, ranked as leaderboards rank ties.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/GameService.h"

struct LeaderboardEntry {
    std::string id;
    std::string name;
    int64_t best = 0;
    int64_t postedAt = 0;  // when the best was reached (seconds since the epoch): earlier ranks first among ties
};

class LeaderboardFile {
public:
    LeaderboardFile() = default;
    LeaderboardFile(std::string path, std::string leaderboardId) : path_(std::move(path)), id_(std::move(leaderboardId)) {}

    enum class LoadResult { Ok, Missing, Foreign };
    // Reads the file; a missing file is an empty board. A file that is not a leaderboard this game wrote (not
    // JSON, no player list, too large, not a regular file) is Foreign: logged, left where it is, read as empty.
    LoadResult Load();
    // Writes the file atomically; false (logged) when it cannot.
    bool Save() const;

    // Records a score: the player's name is refreshed and the best score kept. True when the best changed.
    bool Post(const std::string& playerId, const std::string& name, int64_t score, int64_t now);

    // Rows in leaderboard order with standard competition ranks ("1224").
    std::vector<GameScore> Ranked() const;
    // Rows [start, start + count) of Ranked().
    std::vector<GameScore> Page(size_t start, size_t count) const;
    // Position of the player in Ranked(), or none.
    std::optional<size_t> IndexOf(const std::string& playerId) const;
    // First row of the page of pageSize rows that centres the player (0 when the player has no row).
    size_t CentredStart(const std::string& playerId, size_t pageSize) const;
    // The player's own row, or none.
    std::optional<GameScore> ScoreOf(const std::string& playerId) const;

    std::vector<LeaderboardEntry> entries;

    static std::string FormatScore(int64_t v);

private:
    std::string path_, id_;
};
