// The scoreboard's embedded home: an SQLite database in the server's data folder, in WAL mode with
// full sync, so that an entry is on the disk before the server answers for it.
#pragma once

#include <memory>
#include <string>

#include "scores/store.h"

namespace scores {

inline constexpr const char* sqliteFileName = "scores.sqlite3";

// Opens (creating when missing) the database in `folder`, which is made when it does not exist.
// Errors say why the folder or the database cannot be used.
quell::Result<std::unique_ptr<Store>> OpenSqliteStore(const std::string& folder);

}  // namespace scores
