// The record of one rank game: every board dealt and every drop with its time, and its JSON form.
#include "rules/RankRun.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "rules/RankScoring.h"

namespace rules {

using nlohmann::json;

// Converts a rank run to JSON and reads it back, refusing input that breaks a type, a range or a
// count limit. Text enters through ParseRankRun, which bounds its length and nesting and passes
// the parsed value to RankRunFromJson; that reads the run's own members and has ReadBoard fill
// each board in place. The readers end through Fail at the first fault, so one reason reaches the
// caller. Whether times rise or the score fits the drops is not checked here.
json RankRunToJson(const RankRun& run) {
    json boards = json::array();
    for (const RankBoard& b : run._board) {
        json drops = json::array();
        for (const RankDrop& d : b._drop) drops.push_back(json::array({d.t, d.from, d.to}));
        boards.push_back({{"seed", b.seed}, {"picture", b.picture}, {"size", b.size}, {"start", b.start},
                          {"drops", std::move(drops)}});
    }
    return {{"version", RankRun::kVersion}, {"score", run.score}, {"boards", std::move(boards)}};
}

namespace {

// Returns false so that a reader can store its reason and leave in one statement.
bool Fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

// An integer member within [lo, hi]; JSON numbers with a fraction or an exponent are not integers here.
bool ReadInt(const json& obj, const char* key, int64_t lo, int64_t hi, int64_t& out, std::string& error,
             const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return Fail(error, where + ": no \"" + key + "\"");
    // This test must come first, since is_number_integer also accepts unsigned numbers. The
    // comparison is made unsigned because a value such as 2^63 would turn negative in the cast; hi
    // must therefore not be negative.
    if (it->is_number_unsigned()) {
        const uint64_t v = it->get<uint64_t>();
        if (v > static_cast<uint64_t>(hi)) return Fail(error, where + ": \"" + key + "\" out of range");
        out = static_cast<int64_t>(v);
    } else if (it->is_number_integer()) {
        out = it->get<int64_t>();
    } else {
        return Fail(error, where + ": \"" + key + "\" is not an integer");
    }
    if (out < lo || out > hi) return Fail(error, where + ": \"" + key + "\" out of range");
    return true;
}

bool ReadTime(const json& v, double& out, std::string& error, const std::string& where) {
    if (!v.is_number()) return Fail(error, where + ": the time is not a number");
    out = v.get<double>();
    // NaN compares false with everything, so the two range tests alone would let it through. Both
    // ends, 0 and 120, are accepted.
    if (!std::isfinite(out) || out < 0 || out > kRankGameSeconds)
        return Fail(error, where + ": the time is outside the game's two minutes");
    return true;
}

// Adds the board's drops to dropsSoFar, which the caller carries from board to board so that the
// limit covers the whole run. Reasons count from one: index 0 is "board 1".
bool ReadBoard(const json& jb, size_t index, size_t& dropsSoFar, RankBoard& b, std::string& error) {
    const std::string where = "board " + std::to_string(index + 1);
    if (!jb.is_object()) return Fail(error, where + ": not an object");
    int64_t v = 0;
    if (!ReadInt(jb, "seed", 0, static_cast<int64_t>(kMaxRankSeed), v, error, where)) return false;
    b.seed = static_cast<uint64_t>(v);
    if (!ReadInt(jb, "picture", 1, kMaxRankPicture, v, error, where)) return false;
    b.picture = static_cast<int>(v);
    // The size has to be read before the drops, whose cells are checked against it.
    if (!ReadInt(jb, "size", 1, 100, v, error, where)) return false;
    b.size = static_cast<int>(v);
    auto start = jb.find("start");
    if (start == jb.end()) return Fail(error, where + ": no \"start\"");
    if (!ReadTime(*start, b.start, error, where)) return false;
    auto drops = jb.find("drops");
    if (drops == jb.end() || !drops->is_array()) return Fail(error, where + ": \"drops\" is not a list");
    // The subtraction cannot wrap, because every earlier board passed this same test. With 7000
    // drops already read, the limit of 7201 leaves room for 201. It also comes before the reserve,
    // so an oversized list claims no memory.
    if (drops->size() > kMaxRankDrops - dropsSoFar) return Fail(error, "more drops than a game can hold");
    dropsSoFar += drops->size();
    b._drop.reserve(drops->size());
    for (size_t k = 0; k < drops->size(); ++k) {
        const json& jd = (*drops)[k];
        const std::string at = where + " drop " + std::to_string(k + 1);
        if (!jd.is_array() || jd.size() != 3) return Fail(error, at + ": not [time, from, to]");
        RankDrop d;
        if (!ReadTime(jd[0], d.t, error, at)) return false;
        // side is both the index into [time, from, to] and the choice of target: 1 fills from, 2
        // fills to.
        for (int side = 1; side <= 2; ++side) {
            const json& c = jd[static_cast<size_t>(side)];
            if (!c.is_number_integer()) return Fail(error, at + ": a cell is not an integer");
            // A huge unsigned value could wrap in the signed conversion, so anything above 1000000
            // becomes -1 and fails the next test. Boards have at most 100 cells, so no valid cell
            // is lost.
            const int64_t cell = c.is_number_unsigned() && c.get<uint64_t>() > 1000000 ? -1 : c.get<int64_t>();
            if (cell < 0 || cell >= b.size) return Fail(error, at + ": a cell is off the board");
            (side == 1 ? d.from : d.to) = static_cast<int>(cell);
        }
        b._drop.push_back(d);
    }
    return true;
}

}  // namespace

bool RankRunFromJson(const json& j, RankRun& out, std::string& error) {
    out = RankRun{};
    if (!j.is_object()) return Fail(error, "a run is a JSON object");
    int64_t v = 0;
    // Both bounds are kVersion, so no other version passes.
    if (!ReadInt(j, "version", RankRun::kVersion, RankRun::kVersion, v, error, "run")) return false;
    if (!ReadInt(j, "score", 0, kMaxRankScore, out.score, error, "run")) return false;
    auto boards = j.find("boards");
    if (boards == j.end() || !boards->is_array()) return Fail(error, "run: \"boards\" is not a list");
    if (boards->empty()) return Fail(error, "run: no board");
    if (boards->size() > kMaxRankBoards) return Fail(error, "run: more boards than a game can hold");
    out._board.resize(boards->size());
    size_t drops = 0;
    for (size_t i = 0; i < boards->size(); ++i)
        if (!ReadBoard((*boards)[i], i, drops, out._board[i], error)) {
            // The boards before the faulty one are already filled; clearing the run keeps a
            // partial game from reaching the caller.
            out = RankRun{};
            return false;
        }
    return true;
}

bool ParseRankRun(std::string_view text, RankRun& out, std::string& error) {
    out = RankRun{};
    if (text.size() > kMaxRankRunBytes) return Fail(error, "the run is larger than " + std::to_string(kMaxRankRunBytes) + " bytes");
    // The deepest place of a run is a number in a drop (object, list, object, list, list); anything deeper is
    // cut off unread.
    constexpr int kMaxDepth = 5;
    bool tooDeep = false;
    // Returning false only drops the value, and parsing goes on, so the flag is what tells a cut
    // document from a whole one. A drop's time lies inside five containers and reports depth 5; a
    // number one list deeper reports 6.
    json::parser_callback_t limit = [&tooDeep](int depth, json::parse_event_t, json&) {
        if (depth > kMaxDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    // The last argument turns exceptions off: a syntax error yields a discarded value instead.
    json j = json::parse(text.begin(), text.end(), limit, false);
    if (tooDeep) return Fail(error, "the run is nested deeper than a run can be");
    if (j.is_discarded()) return Fail(error, "the run is not valid JSON");
    return RankRunFromJson(j, out, error);
}

}  // namespace rules
