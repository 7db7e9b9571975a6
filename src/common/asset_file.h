// Opening the files the game reads (sprites, pictures, sounds): only a regular file no larger than
// its loader's cap is opened for reading, so that a FIFO or a device can neither block the game
// nor feed it without end, and a huge or sparse file is refused before anything is read. Errors
// read "open PATH: reason" when the file cannot be reached, "read PATH: reason" when it is not
// one the game reads.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"

namespace quell {

inline constexpr std::string_view ErrorNotRegularFile = "file.not-regular";
inline constexpr std::string_view ErrorFileTooLarge = "file.too-large";

// The largest file a loader reads, and what its refusal calls such a file ("a sprite file").
struct FileCap {
    uint64_t maxBytes;
    const char* kindOfFile;
};

// An open asset file, positioned at its start, ready for ordinary blocking reads; closed when
// destroyed.
class AssetFile {
  public:
    AssetFile(std::string path, int descriptor, uint64_t size);
    ~AssetFile();
    AssetFile(AssetFile&& other) noexcept;
    AssetFile& operator=(AssetFile&& other) noexcept;
    AssetFile(const AssetFile&) = delete;
    AssetFile& operator=(const AssetFile&) = delete;

    const std::string& Path() const { return path_; }
    // The size the open file had when it was checked against the cap.
    uint64_t Size() const { return size_; }

    // Fills `into` from the current position; fewer bytes only at the end of the file.
    Result<size_t> Read(std::span<uint8_t> into);

    // A stdio stream over the file, which from then on owns the descriptor (fclose closes it).
    Result<std::FILE*> IntoStream() &&;

  private:
    std::string path_;
    int descriptor_;
    uint64_t size_;
};

// Looks at the path (following links), opens it without waiting for a writer, looks again at what
// was opened (the path may have been swapped in between) and then lets reads block as usual.
// Refuses a directory ("Is a directory"), anything else that is not a regular file ("not a regular
// file", ErrorNotRegularFile) and a file over the cap (its size and the cap, ErrorFileTooLarge).
Result<AssetFile> OpenAssetFile(const std::string& path, const FileCap& cap);

// The whole of a small file, opened as above.
Result<std::vector<uint8_t>> ReadWholeAssetFile(const std::string& path, const FileCap& cap);

}  // namespace quell
