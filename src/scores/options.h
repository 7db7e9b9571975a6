// The server's command line.
#pragma once

#include <span>
#include <string>

#include "common/error.h"

namespace scores {

inline constexpr const char* usageText =
    "usage: quellbrook-scores [--data DIR | --database postgresql://...] [--listen HOST:PORT]\n"
    "                         [--web DIR] [--game DIR] [--rate-limit N]\n"
    "  --data DIR       keep the scores in an SQLite database in DIR (made when missing;\n"
    "                   default: the working folder)\n"
    "  --database URL   keep them in PostgreSQL instead (a postgresql:// connection URL)\n"
    "  --listen HOST:PORT  the address to serve on (default 127.0.0.1:8080; port 0 picks a free\n"
    "                   one; IPv6 as [::1]:8080)\n"
    "  --web DIR        also serve the files under DIR (the browser build of the game)\n"
    "  --game DIR       the game's data folder, the one holding assets/ (default: the game's\n"
    "                   installed data, else the source tree this program was built from)\n"
    "  --rate-limit N   requests that send something (POST) one address may make a minute\n"
    "                   (default 60)\n"
    "  --version        print the version\n"
    "  --help, -h       show this text\n";

inline constexpr int usageExitStatus = 2;

// Starts with the defaults that usageText describes; ParseOptions changes only the fields whose
// flags are given.
struct Options {
    // Keeps its default even when --database is given, and OpenStore then ignores it.
    std::string dataFolder = ".";
    std::string databaseUrl;  // empty: SQLite in dataFolder
    // Set together with port by --listen, with any IPv6 brackets removed.
    std::string host = "127.0.0.1";
    // Always 0 to 65535 after parsing; 0 leaves the choice of port to the system, as usageText
    // says.
    int port = 8080;
    std::string webFolder;   // empty: no files served
    std::string gameFolder;  // empty: looked for
    // A whole number of at least 1 when it comes from the command line.
    double rateLimit = 60;
    // Set by --help or -h; parsing still goes on through any later arguments.
    bool showUsage = false;
    bool showVersion = false;
};

// `arguments` are those after the program's name. Errors are one line for the usage error.
quell::Result<Options> ParseOptions(std::span<const char* const> arguments);

}  // namespace scores
