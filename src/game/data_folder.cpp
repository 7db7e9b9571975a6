#include "game/data_folder.h"

#include <filesystem>
#include <system_error>

namespace game {
namespace {

// Set once by main before anything is read; empty means the working folder.
std::string dataFolder;

}  // namespace

void FindDataFolder(const std::string& programFolder) {
    std::error_code ignored;
    const bool beside =
        !programFolder.empty() && std::filesystem::is_directory(programFolder + "assets", ignored);
    dataFolder = beside ? programFolder : std::string();
}

std::string AssetPath(std::string_view relative) {
    return dataFolder + std::string(relative);
}

}  // namespace game
