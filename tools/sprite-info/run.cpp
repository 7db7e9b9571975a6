/*
 * Runs one command from the options. Help and version only print text. Every other mode first
 * loads the sprite. Check mode prints a report as text or JSON and chooses the exit status from
 * it. The remaining modes go through produce: listings and JSON are printed to `out`, while frame
 * and sheet pictures are written to options.outputFile through writeOutput, which checks the
 * target with CheckOutputTarget and then calls ReplaceOutputFile. Failures travel back as quell
 * errors through map and and_then; success becomes exit status 0.
 */
#include "run.h"

#include <cerrno>
#include <cstring>
#include <span>

#include "aseprite/aseprite.h"
#include "character_choice.h"
#include "check.h"
#include "check_report.h"
#include "common/format.h"
#include "common/version.h"
#include "json.h"
#include "listing.h"
#include "output_target.h"
#include "png_file.h"
#include "replace_file.h"
#include "sheet.h"
#include "sprite_load.h"

namespace spriteinfo {
namespace {

// Every output file goes through the same rules and the same replacement, checked as late as
// possible so that nothing can take the output's place in between.
quell::Status writeOutput(const Options& options, OutputKind kind, std::span<const uint8_t> bytes) {
    if (auto allowed = CheckOutputTarget(options.outputFile, kind, options.spriteFile, bytes.size());
        !allowed) {
        return allowed;
    }
    return ReplaceOutputFile(options.outputFile, bytes);
}

quell::Status writePng(const Options& options, const aseprite::Picture& picture) {
    auto png = EncodePng(picture);
    if (!png) {
        // At this point nothing has been checked or written yet. Putting the output path in front
        // of the encoder's message tells the user which file could not be made.
        return quell::Fail(quell::Error::Wrap(
            quell::Format("cannot write %s: ", options.outputFile.c_str()), png.error()));
    }
    return writeOutput(options, OutputPng, *png);
}

quell::Status print(std::FILE* out, const std::string& text) {
    // A short write and a failed flush both count as failure. Flushing here means the error is
    // reported as this command's status.
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
        return quell::Fail(quell::Format("cannot write the output: %s", std::strerror(errno)));
    }
    return {};
}

quell::Result<int> check(const aseprite::File& file, const Options& options, std::FILE* out) {
    const CheckReport report =
        CheckSprite(file, ChooseCharacter(file, options.spriteFile, options.character));
    const std::string text = options.checkJson ? CheckJson(report, options.spriteFile)
                                               : CheckText(report, options.spriteFile);
    // The report decides the exit status only once its text has been printed; a print failure
    // takes precedence over StatusLooksWrong.
    return print(out, text).map([&] { return report.LooksWrong() ? StatusLooksWrong : 0; });
}

// The reader's own message does not say which frames there are.
quell::Result<aseprite::Picture> framePicture(const aseprite::File& file, const Options& options) {
    // Both values are 64-bit signed, so a negative frameIndex falls through to the messages. For
    // example, with 3 frames and index 5 the message reads "frame 5 is out of range: X has frames
    // 0 to 2".
    const auto count = static_cast<int64_t>(file.Frames.size());
    const int64_t index = options.frameIndex;
    if (index >= 0 && index < count) {
        return file.GetFrameImage(index);
    }
    const char* sprite = options.spriteFile.c_str();
    const auto frame = static_cast<long long>(index);
    if (count == 0) {
        return quell::Fail(
            quell::Format("frame %lld is out of range: %s has no frames", frame, sprite));
    }
    if (count == 1) {
        return quell::Fail(
            quell::Format("frame %lld is out of range: %s has frame 0 only", frame, sprite));
    }
    return quell::Fail(quell::Format("frame %lld is out of range: %s has frames 0 to %lld", frame,
                                     sprite, static_cast<long long>(count - 1)));
}

quell::Status produce(const aseprite::File& file, const Options& options, std::FILE* out) {
    switch (options.mode) {
        case ModeListing:
            return print(out, Listing(file, options.spriteFile));
        case ModeJson:
            return print(out, Json(file));
        case ModeFramePng:
            return framePicture(file, options).and_then([&](const aseprite::Picture& p) {
                return writePng(options, p);
            });
        // The raw output is the picture's Pixels bytes exactly as decoded, with no container
        // around them.
        case ModeFrameRaw:
            return framePicture(file, options).and_then([&](const aseprite::Picture& p) {
                return writeOutput(options, OutputRaw, p.Pixels);
            });
        case ModeSheet:
            // A sheetScale of 0 lets Sheet choose the enlargement itself.
            return Sheet(file, options.sheetScale).and_then([&](const aseprite::Picture& p) {
                return writePng(options, p);
            });
        case ModeCheck:
        case ModeHelp:
        case ModeVersion:
            break;
    }
    return {};
}

}  // namespace

quell::Result<int> Run(const Options& options, std::FILE* out) {
    if (options.mode == ModeHelp) {
        return print(out, Usage).map([] { return 0; });
    }
    if (options.mode == ModeVersion) {
        return print(out, quell::Format("sprite-info %s\n", quell::versionText)).map([] {
            return 0;
        });
    }
    // Loading happens after help and version, so those two modes work without a sprite file.
    auto file = LoadSprite(options.spriteFile);
    if (!file) {
        // The error is passed on unchanged, because LoadSprite already puts the path in it.
        return quell::Fail(file.error());
    }
    if (options.mode == ModeCheck) {
        return check(*file, options, out);
    }
    return produce(*file, options, out).map([] { return 0; });
}

}  // namespace spriteinfo
