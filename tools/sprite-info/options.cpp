/*
 * Parses sprite-info's arguments in two steps. ParseOptions walks the words and records each
 * option in Given without judging how they combine. combine then checks the combinations and picks
 * one Mode, taking the first and only sprite file. A -h, --help or --version word before "--"
 * returns at once. FailureReportFor reads the same words on its own pass, so the exit status and
 * JSON reporting are known even when parsing fails.
 */
#include "options.h"

#include <charconv>
#include <optional>
#include <vector>

#include "common/format.h"

namespace spriteinfo {

const char* const Usage =
    "usage: sprite-info [--json] FILE\n"
    "       sprite-info --version\n"
    "       sprite-info --frame N (--png OUT.png | --raw OUT) FILE\n"
    "       sprite-info --sheet OUT.png [--scale 1-4] FILE\n"
    "       sprite-info --check [--as soldier|orc] [--json] FILE\n";

namespace {

// What the command line said, before the combinations are checked.
struct Given {
    // These two flags only record that the word appeared, so giving one twice changes nothing.
    bool json = false;
    bool check = false;
    // An empty optional means the option was not given. When an option is repeated, each use
    // overwrites the one before, so the last one wins.
    std::optional<std::string> as;
    std::optional<int64_t> frame;
    std::optional<std::string> png, raw, sheet;
    std::optional<int> scale;
    std::vector<std::string> files;
};

template <typename T>
quell::Result<T> wholeNumber(const std::string& option, const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return quell::Fail(
            quell::Format("%s needs a whole number, not \"%s\"", option.c_str(), text.c_str()));
    }
    return value;
}

quell::Status readOption(const std::string& option, const std::string* value, Given& given) {
    // These two take no value; the conditional picks which flag to set.
    if (option == "--json" || option == "--check") {
        (option == "--json" ? given.json : given.check) = true;
        return {};
    }
    // value is null when an option that needs a value is the last word on the command line.
    if (value == nullptr) {
        return quell::Fail(quell::Format("%s needs a value", option.c_str()));
    }
    // Only options listed by takesValue get this far, because ParseOptions rejects unknown words
    // before calling here.
    if (option == "--frame") {
        auto frame = wholeNumber<int64_t>(option, *value);
        if (!frame) {
            return quell::Fail(frame.error());
        }
        given.frame = *frame;
    } else if (option == "--scale") {
        auto scale = wholeNumber<int>(option, *value);
        if (!scale) {
            return quell::Fail(scale.error());
        }
        given.scale = *scale;
    } else if (option == "--png") {
        given.png = *value;
    } else if (option == "--raw") {
        given.raw = *value;
    } else if (option == "--sheet") {
        given.sheet = *value;
    } else if (option == "--as") {
        given.as = *value;
    }
    return {};
}

// This list must match the options readOption fills from a value. FailureReportFor also uses it to
// skip a value word, so in "--png --check" the "--check" is a file name, not the flag.
bool takesValue(const std::string& option) {
    return option == "--frame" || option == "--scale" || option == "--png" || option == "--raw" ||
           option == "--sheet" || option == "--as";
}

quell::Result<Options> combineCheck(const Given& given) {
    // In check mode, the only options allowed alongside --check are --as and --json.
    if (given.frame || given.png || given.raw || given.sheet || given.scale) {
        return quell::Fail("--check goes only with --as and --json");
    }
    // files[0] exists because combine has already required exactly one file.
    Options options{.mode = ModeCheck, .spriteFile = given.files[0], .checkJson = given.json};
    if (given.as) {
        // CharacterNamed returns no value for a name it does not know, and that becomes the error
        // below.
        options.character = CharacterNamed(*given.as);
        if (!options.character) {
            return quell::Fail(
                quell::Format("--as must be soldier or orc, not \"%s\"", given.as->c_str()));
        }
    }
    return options;
}

quell::Result<Options> combine(const Given& given) {
    if (given.files.empty()) {
        return quell::Fail("no sprite file given");
    }
    if (given.files.size() > 1) {
        return quell::Fail(quell::Format("more than one sprite file: %s and %s",
                                         given.files[0].c_str(), given.files[1].c_str()));
    }
    if (given.check) {
        return combineCheck(given);
    }
    if (given.as) {
        return quell::Fail("--as needs --check");
    }
    // --json counts as one of the outputs too, so "--json --png x" is refused.
    const int outputs = int(given.json) + int(given.png.has_value()) + int(given.raw.has_value()) +
                        int(given.sheet.has_value());
    if (outputs > 1) {
        return quell::Fail("choose one of --json, --png, --raw and --sheet");
    }
    // --frame and an output from --png or --raw must come together. "--png out.png" alone fails
    // with "--png and --raw need --frame".
    if (given.frame.has_value() != (given.png || given.raw)) {
        return quell::Fail(given.frame ? "--frame needs --png or --raw"
                                       : "--png and --raw need --frame");
    }
    if (given.scale && !given.sheet) {
        return quell::Fail("--scale needs --sheet");
    }
    // The scale must lie from 1 to MaxSheetScale.
    if (given.scale && (*given.scale < 1 || *given.scale > MaxSheetScale)) {
        return quell::Fail(quell::Format("--scale must be 1 to %d", MaxSheetScale));
    }
    // frameIndex stays 0 when --frame is absent. With no output option given, mode keeps its
    // default, ModeListing.
    Options options{.spriteFile = given.files[0], .frameIndex = given.frame.value_or(0)};
    if (given.json) {
        options.mode = ModeJson;
    } else if (given.png) {
        options.mode = ModeFramePng;
        options.outputFile = *given.png;
    } else if (given.raw) {
        options.mode = ModeFrameRaw;
        options.outputFile = *given.raw;
    } else if (given.sheet) {
        options.mode = ModeSheet;
        options.outputFile = *given.sheet;
        // A sheet without --scale gets 0, which leaves the scale to be chosen from the sprite's
        // size.
        options.sheetScale = given.scale.value_or(0);
    }
    return options;
}

}  // namespace

FailureReport FailureReportFor(std::span<const std::string> args) {
    bool check = false, json = false;
    // Words after "--" are file names, so a file called "--check" does not switch the report to
    // check mode.
    for (size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
        check = check || args[i] == "--check";
        json = json || args[i] == "--json";
        // An option's value word is skipped, matching how ParseOptions consumes it.
        i += takesValue(args[i]) ? 1 : 0;
    }
    // A JSON error object is asked for only when --check and --json are both given.
    return {.status = check ? StatusCheckFailed : StatusFailed, .json = check && json};
}

quell::Result<Options> ParseOptions(std::span<const std::string> args) {
    Given given;
    bool onlyFilesFollow = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!onlyFilesFollow && arg == "--") {
            onlyFilesFollow = true;
            continue;
        }
        // Help returns at once, even when later words would fail to parse.
        if (!onlyFilesFollow && (arg == "-h" || arg == "--help")) {
            return Options{.mode = ModeHelp};
        }
        if (!onlyFilesFollow && arg == "--version") {
            return Options{.mode = ModeVersion};
        }
        // Words after "--", a lone "-", and any word not starting with '-' are sprite files.
        if (onlyFilesFollow || arg.size() < 2 || arg[0] != '-') {
            given.files.push_back(arg);
            continue;
        }
        if (arg != "--json" && arg != "--check" && !takesValue(arg)) {
            return quell::Fail(quell::Format("unknown option %s", arg.c_str()));
        }
        // i moves past the value word. If the option is the last word, value stays null and
        // readOption reports it.
        const std::string* value = takesValue(arg) && i + 1 < args.size() ? &args[++i] : nullptr;
        if (auto status = readOption(arg, value, given); !status) {
            return quell::Fail(status.error());
        }
    }
    return combine(given);
}

}  // namespace spriteinfo
