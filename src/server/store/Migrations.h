// The numbered schema files (store/sql/NNN_name.sql), built into the program and applied at start.
#pragma once
#include <string>
#include <vector>

namespace server {

class PgPool;

struct Migration {
    int version;
    std::string name;
    std::string sql;
    // Every file of store/sql in version order (generated at build time).
    static const std::vector<Migration>& All();
    // Applies the files not yet recorded in schema_version, each in its own transaction, under an advisory lock so
    // that nodes starting together apply each file once. Returns how many it applied.
    static int ApplyAll(PgPool& pool);
};

}  // namespace server
