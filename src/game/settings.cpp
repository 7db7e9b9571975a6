/*
 * Reads and writes settings.ini as "key=value" lines. ParseSettings checks the bytes, splits lines
 * and hands each to readLine, which fills one Settings field. FormatSettings writes the fields
 * back in a fixed order. OpenSettings and SaveSettings join both to a file, with an empty path
 * meaning there is nowhere to keep them.
 */
#include "game/settings.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <vector>

#include "common/format.h"
#include "common/write_file_atomically.h"
#include "engine/log.h"
#include "game/initials_entry.h"
#include "game/scoreboard_address.h"

namespace game {
namespace {

// Printable ASCII plus newline, carriage return and tab; any other byte rejects the whole file.
bool isTextByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 0x20 && byte < 0x7f) || c == '\n' || c == '\r' || c == '\t';
}

// A whole decimal number from 0 to `largest`, nothing before or after it.
bool readNumber(std::string_view text, int64_t largest, int64_t& into) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes a leading '-' but no '+' or blank, so negatives need the check. Empty text
    // fails, "12x" fails on the end check, and digits beyond int64_t fail as out of range.
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > largest) {
        return false;
    }
    into = value;
    return true;
}

bool readSwitch(std::string_view text, bool& into) {
    int64_t value = 0;
    if (!readNumber(text, 1, value)) {
        return false;
    }
    // Only "0" and "1" pass, since readNumber caps the value at 1.
    into = value == 1;
    return true;
}

// Reads one "key=value" line into the settings; the fault when it is not one the game writes.
std::string readLine(std::string_view line, Settings& settings) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return "a line without '='";
    }
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    bool good = false;
    if (key == "best") {
        good = readNumber(value, largestBest, settings.best);
    } else if (key == "muted") {
        good = readSwitch(value, settings.muted);
    } else if (key == "fullscreen") {
        good = readSwitch(value, settings.fullscreen);
    } else if (key == "scores") {
        good = ScoreboardAddress(value).has_value();
        // The text is stored as written, not in ScoreboardAddress's trimmed form. A bad value
        // empties the field, so a bad line after a good one for the same key clears it.
        settings.scores = good ? std::string(value) : std::string();
    } else if (key == "initials") {
        good = InitialsAreValid(value);
        settings.initials = good ? std::string(value) : std::string();
    } else {
        // An unknown key changes nothing but still counts as a fault.
        return "unknown key '" + std::string(key) + "'";
    }
    return good ? std::string() : "bad value for " + std::string(key);
}

}  // namespace

ParsedSettings ParseSettings(std::string_view text) {
    ParsedSettings parsed;
    for (const char c : text) {
        if (!isTextByte(c)) {
            parsed.fault = "not a text file";
            return parsed;
        }
    }
    while (!text.empty()) {
        // With no newline left, npos is clamped to the size, so the last line may lack one. The
        // prefix removal is clamped too: for "best=3", end is 6 and the text becomes empty.
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        // Only the first fault is kept, but parsing goes on: "muted=2\nbest=5" gives best 5 and
        // the fault "bad value for muted".
        if (std::string fault = readLine(line, parsed.settings);
            !fault.empty() && parsed.fault.empty()) {
            parsed.fault = std::move(fault);
        }
    }
    return parsed;
}

std::string FormatSettings(const Settings& settings) {
    std::string text =
        quell::Format("best=%lld\nmuted=%d\nfullscreen=%d\n", static_cast<long long>(settings.best),
                      settings.muted ? 1 : 0, settings.fullscreen ? 1 : 0);
    // Written only once set, so that a player who never chose a scoreboard keeps the file as it
    // was.
    if (!settings.scores.empty()) {
        // Stored unchanged, so what ParseSettings accepted reads back the same.
        text += "scores=" + settings.scores + "\n";
    }
    if (!settings.initials.empty()) {
        text += "initials=" + settings.initials + "\n";
    }
    return text;
}

namespace {

quell::Result<std::string> readWhole(const std::string& path) {
    return quell::ReadWholeAssetFile(path, settingsFileCap)
        .map([](const std::vector<uint8_t>& bytes) {
            return std::string(bytes.begin(), bytes.end());
        });
}

// Looked at, not opened: opening a FIFO would wait for a writer.
bool missing(const std::string& path) {
    std::error_code error;
    // symlink_status looks at the link itself, so a dangling link is not missing; the read then
    // fails and is logged.
    return std::filesystem::symlink_status(path, error).type() ==
           std::filesystem::file_type::not_found;
}

}  // namespace

SettingsStore OpenSettings(const quell::Result<std::string>& folder) {
    SettingsStore store;
    if (!folder) {
        engine::Log("Settings: no folder to keep them in (%s); they last for this run only",
                    folder.error().Text().c_str());
        // The path stays empty, so SaveSettings writes nothing this run.
        return store;
    }
    store.path = *folder + settingsFileName;
    if (missing(store.path)) {
        return store;  // a first run
    }
    auto text = readWhole(store.path);
    if (!text) {
        engine::Log("Settings: cannot read them (%s); starting with the defaults",
                    text.error().Text().c_str());
        return store;
    }
    ParsedSettings parsed = ParseSettings(*text);
    // Taken even with a fault: the good lines stand, the rest keep their defaults.
    store.settings = parsed.settings;
    if (!parsed.fault.empty()) {
        engine::Log("Settings: %s in %s; the defaults stand for what cannot be read",
                    parsed.fault.c_str(), store.path.c_str());
    }
    return store;
}

void SaveSettings(SettingsStore& store) {
    if (store.path.empty()) {
        return;
    }
    auto written = quell::WriteFileAtomically(store.path, FormatSettings(store.settings));
    // Every later save is still tried; only the log line is limited to once a run.
    if (!written && !store.saveFailed) {
        store.saveFailed = true;
        engine::Log("Settings: cannot save them (%s); they last for this run only",
                    written.error().Text().c_str());
    }
}

}  // namespace game
