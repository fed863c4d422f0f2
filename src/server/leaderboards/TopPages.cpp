/*
 * Caches made pages by board, offset and limit under one mutex.
 */
#include "server/leaderboards/TopPages.h"

namespace server {

std::shared_ptr<const TopPages::Page> TopPages::Find(const std::string& board, int64_t offset, int64_t limit,
                                                     const std::string& version) const {
    std::lock_guard lock(mutex_);
    auto it = pages_.find(Key{board, offset, limit});
    // A page of another version counts as a miss.
    if (it == pages_.end() || it->second->version != version) return nullptr;
    return it->second;
}

void TopPages::Keep(const std::string& board, int64_t offset, int64_t limit, std::shared_ptr<const Page> page) {
    std::lock_guard lock(mutex_);
    // A full cache starts over; pages already handed out live on through their shared_ptr.
    if (pages_.size() >= kMaxPages) pages_.clear();
    pages_[Key{board, offset, limit}] = std::move(page);
}

}  // namespace server
