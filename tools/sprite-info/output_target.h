// Which existing files sprite-info may replace with an output. An artist who swaps the two file
// arguments, or names the sprite twice, must lose nothing: the sprite being read is never
// replaced, and neither is any file that is not an earlier output of the same kind.
#pragma once

#include <string>

#include "common/error.h"

namespace spriteinfo {

enum OutputKind {
    OutputPng,  // --png and --sheet: may replace a PNG picture
    OutputRaw,  // --raw: bare pixels have no signature, so it may replace a file of no known kind
};

// Succeeds when `path` does not exist, is empty, or is a regular file of the output's kind and
// not the sprite file itself (compared by device and inode, so a link or another spelling of
// the sprite's path is caught too). The refusal says why.
quell::Status CheckOutputTarget(const std::string& path, OutputKind kind,
                                const std::string& spritePath);

}  // namespace spriteinfo
