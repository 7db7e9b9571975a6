// The store the command line asks for: PostgreSQL with --database, else SQLite in --data.
#pragma once

#include <memory>

#include "scores/options.h"
#include "scores/store.h"

namespace scores {

quell::Result<std::unique_ptr<Store>> OpenStore(const Options& options);

}  // namespace scores
