// The test cluster's connection URL (tests/scores/postgres_cluster.sh, started once by ctest for
// every test that needs it), or QUELL_TEST_POSTGRES when set.
#pragma once

#include <string>

namespace scorestest {

// The URL; empty, with `whyNot` set to the line to skip with, when there is no cluster.
std::string PostgresUrl(std::string& whyNot);

}  // namespace scorestest
