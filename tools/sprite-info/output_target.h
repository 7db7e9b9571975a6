// Which existing files sprite-info may replace with an output. An artist who swaps the two file
// arguments, or names the sprite twice, must lose nothing: the sprite being read is never
// replaced, and neither is any file that is not an earlier output of the same kind.
#pragma once

#include <string>

#include "common/error.h"

namespace spriteinfo {

enum OutputKind {
    OutputPng,  // --png and --sheet: may replace a PNG picture
    // --raw: bare pixels have no signature, so it may replace only a file of no known kind that
    // has exactly the size of the raw frame it is about to write
    OutputRaw,
};

// Succeeds when `path` does not exist, is empty, or is a regular file of the output's kind (for
// raw pixels, also of `outputSize` bytes) and not the sprite file itself (compared by device and
// inode, so a link or another spelling of the sprite's path is caught too). The refusal says why.
quell::Status CheckOutputTarget(const std::string& path, OutputKind kind,
                                const std::string& spritePath, size_t outputSize);

}  // namespace spriteinfo
