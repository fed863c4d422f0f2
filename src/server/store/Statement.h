// A named SQL statement, prepared on every PostgreSQL connection of the pool; its values are always parameters.
#pragma once
#include <vector>

namespace server {
struct Statement {
    const char* name;
    const char* sql;
};
}  // namespace server
