// The animations as the game plays them: the tags it looks up by exact name, the fallback ranges
// when they are missing, frames past the end of the file, and the editor's tag directions and
// frame durations, which the game does not follow: it plays every range forward, a tenth of a
// second per frame.
#include <algorithm>
#include <cctype>
#include <map>

#include "check_rules.h"
#include "chunk_info.h"
#include "common/format.h"
#include "frame_runs.h"

namespace spriteinfo {
namespace {

constexpr int gameFrameMilliseconds = 100;

std::vector<int> framesOf(Range range) {
    std::vector<int> frames;
    for (int f = range.start; f <= range.end; ++f) {
        frames.push_back(f);
    }
    return frames;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// A tag the artist probably meant, named in the message of a missing one.
std::string nearMiss(const aseprite::File& file, const Animation& animation) {
    for (const aseprite::Tag& tag : file.Tags) {
        if (sameIgnoringCase(tag.Name, animation.tag)) {
            return quell::Format("; the file has %s, but names must match exactly, case included",
                                 Quoted(tag.Name).c_str());
        }
    }
    return {};
}

Finding missingTag(const aseprite::File& file, Character character, const Animation& animation) {
    const Range range{animation.fallbackStart, animation.fallbackEnd};
    const std::string who(CharacterName(character));
    const std::string what(animation.what);
    Finding finding{.kind = "missing-tag", .tag = std::string(animation.tag)};
    if (animation.playback == PlaybackNever) {
        finding.looksWrong = false;
        finding.message = quell::Format(
            "missing, which no player sees: the game never plays the "
            "%s's %s",
            who.c_str(), what.c_str());
        return finding;
    }
    const std::vector<int> fallback = framesOf(range);
    finding.message = quell::Format("missing: the %s's %s shows frame%s %s instead%s", who.c_str(),
                                    what.c_str(), fallback.size() == 1 ? "" : "s",
                                    FrameRuns(fallback).c_str(), nearMiss(file, animation).c_str());
    return finding;
}

const char* directionName(uint8_t direction) {
    static const char* const names[] = {"forward", "in reverse", "ping-pong",
                                        "ping-pong in reverse"};
    return direction < std::size(names) ? names[direction] : "in an unknown direction";
}

void checkAnimation(const aseprite::File& file, Character character, const Animation& animation,
                    CheckReport& report) {
    const aseprite::Tag* tag = TagOf(file, animation);
    const Range range = RangeOf(file, animation);
    const bool played = animation.playback != PlaybackNever;
    const std::string name(animation.tag);
    if (tag == nullptr) {
        report.findings.push_back(missingTag(file, character, animation));
    } else if (played && tag->Direction != aseprite::DirectionForward) {
        report.findings.push_back(
            {.kind = "tag-direction",
             .frames = framesOf(range),
             .tag = name,
             .message = quell::Format("plays %s in the editor, but forward in the game",
                                      directionName(tag->Direction))});
    }
    const auto sameName = std::count_if(file.Tags.begin(), file.Tags.end(),
                                        [&](const aseprite::Tag& t) { return t.Name == name; });
    if (sameName > 1) {
        report.findings.push_back(
            {.looksWrong = false,
             .kind = "duplicate-tag",
             .frames = framesOf(range),
             .tag = name,
             .message = quell::Format("%d tags of this name: the game takes the last one",
                                      static_cast<int>(sameName))});
    }
    std::vector<int> pastEnd;
    const int frameCount = static_cast<int>(file.Frames.size());
    // A range entered on a frame past the end leaves the previous picture up from that frame on.
    for (int f : framesOf(range)) {
        if (f >= frameCount) {
            pastEnd.push_back(f);
        }
    }
    if (!pastEnd.empty()) {
        report.findings.push_back(
            {.looksWrong = played,
             .kind = "range-past-end",
             .frames = pastEnd,
             .tag = name,
             .message = quell::Format(
                 "%s past the last frame (%d): the game keeps the previous picture on screen",
                 pastEnd.size() == 1 ? "lies" : "lie", frameCount - 1)});
    }
}

}  // namespace

void CheckAnimation(const aseprite::File& file, std::optional<Character> character,
                    CheckReport& report) {
    if (character) {
        for (const Animation& animation : Animations(*character)) {
            checkAnimation(file, *character, animation, report);
        }
    }
    std::map<int, std::vector<int>> framesByDuration;
    for (int f : report.framesLookedAt) {
        // Files of old editors leave the frame's duration 0 and keep one for all in the header.
        const int stored = file.Frames[f].Header.Duration;
        const int duration = stored != 0 ? stored : file.Header.Speed;
        if (duration != gameFrameMilliseconds) {
            framesByDuration[duration].push_back(f);
        }
    }
    for (const auto& [duration, frames] : framesByDuration) {
        report.findings.push_back(
            {.kind = "frame-duration",
             .frames = frames,
             .message = quell::Format("last %d ms in the editor, but a tenth of a second in the "
                                      "game",
                                      duration)});
    }
}

}  // namespace spriteinfo
