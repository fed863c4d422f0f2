// What every route group shares: the settings, the two stores and the clock.
#pragma once
#include <cstdint>
#include <functional>

#include "server/Config.h"
#include "server/store/PgPool.h"
#include "server/store/RedisPool.h"

namespace server {

struct ServerContext {
    Config config;
    PgPool* pg = nullptr;
    RedisPool* redis = nullptr;
    // Seconds since the epoch; tests set a fixed clock.
    std::function<int64_t()> now;
};

}  // namespace server
