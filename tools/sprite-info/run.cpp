#include "run.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <span>

#include "aseprite/aseprite.h"
#include "check.h"
#include "check_report.h"
#include "common/format.h"
#include "common/version.h"
#include "json.h"
#include "listing.h"
#include "png_file.h"
#include "sheet.h"

namespace spriteinfo {
namespace {

quell::Status writeBytes(const std::string& path, std::span<const uint8_t> bytes) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         &std::fclose);
    if (!file) {
        return quell::Fail(
            quell::Format("cannot write %s: %s", path.c_str(), std::strerror(errno)));
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
        std::fclose(file.release()) != 0) {
        return quell::Fail(
            quell::Format("cannot write %s: %s", path.c_str(), std::strerror(errno)));
    }
    return {};
}

quell::Status print(std::FILE* out, const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
        return quell::Fail(quell::Format("cannot write the output: %s", std::strerror(errno)));
    }
    return {};
}

// Without --as, the game's own file names say which character a file is.
quell::Result<int> check(const aseprite::File& file, const Options& options, std::FILE* out) {
    const auto character =
        options.character ? options.character : CharacterOfFile(options.spriteFile);
    const CheckReport report = CheckSprite(file, character);
    const std::string text = options.checkJson ? CheckJson(report, options.spriteFile)
                                               : CheckText(report, options.spriteFile);
    return print(out, text).map([&] { return report.LooksWrong() ? 1 : 0; });
}

quell::Status produce(const aseprite::File& file, const Options& options, std::FILE* out) {
    switch (options.mode) {
        case ModeListing:
            return print(out, Listing(file, options.spriteFile));
        case ModeJson:
            return print(out, Json(file));
        case ModeFramePng:
            return file.GetFrameImage(options.frameIndex).and_then([&](const aseprite::Picture& p) {
                return WritePng(p, options.outputFile);
            });
        case ModeFrameRaw:
            return file.GetFrameImage(options.frameIndex).and_then([&](const aseprite::Picture& p) {
                return writeBytes(options.outputFile, p.Pixels);
            });
        case ModeSheet:
            return Sheet(file, options.sheetScale).and_then([&](const aseprite::Picture& p) {
                return WritePng(p, options.outputFile);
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
    auto file = aseprite::LoadFile(options.spriteFile);
    if (!file) {
        return quell::Fail(file.error());
    }
    if (options.mode == ModeCheck) {
        return check(*file, options, out);
    }
    return produce(*file, options, out).map([] { return 0; });
}

}  // namespace spriteinfo
