// What a cheap poll can learn about a file without opening it: whether it is there, its size, its
// modification time and which file it is. Two stamps differ when an editor has saved the file,
// whether it wrote in place or renamed a new file over the old one.
#pragma once

#include <cstdint>
#include <string>

namespace game {

struct FileStamp {
    bool exists = false;
    uint64_t size = 0;
    int64_t modifiedNanoseconds = 0;  // as finely as the file system keeps it
    // The file's identity where the system has one (device and inode): a file renamed over the
    // old one is another file even when its size and time match.
    uint64_t device = 0;
    uint64_t fileId = 0;

    bool operator==(const FileStamp&) const = default;
};

// One stat of `path`; a file that cannot be looked at reads as not there.
FileStamp StampOf(const std::string& path);

}  // namespace game
