// Replacing a small file so that a reader finds either the old contents or the new ones, never a
// part: the bytes go to a temporary file in the same folder, are flushed to the disk, and the
// temporary file is renamed over the old one. A crash, a full disk or a file size limit at any
// point leaves the old file as it was (and at worst a stray temporary file beside it).
#pragma once

#include <string>
#include <string_view>

#include "common/error.h"

namespace quell {

// Writes `contents` to `path` as above. Fails with the step and the system's reason, e.g.
// "write /home/x/.local/share/quellbrook/settings.ini: No space left on device"; the old file is
// untouched then and the temporary file removed.
Status WriteFileAtomically(const std::string& path, std::string_view contents);

// Whether WriteFileAtomically could begin at `path`: makes its temporary file and removes it again,
// and fails as that step would ("create PATH.XXXXXX: Permission denied"). Says nothing of the
// room left on the disk.
Status CheckCanWriteAtomically(const std::string& path);

}  // namespace quell
