// Reading, writing and ranking the local leaderboard file.
#include "services/LeaderboardFile.h"
#include "data/LocalFormat.h"

#include <algorithm>
#include <unordered_set>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace {
using nlohmann::json;
// Holds the local leaderboard in entries, in no particular order: Load fills it from JSON, Post
// changes it in memory and Save writes it out. Each ranking query sorts a fresh copy with Before.
// Ranked and IndexOf must use that same order, since CentredStart and ScoreOf apply an index from
// one to the rows of the other.
constexpr size_t kMaxFileBytes = 16u << 20;
constexpr size_t kMaxPlayers = 100000;
constexpr size_t kMaxText = 256;

// Higher best first, then the earlier time, then the id. The id settles full ties, which std::sort
// could otherwise arrange in any order.
bool Before(const LeaderboardEntry& a, const LeaderboardEntry& b) {
    if (a.best != b.best) return a.best > b.best;
    if (a.postedAt != b.postedAt) return a.postedAt < b.postedAt;
    return a.id < b.id;
}

LeaderboardFile::LoadResult Foreign(const std::string& path, const std::string& why) {
    // Someone else's file at the configured path: never moved or replaced.
    engine::Log::Error("Leaderboard Error -> " + path + ": " + why +
                       "; not a leaderboard this game wrote, so it is left alone and scores stay in memory");
    return LeaderboardFile::LoadResult::Foreign;
}
}  // namespace

std::string LeaderboardFile::FormatScore(int64_t v) { return LocalFormat::Number(v); }

LeaderboardFile::LoadResult LeaderboardFile::Load() {
    // Emptied first, so a missing or foreign file leaves an empty board.
    entries.clear();
    std::string text, why;
    switch (engine::ReadFileCapped(path_, text, kMaxFileBytes, &why)) {
        case engine::ReadResult::Missing: return LoadResult::Missing;
        case engine::ReadResult::Refused: return Foreign(path_, why);
        case engine::ReadResult::Ok: break;
    }
    // The false turns off parse exceptions; broken text comes back as a discarded value, tested
    // next.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return Foreign(path_, "not a JSON object");
    auto players = j.find("players");
    if (players == j.end() || !players->is_array()) return Foreign(path_, "no player list");
    size_t skipped = 0;
    std::unordered_set<std::string> seen;
    for (const json& p : *players) {
        if (entries.size() >= kMaxPlayers) break;
        // A row needs a text id and an integer best; a missing or mistyped name or time just keeps
        // its default.
        if (!p.is_object() || !p.contains("id") || !p["id"].is_string() || !p.contains("best") ||
            !p["best"].is_number_integer()) {
            ++skipped;
            continue;
        }
        LeaderboardEntry e;
        // Cut before the duplicate check, so ids alike in their first 256 bytes count as one
        // player.
        e.id = p["id"].get<std::string>().substr(0, kMaxText);
        if (p.contains("name") && p["name"].is_string()) e.name = p["name"].get<std::string>().substr(0, kMaxText);
        e.best = p["best"].get<int64_t>();
        if (p.contains("postedAt") && p["postedAt"].is_number_integer()) e.postedAt = p["postedAt"].get<int64_t>();
        // The first row of a repeated id wins, even if a later one has a higher best.
        if (e.id.empty() || !seen.insert(e.id).second) {
            ++skipped;
            continue;
        }
        entries.push_back(std::move(e));
    }
    if (skipped) engine::Log::Warning("Leaderboard Error -> skipped " + std::to_string(skipped) + " bad rows in " + path_);
    return LoadResult::Ok;
}

bool LeaderboardFile::Save() const {
    json players = json::array();
    for (const auto& e : entries)
        players.push_back({{"id", e.id}, {"name", e.name}, {"best", e.best}, {"postedAt", e.postedAt}});
    json j = {{"leaderboard", id_}, {"players", players}};
    std::string err;
    if (!engine::WriteFileAtomic(path_, j.dump(1) + "\n", &err)) {
        engine::Log::Error("Leaderboard Error -> " + err);
        return false;
    }
    return true;
}

// A new player always gives true. With a best of 500, posting 500 gives false and keeps the old
// time, so the place in a tie is not lost; 501 updates both. The name may change even when the
// result is false.
bool LeaderboardFile::Post(const std::string& playerId, const std::string& name, int64_t score, int64_t now) {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.id == playerId; });
    if (it == entries.end()) {
        entries.push_back({playerId, name, score, now});
        return true;
    }
    it->name = name;
    if (score <= it->best) return false;
    it->best = score;
    it->postedAt = now;
    return true;
}

// Bests of 90, 80, 80 and 70 get ranks 1, 2, 2 and 4: the third row copies the rank before it, and
// the fourth takes its index 3 plus one.
std::vector<GameScore> LeaderboardFile::Ranked() const {
    std::vector<LeaderboardEntry> sorted = entries;
    std::sort(sorted.begin(), sorted.end(), Before);
    std::vector<GameScore> out;
    out.reserve(sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i) {
        GameScore s;
        // Equal scores share the rank of the first of them; the next score skips the shared places.
        s.rank = (i > 0 && sorted[i].best == sorted[i - 1].best) ? out.back().rank : static_cast<int>(i + 1);
        s.value = sorted[i].best;
        s.formattedValue = FormatScore(s.value);
        s.user = {sorted[i].name, sorted[i].id, sorted[i].name};
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<GameScore> LeaderboardFile::Page(size_t start, size_t count) const {
    std::vector<GameScore> all = Ranked();
    // Keeps the iterators below within the list; a last page may hold fewer than count rows.
    if (start >= all.size()) return {};
    size_t end = std::min(all.size(), start + count);
    return {all.begin() + static_cast<std::ptrdiff_t>(start), all.begin() + static_cast<std::ptrdiff_t>(end)};
}

std::optional<size_t> LeaderboardFile::IndexOf(const std::string& playerId) const {
    std::vector<LeaderboardEntry> sorted = entries;
    std::sort(sorted.begin(), sorted.end(), Before);
    for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i].id == playerId) return i;
    return std::nullopt;
}

// With 30 rows and a page of 10, index 12 starts at 7, index 2 at 0, and index 28 at 20 instead of
// 23 so that the last page stays full. Both comparisons come before their subtraction because
// size_t would wrap below zero.
size_t LeaderboardFile::CentredStart(const std::string& playerId, size_t pageSize) const {
    auto i = IndexOf(playerId);
    if (!i) return 0;
    size_t n = entries.size();
    size_t start = *i >= pageSize / 2 ? *i - pageSize / 2 : 0;
    return std::min(start, n > pageSize ? n - pageSize : 0);
}

std::optional<GameScore> LeaderboardFile::ScoreOf(const std::string& playerId) const {
    auto i = IndexOf(playerId);
    if (!i) return std::nullopt;
    // The index is valid here because both calls sort the same entries with the same order.
    return Ranked()[*i];
}
