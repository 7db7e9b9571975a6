/*
 * Turns a CheckReport into text lines for artists or a single JSON line for scripts. In the text
 * form, the character line comes first, then one line per finding, each placed by its frames,
 * layer (with any covered layer) and tag. A closing line follows only when nothing looks wrong.
 * CheckErrorJson writes a JSON line with an error message in place of a report.
 */
#include "check_report.h"

#include "chunk_info.h"
#include "common/format.h"
#include "frame_runs.h"
#include "json.h"

namespace spriteinfo {
namespace {

// Parts are joined with ", " in the order frames, layer, tag; a finding with none of them is
// placed at "file".
std::string place(const Finding& finding) {
    std::string where;
    auto append = [&](const std::string& part) { where += (where.empty() ? "" : ", ") + part; };
    if (!finding.frames.empty()) {
        append((finding.frames.size() == 1 ? "frame " : "frames ") + FrameRuns(finding.frames));
    }
    if (finding.layer) {
        append("layer " + Quoted(*finding.layer) +
               (finding.lowerLayer ? " over layer " + Quoted(*finding.lowerLayer) : ""));
    }
    if (finding.tag) {
        append("tag " + Quoted(*finding.tag));
    }
    return where.empty() ? "file" : where;
}

// Serves both the int frame lists and the int64_t pixel counts, writing each number with
// std::to_string, so an empty list gives "[]".
template <typename Number>
std::string intList(const std::vector<Number>& values) {
    std::string text = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        text += (i > 0 ? ", " : "") + std::to_string(values[i]);
    }
    return text + "]";
}

std::string optionalString(const std::optional<std::string>& text) {
    return text ? JsonString(*text) : "null";
}

// A layer covering another adds the covered layer and its pixel counts, in total and per frame.
std::string coverJson(const Finding& finding) {
    // An empty string lets findingJson's last %s add nothing. Otherwise the leading comma
    // continues the same object, and the total is the sum of the per-frame counts.
    if (!finding.lowerLayer) {
        return "";
    }
    long long total = 0;
    for (int64_t pixels : finding.pixelsPerFrame) {
        total += pixels;
    }
    return quell::Format(R"(, "lowerLayer": %s, "pixels": %lld, "pixelsPerFrame": %s)",
                         JsonString(*finding.lowerLayer).c_str(), total,
                         intList(finding.pixelsPerFrame).c_str());
}

std::string findingJson(const Finding& finding) {
    return quell::Format(
        R"({"looksWrong": %s, "kind": %s, "frames": %s, "layer": %s, "tag": %s, "message": %s%s})",
        finding.looksWrong ? "true" : "false", JsonString(finding.kind).c_str(),
        intList(finding.frames).c_str(), optionalString(finding.layer).c_str(),
        optionalString(finding.tag).c_str(), JsonString(finding.message).c_str(),
        coverJson(finding).c_str());
}

// One line: the character checked as and why, or why none and what that leaves out.
std::string characterLine(const CharacterChoice& choice, const std::string& path) {
    // The reason is printed in both cases, so an unknown character still says why none was chosen.
    if (!choice.character) {
        return quell::Format(
            "%s: note: character unknown (%s): only what holds for both is checked, every frame "
            "as if shown, and not the tags, the frames never shown or the centre column; name it "
            "with --as soldier or --as orc\n",
            path.c_str(), choice.reason.c_str());
    }
    return quell::Format("%s: checked as the %s: %s\n", path.c_str(),
                         std::string(CharacterName(*choice.character)).c_str(),
                         choice.reason.c_str());
}

}  // namespace

std::string CheckText(const CheckReport& report, const std::string& path) {
    std::string text = characterLine(report.choice, path);
    for (const Finding& finding : report.findings) {
        text += quell::Format("%s: %s%s: %s\n", path.c_str(),
                              finding.looksWrong ? "" : "note: ", place(finding).c_str(),
                              finding.message.c_str());
    }
    // No findings gives the all-clear line, and only notes gives the read-the-notes line. When any
    // finding looks wrong, no closing line is added.
    if (report.findings.empty()) {
        text += quell::Format("%s: looks in the game as in the editor\n", path.c_str());
    } else if (!report.LooksWrong()) {
        text += quell::Format("%s: nothing the game draws wrong, but read the notes\n",
                              path.c_str());
    }
    return text;
}

std::string CheckJson(const CheckReport& report, const std::string& path) {
    std::string findings = "[";
    for (size_t i = 0; i < report.findings.size(); ++i) {
        findings += (i > 0 ? ", " : "") + findingJson(report.findings[i]);
    }
    findings += "]";
    const CharacterChoice& choice = report.choice;
    // With no character, both "character" and "characterFrom" are null, whatever source the choice
    // holds.
    const std::string character =
        choice.character ? JsonString(CharacterName(*choice.character)) : "null";
    const std::string source =
        choice.character ? JsonString(CharacterSourceName(choice.source)) : "null";
    return quell::Format(
        R"({"file": %s, "character": %s, "characterFrom": %s, "characterReason": %s, )"
        R"("framesLookedAt": %s, "looksWrong": %s, "findings": %s})"
        "\n",
        JsonString(path).c_str(), character.c_str(), source.c_str(),
        JsonString(choice.reason).c_str(), intList(report.framesLookedAt).c_str(),
        report.LooksWrong() ? "true" : "false", findings.c_str());
}

// A null path writes "file": null, so the line stays valid JSON.
std::string CheckErrorJson(const std::string* path, const std::string& message) {
    return quell::Format(R"({"file": %s, "error": %s})"
                         "\n",
                         path != nullptr ? JsonString(*path).c_str() : "null",
                         JsonString(message).c_str());
}

}  // namespace spriteinfo
