// The command lines of the benchmark programs. Each knows its own options; anything else is
// refused with the usage and exit status 2, so that a mistyped option is not taken for the
// assets folder or a number that is not one for zero.
#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench {

class Arguments {
  public:
    // `usage` holds whole lines, each ending in a newline.
    Arguments(int argc, char** argv, const char* program, const char* usage)
        : argc_(argc), argv_(argv), program_(program), usage_(usage) {}

    // Moves to the next word; false after the last.
    bool Next() { return ++at_ < argc_; }
    std::string Word() const { return argv_[at_]; }

    // The word after the current option, as a whole number of at least `least`.
    int NumberAfter(const std::string& option, int least) {
        if (at_ + 1 >= argc_) {
            Refuse(option + " needs a value");
        }
        const std::string text = argv_[++at_];
        int value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || error != std::errc() || stop != end || value < least) {
            Refuse(option + " needs a whole number of at least " + std::to_string(least) +
                   ", not \"" + text + "\"");
        }
        return value;
    }

    [[noreturn]] void Refuse(const std::string& what) const {
        std::fprintf(stderr, "%s: %s\n%s", program_, what.c_str(), usage_);
        std::exit(2);
    }

    // Refuses the current word unless it can be a folder or file name.
    void MustBeAName(bool alreadyGiven, const char* what) const {
        if (Word().starts_with("-")) {
            Refuse("unknown option " + Word());
        }
        if (alreadyGiven) {
            Refuse(std::string("more than one ") + what + ": " + Word());
        }
    }

  private:
    int argc_;
    char** argv_;
    const char* program_;
    const char* usage_;
    int at_ = 0;
};

// "1 orc", "3 orcs": a count with its noun (the singular given), for the programs' reports.
inline std::string Counted(long long count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// For a Google Benchmark program, after the library has taken the --benchmark_* options it knows:
// refuses whatever is left, with the usage (`ownUsage`: lines for the program's own forms).
inline bool RefuseLeftOver(int argc, char** argv, const char* ownUsage = "") {
    if (argc < 2) {
        return false;
    }
    const std::string program = std::filesystem::path(argv[0]).filename().string();
    std::fprintf(stderr,
                 "%s: unknown option %s\n"
                 "usage: %s [--benchmark_filter=REGEX] [--benchmark_...] (--help lists them)\n%s",
                 program.c_str(), argv[1], program.c_str(), ownUsage);
    return true;
}

}  // namespace bench
