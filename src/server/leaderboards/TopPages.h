// Top pages shared between callers. The rows of a page are the same for everyone who asks (only the caller's own row
// differs), so a node keeps each page it made with the board version it was made at and makes it again once the
// version in Redis has moved on: a post that changes one of the first SharedRows() rows, a rename or a rebuild
// moves it.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

namespace server {

class TopPages {
public:
    struct Page {
        std::string version;
        // The rows as a JSON array, ready to be written into an answer.
        std::string entries;
        int64_t rows = 0;
    };

    // Pages are shared only within the board's first rows; deeper ones are made for each caller.
    static constexpr int64_t SharedRows() { return 1000; }
    static bool Shared(int64_t offset, int64_t limit) { return offset + limit <= SharedRows(); }

    // The page kept for this board, offset and limit when it was made at version; null otherwise.
    std::shared_ptr<const Page> Find(const std::string& board, int64_t offset, int64_t limit, const std::string& version) const;
    void Keep(const std::string& board, int64_t offset, int64_t limit, std::shared_ptr<const Page> page);

private:
    using Key = std::tuple<std::string, int64_t, int64_t>;
    // Bounded: the kept pages are dropped together once there are this many.
    static constexpr size_t kMaxPages = 1024;
    mutable std::mutex mutex_;
    std::map<Key, std::shared_ptr<const Page>> pages_;
};

}  // namespace server
