// The scoreboard's shared home: a PostgreSQL database that several servers use at once behind a
// load balancer. Every entry is added in one transaction, and the database's unique keys decide
// between two servers taking the same game at the same moment.
#pragma once

#include <memory>
#include <string>

#include "scores/store.h"

namespace scores {

// Connects to the database at `url` (postgresql://...) and makes its tables when missing. Errors
// say why, with any password in the URL left out.
quell::Result<std::unique_ptr<Store>> OpenPostgresStore(const std::string& url);

// The URL with the password, if it holds one, replaced by "***", for messages.
std::string WithoutPassword(const std::string& url);

}  // namespace scores
