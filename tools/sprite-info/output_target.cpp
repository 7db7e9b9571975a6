#include "output_target.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "common/format.h"
#include "file_kind.h"

namespace spriteinfo {
namespace {

tl::unexpected<quell::Error> refuse(const std::string& path, const std::string& reason) {
    return quell::Fail(quell::Format("will not replace %s: %s", path.c_str(), reason.c_str()));
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool replaceable(std::string_view existing, OutputKind kind) {
    return existing == KindEmpty || (kind == OutputPng ? existing == KindPng : existing.empty());
}

std::string notReplaceable(std::string_view existing, OutputKind kind) {
    if (kind == OutputRaw) {
        return "it is " + std::string(existing) + ", not raw pixels";
    }
    return existing.empty() ? "it is not a PNG picture"
                            : "it is " + std::string(existing) + ", not a PNG picture";
}

}  // namespace

quell::Status CheckOutputTarget(const std::string& path, OutputKind kind,
                                const std::string& spritePath) {
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0) {
        if (errno == ENOENT) {
            return {};  // a new file; whether its folder takes one shows when it is written
        }
        return quell::Fail(
            quell::Format("cannot write %s: %s", path.c_str(), std::strerror(errno)));
    }
    struct stat sprite {};
    if (::stat(spritePath.c_str(), &sprite) == 0 && sameFile(sprite, target)) {
        return refuse(path, path == spritePath ? "it is the sprite file being read"
                                               : "it is the sprite file being read, " + spritePath);
    }
    if (S_ISDIR(target.st_mode)) {
        return refuse(path, "it is a folder");
    }
    if (!S_ISREG(target.st_mode)) {
        return refuse(path, "it is not a regular file");
    }
    const auto start = ReadFileStart(path, KindBytes);
    if (!start) {
        return refuse(path, "it cannot be read to see what it is");
    }
    const std::string_view existing = KindOfBytes(*start);
    if (!replaceable(existing, kind)) {
        return refuse(path, notReplaceable(existing, kind));
    }
    return {};
}

}  // namespace spriteinfo
