/*
 * Decides whether an output path may be overwritten. A path that does not exist passes. Otherwise
 * the sprite file itself, folders and other non-regular files are refused. Then the file's first
 * bytes are read to learn its kind. A PNG output may replace an empty file or a PNG. A raw output
 * may replace an empty file, or a file of no known kind whose size is exactly that of the output.
 */
#include "output_target.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/format.h"
#include "aseprite/file_kind.h"
#include "counted.h"
#include "file_start.h"

namespace spriteinfo {
namespace {

tl::unexpected<quell::Error> refuse(const std::string& path, const std::string& reason) {
    return quell::Fail(quell::Format("will not replace %s: %s", path.c_str(), reason.c_str()));
}

// By the file system's own identity (device and inode, or Windows' file index), so that a link or
// another spelling of the path is caught too.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // Any error, such as a path that does not exist, counts as not the same file.
    return std::filesystem::equivalent(a, b, error) && !error;
}

bool replaceable(std::string_view existing, OutputKind kind) {
    // An empty file is always replaceable. A PNG output needs an existing PNG, and a raw output
    // needs bytes of no recognised kind.
    return existing == aseprite::KindEmpty || (kind == OutputPng ? existing == aseprite::KindPng : existing.empty());
}

std::string notReplaceable(std::string_view existing, OutputKind kind) {
    // Raw output reaches this point only for a file of a known kind, so existing names that kind.
    if (kind == OutputRaw) {
        return "it is " + std::string(existing) + ", not raw pixels";
    }
    return existing.empty() ? "it is not a PNG picture"
                            : "it is " + std::string(existing) + ", not a PNG picture";
}

}  // namespace

quell::Status CheckOutputTarget(const std::string& path, OutputKind kind,
                                const std::string& spritePath, size_t outputSize) {
    struct stat target {};
    // stat follows symbolic links, so a link to a folder is judged as a folder.
    if (::stat(path.c_str(), &target) != 0) {
        // Only a missing file passes here; any other stat error, such as no permission, is
        // reported with its system message.
        if (errno == ENOENT) {
            return {};  // a new file; whether its folder takes one shows when it is written
        }
        return quell::Fail(
            quell::Format("cannot write %s: %s", path.c_str(), std::strerror(errno)));
    }
    // The sprite check comes first, so the refusal names the sprite rather than its kind. When the
    // path is spelled differently from the sprite's path, the sprite's own spelling is added.
    if (sameFile(spritePath, path)) {
        return refuse(path, path == spritePath ? "it is the sprite file being read"
                                               : "it is the sprite file being read, " + spritePath);
    }
    if (S_ISDIR(target.st_mode)) {
        return refuse(path, "it is a folder");
    }
    if (!S_ISREG(target.st_mode)) {
        return refuse(path, "it is not a regular file");
    }
    // Only the leading KindBytes bytes are read; that is enough for KindOfBytes to tell the kind.
    const auto start = ReadFileStart(path, aseprite::KindBytes);
    if (!start) {
        return refuse(path, "it cannot be read to see what it is");
    }
    const std::string_view existing = aseprite::KindOfBytes(*start);
    if (!replaceable(existing, kind)) {
        return refuse(path, notReplaceable(existing, kind));
    }
    // An empty file passes whatever its size. A file of unknown kind is replaced only when its
    // byte count equals outputSize.
    if (kind == OutputRaw && existing != aseprite::KindEmpty &&
        static_cast<unsigned long long>(target.st_size) != outputSize) {
        return refuse(path, quell::Format("it is %s, not the %s of a raw frame of this sprite",
                                          Counted(target.st_size, "byte").c_str(),
                                          Counted(static_cast<long long>(outputSize), "byte").c_str()));
    }
    return {};
}

}  // namespace spriteinfo
