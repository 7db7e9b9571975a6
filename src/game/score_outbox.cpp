/*
 * Keeps unsent games on disk as pairs of files with the same name. newName picks a free name from
 * the clock, KeepGame writes the recording and then the note, and NoteKeptGame rewrites the note
 * as an ID or initials arrive. ReadOutbox lists games by their .replay files, oldest first, and
 * ForgetKeptGame deletes both files. Whether a game is kept is decided by its recording alone; a
 * missing or unreadable note only leaves its ID and initials empty.
 */
#include "game/score_outbox.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string_view>

#include "common/asset_file.h"
#include "common/format.h"
#include "common/write_file_atomically.h"
#include "game/initials_entry.h"
#include "replay/replay_file.h"

namespace game {
namespace {

namespace fs = std::filesystem;

constexpr quell::FileCap noteCap{256, "a kept game's note"};
constexpr quell::FileCap replayCap{replay::MaxFileBytes, "a kept game's recording"};

std::string pathOf(const std::string& folder, const std::string& name, const char* ending) {
    return (fs::path(folder) / (name + ending)).string();
}

// The note's "game=" and "initials=" lines; anything else in it is passed over.
void readNote(const std::vector<uint8_t>& bytes, KeptGame& game) {
    // Lines are split on '\n' by hand and the last needs no newline: "game=ab\ninitials=XYZ"
    // yields two lines and then an empty text. A repeated key keeps its last value, and only the
    // initials are checked.
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.starts_with("game=")) {
            game.gameId = std::string(line.substr(5));
        } else if (line.starts_with("initials=") && InitialsAreValid(line.substr(9))) {
            game.initials = std::string(line.substr(9));
        }
    }
}

std::string newName(const std::string& folder) {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // Two games kept in the same millisecond would share the time, so a counter is appended until
    // no recording of that name exists. An error from exists counts as absent.
    for (int n = 0;; ++n) {
        std::string name = quell::Format("game-%lld-%d", static_cast<long long>(now), n);
        std::error_code error;
        if (!fs::exists(pathOf(folder, name, ".replay"), error)) {
            return name;
        }
    }
}

}  // namespace

std::string OutboxFolder(const std::string& settingsPath) {
    if (settingsPath.empty()) {
        return {};
    }
    // The folder sits beside the settings file: "cfg/settings.ini" gives "cfg/outbox", and a bare
    // "settings.ini" gives "outbox" in the working folder.
    return (fs::path(settingsPath).parent_path() / outboxFolderName).string();
}

quell::Status KeepGame(const std::string& folder, KeptGame& game) {
    if (folder.empty()) {
        return quell::Fail(std::string("there is no folder to keep it in"));
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        return quell::Fail("create " + folder + ": " + error.message());
    }
    game.name = newName(folder);
    const std::string_view bytes(reinterpret_cast<const char*>(game.replay.data()),
                                 game.replay.size());
    // The recording is written before the note. If the note then fails, the failure is returned,
    // but the recording stays and ReadOutbox still lists it, with no ID.
    if (auto written = quell::WriteFileAtomically(pathOf(folder, game.name, ".replay"), bytes);
        !written) {
        return written;
    }
    return NoteKeptGame(folder, game);
}

quell::Status NoteKeptGame(const std::string& folder, const KeptGame& game) {
    return quell::WriteFileAtomically(pathOf(folder, game.name, ".ini"),
                                      "game=" + game.gameId + "\ninitials=" + game.initials + "\n");
}

std::vector<KeptGame> ReadOutbox(const std::string& folder, std::vector<std::string>& faults) {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened sets `error` and yields no entries, so a missing outbox gives
    // no games and no fault.
    for (const auto& item : fs::directory_iterator(folder, error)) {
        if (item.path().extension() == ".replay") {
            names.push_back(item.path().stem().string());
        }
    }
    // The names hold the time they were kept, in milliseconds: the same length for centuries.
    std::sort(names.begin(), names.end());
    std::vector<KeptGame> kept;
    for (const std::string& name : names) {
        if (kept.size() == outboxSentAtOnce) {
            break;
        }
        KeptGame game{.name = name};
        auto replay = quell::ReadWholeAssetFile(pathOf(folder, name, ".replay"), replayCap);
        // An unreadable recording is reported and skipped without counting toward
        // outboxSentAtOnce.
        if (!replay) {
            faults.push_back(replay.error().Text());
            continue;
        }
        game.replay = std::move(*replay);
        if (auto note = quell::ReadWholeAssetFile(pathOf(folder, name, ".ini"), noteCap)) {
            readNote(*note, game);
        }
        kept.push_back(std::move(game));
    }
    return kept;
}

void ForgetKeptGame(const std::string& folder, const std::string& name) {
    std::error_code error;
    // Errors are ignored. A recording left behind keeps the game listed, and with its note gone it
    // asks for a new ID next time.
    fs::remove(pathOf(folder, name, ".ini"), error);
    fs::remove(pathOf(folder, name, ".replay"), error);
}

}  // namespace game
