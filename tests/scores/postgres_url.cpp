/*
 * Finds the PostgreSQL URL for the tests: a non-empty QUELL_TEST_POSTGRES wins; otherwise it is
 * the first line of the file named by QUELL_POSTGRES_URL_FILE.
 */
#include "postgres_url.h"

#include <cstdlib>
#include <fstream>

namespace scorestest {

std::string PostgresUrl(std::string& whyNot) {
    if (const char* url = std::getenv("QUELL_TEST_POSTGRES"); url != nullptr && *url != '\0') {
        return url;
    }
    std::ifstream file(QUELL_POSTGRES_URL_FILE);
    std::string line;
    if (!std::getline(file, line)) {
        whyNot = "no PostgreSQL cluster: " QUELL_POSTGRES_URL_FILE
                 " is missing (ctest starts one with the scores_postgres_start test)";
        return "";
    }
    // A line such as "SKIP: reason" is passed on whole as the reason to skip, and the URL comes
    // back empty.
    if (line.starts_with("SKIP: ")) {
        whyNot = line;
        return "";
    }
    return line;
}

}  // namespace scorestest
