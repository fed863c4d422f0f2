// Schema changes are applied once each, in order; a node that finds them applied does nothing.
#include "server/store/Migrations.h"

#include <pqxx/pqxx>

#include "server/Log.h"
#include "server/store/PgPool.h"

namespace server {

int Migration::ApplyAll(PgPool& pool) {
    return pool.Run([](pqxx::connection& c) {
        int applied = 0;
        for (const auto& m : All()) {
            pqxx::work t(c);
            // One key for the whole schema: the lock ends with the transaction.
            t.exec("SELECT pg_advisory_xact_lock(7342001)");
            t.exec("CREATE TABLE IF NOT EXISTS schema_version (version int PRIMARY KEY, name text NOT NULL, "
                   "applied_at timestamptz NOT NULL DEFAULT now())");
            auto done = t.exec_params("SELECT 1 FROM schema_version WHERE version = $1", m.version);
            if (!done.empty()) {
                t.commit();
                continue;
            }
            t.exec(m.sql);
            t.exec_params("INSERT INTO schema_version (version, name) VALUES ($1, $2)", m.version, m.name);
            t.commit();
            Log::Info("schema: applied " + m.name);
            ++applied;
        }
        return applied;
    });
}

}  // namespace server
