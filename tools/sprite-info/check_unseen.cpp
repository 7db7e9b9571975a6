// Frames a player never sees, with the reason for each: the first frame of a range that plays
// once (the game enters the range on it and its first step already moves on), the tags the game
// looks up but never plays, tags of names it does not look up, an earlier tag of a name that a
// later one overrides, and frames in no tag the game plays. Notes: the game draws nothing wrong,
// but a pose put there is lost.
#include <algorithm>

#include "check_rules.h"
#include "chunk_info.h"
#include "common/format.h"

namespace spriteinfo {
namespace {

// The frames still to be explained, which a finding takes as it reports them.
class Unseen {
  public:
    Unseen(const aseprite::File& file, Character character)
        : unseen_(file.Frames.size(), true) {
        for (int f : ShownFramesOfFile(file, character)) {
            unseen_[f] = false;
        }
    }

    // The frames of start to end that are unseen and unexplained, now explained.
    std::vector<int> Take(int64_t start, int64_t end) {
        std::vector<int> frames;
        const int64_t last = std::min<int64_t>(end, static_cast<int64_t>(unseen_.size()) - 1);
        for (int64_t f = std::max<int64_t>(start, 0); f <= last; ++f) {
            if (unseen_[f]) {
                unseen_[f] = false;
                frames.push_back(static_cast<int>(f));
            }
        }
        return frames;
    }

  private:
    std::vector<bool> unseen_;
};

void note(CheckReport& report, std::vector<int> frames, std::optional<std::string> tag,
          std::string message) {
    if (!frames.empty()) {
        report.findings.push_back({.looksWrong = false,
                                   .kind = "never-shown",
                                   .frames = std::move(frames),
                                   .tag = std::move(tag),
                                   .message = std::move(message)});
    }
}

std::string played(Character character, const Animation& animation) {
    return quell::Format("the %s's %s", std::string(CharacterName(character)).c_str(),
                         std::string(animation.what).c_str());
}

// The tags each of the character's animations is played from, by exact name.
std::string tagList(Character character) {
    std::string names;
    const auto& animations = Animations(character);
    for (size_t i = 0; i < animations.size(); ++i) {
        if (animations[i].playback != PlaybackNever) {
            names += (names.empty() ? "" : ", ") + Quoted(animations[i].tag);
        }
    }
    return names;
}

const Animation* animationOfTag(Character character, const std::string& name) {
    for (const Animation& animation : Animations(character)) {
        if (animation.tag == name) {
            return &animation;
        }
    }
    return nullptr;
}

// Why the game shows nothing of a tag that is not the range of a played animation.
std::string unplayedReason(const aseprite::File& file, Character character,
                           const aseprite::Tag& tag) {
    const Animation* animation = animationOfTag(character, tag.Name);
    if (animation == nullptr) {
        return quell::Format("never shown: the game plays no tag of this name; the %s's tags are %s",
                             std::string(CharacterName(character)).c_str(),
                             tagList(character).c_str());
    }
    if (TagOf(file, *animation) != &tag) {
        return "never shown: a later tag of the same name is the one the game plays";
    }
    return "never shown: the game never plays " + played(character, *animation);
}

}  // namespace

void CheckUnseenFrames(const aseprite::File& file, Character character, CheckReport& report) {
    Unseen unseen(file, character);
    for (const Animation& animation : Animations(character)) {
        const aseprite::Tag* tag = TagOf(file, animation);
        const bool entersOnStart =
            animation.playback == PlaybackOnce || animation.playback == PlaybackHoldLast;
        if (!entersOnStart || tag == nullptr) {
            continue;  // a loop comes back to its start; a missing tag is reported as such
        }
        const Range range = RangeOf(file, animation);
        note(report, unseen.Take(range.start, range.start), std::string(animation.tag),
             quell::Format("never shown: %s starts on the range's first frame and its first step "
                           "already moves on; put its first pose on the next frame",
                           played(character, animation).c_str()));
    }
    for (const aseprite::Tag& tag : file.Tags) {
        note(report, unseen.Take(tag.FromFrame, tag.ToFrame), tag.Name,
             unplayedReason(file, character, tag));
    }
    note(report, unseen.Take(0, static_cast<int64_t>(file.Frames.size()) - 1), std::nullopt,
         "never shown: in no tag the game plays");
}

}  // namespace spriteinfo
