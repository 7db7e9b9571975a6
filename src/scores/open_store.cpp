/*
 * Returns whichever store opens, or its error: a non-empty database URL picks PostgreSQL, and
 * dataFolder is then ignored.
 */
#include "scores/open_store.h"

#include "scores/postgres_store.h"
#include "scores/sqlite_store.h"

namespace scores {

quell::Result<std::unique_ptr<Store>> OpenStore(const Options& options) {
    if (!options.databaseUrl.empty()) {
        return OpenPostgresStore(options.databaseUrl);
    }
    return OpenSqliteStore(options.dataFolder);
}

}  // namespace scores
