// sprite-info's output files as an artist meets them: the sprite being read is never written
// over, by whatever path or link it is named; an existing file is replaced only by an output of
// its own kind; and a write that fails leaves every file as it was, with no temporary file behind.
// Each case compares every byte of every file in its folder before and after the run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "png_reader.h"
#include "sprite_info_fixture.h"

namespace fs = std::filesystem;

namespace {

using spriteinfotest::SpriteInfo;

// What the run may not do beyond what any user may.
enum Limit {
    LimitNone,
    LimitLockedFolder,  // the folder "locked" may not be written to
    LimitFileSize,      // no file may grow past 512 bytes, so a picture is cut short mid-write
};

struct OutputCase {
    std::string name;
    std::vector<std::string> args;  // "{dir}" stands for the case's folder, "/" included
    Limit limit;
    std::string message;  // the line on stderr after "sprite-info: "; empty: the run succeeds
    std::string written;  // on success, the one file (in the folder) that the run replaces
};

void PrintTo(const OutputCase& c, std::ostream* os) {
    *os << c.name;
}

std::string substituted(std::string text, const std::string& dir) {
    for (size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at)) {
        text.replace(at, 5, dir);
        at += dir.size();
    }
    return text;
}

class Outputs : public SpriteInfo, public testing::WithParamInterface<OutputCase> {
  protected:
    // Every file under `dir` with its bytes, links as where they point.
    static std::map<std::string, std::string> Contents(const fs::path& dir) {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const std::string name = fs::relative(entry.path(), dir).string();
            if (entry.is_symlink()) {
                files[name] = "-> " + fs::read_symlink(entry.path()).string();
            } else if (entry.is_regular_file()) {
                files[name] = Slurp(entry.path().string());
            } else {
                files[name] = "(folder)";
            }
        }
        return files;
    }

    // The game's own art as the sprite read (s) and as another sprite (o), an earlier sheet, an
    // earlier raw dump, a file of another size, a Photoshop file, an empty file, notes, links to
    // the sprite, and a folder holding a sheet.
    fs::path MakeFolder() const {
        const fs::path dir = Path("work");
        const fs::path assets = fs::path(QUELL_SOURCE_DIR) / "assets";
        fs::create_directories(dir / "locked");
        fs::copy_file(assets / "Orc.aseprite", dir / "s.aseprite");
        fs::copy_file(assets / "Soldier.aseprite", dir / "o.aseprite");
        fs::copy_file(assets / "background.png", dir / "old.png");
        fs::copy_file(assets / "background.png", dir / "locked" / "old.png");
        fs::create_hard_link(dir / "s.aseprite", dir / "hard.aseprite");
        fs::create_symlink("s.aseprite", dir / "soft.aseprite");
        Write("work/old.rgba", std::vector<uint8_t>(100 * 100 * 4, 7));  // a raw frame of s
        Write("work/short.rgba", {0, 0, 0, 0, 10, 20, 30, 40});
        Write("work/layers.psd", {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0});
        Write("work/empty.png", {});
        Write("work/notes.txt", {'k', 'e', 'e', 'p', '\n'});
        return dir;
    }

    // Root may write anywhere; without the capabilities that let it, it meets the folder's
    // permissions as anyone else does.
    static std::string PrefixFor(Limit limit) {
        switch (limit) {
            case LimitNone:
                return "";
            case LimitLockedFolder:
                return ::geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-dac_read_search "
                                        : "";
            case LimitFileSize:
                return "trap '' XFSZ; ulimit -f 1; ";
        }
        return "";
    }
};

TEST_P(Outputs, ChangeNoFileButTheirOwnOutput) {
    const OutputCase& c = GetParam();
    const fs::path dir = MakeFolder();
    const std::string dirText = dir.string() + "/";
    std::vector<std::string> args;
    for (const std::string& arg : c.args) {
        args.push_back(substituted(arg, dirText));
    }
    const auto before = Contents(dir);
    fs::permissions(dir / "locked",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const Outcome result = Run(args, PrefixFor(c.limit));
    fs::permissions(dir / "locked", fs::perms::owner_write, fs::perm_options::add);
    auto after = Contents(dir);

    if (c.message.empty()) {
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(after[c.written], before.at(c.written));
        after[c.written] = before.at(c.written);
    } else {
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "sprite-info: " + substituted(c.message, dirText) + "\n");
    }
    EXPECT_EQ(after, before);  // no other byte changed, no file added or removed
}

INSTANTIATE_TEST_SUITE_P(
    SpriteInfo, Outputs,
    testing::Values(
        OutputCase{"SheetOverTheSpriteItReads",
                   {"--sheet", "{dir}s.aseprite", "{dir}s.aseprite"},
                   LimitNone,
                   "will not replace {dir}s.aseprite: it is the sprite file being read"},
        OutputCase{"SpriteByAnotherPath",
                   {"--frame", "0", "--png", "{dir}locked/../s.aseprite", "{dir}s.aseprite"},
                   LimitNone,
                   "will not replace {dir}locked/../s.aseprite: it is the sprite file being "
                   "read, {dir}s.aseprite"},
        OutputCase{"SpriteThroughAHardLink",
                   {"--frame", "0", "--raw", "{dir}hard.aseprite", "{dir}s.aseprite"},
                   LimitNone,
                   "will not replace {dir}hard.aseprite: it is the sprite file being read, "
                   "{dir}s.aseprite"},
        OutputCase{"SpriteThroughASymbolicLink",
                   {"--sheet", "{dir}s.aseprite", "{dir}soft.aseprite"},
                   LimitNone,
                   "will not replace {dir}s.aseprite: it is the sprite file being read, "
                   "{dir}soft.aseprite"},
        OutputCase{"ArgumentsSwapped",
                   {"--sheet", "{dir}o.aseprite", "{dir}s.aseprite"},
                   LimitNone,
                   "will not replace {dir}o.aseprite: it is an Aseprite sprite, not a PNG picture"},
        OutputCase{"RawOverAnotherSprite",
                   {"--frame", "0", "--raw", "{dir}o.aseprite", "{dir}s.aseprite"},
                   LimitNone,
                   "will not replace {dir}o.aseprite: it is an Aseprite sprite, not raw pixels"},
        OutputCase{"RawOverAPicture",
                   {"--frame", "0", "--raw", "{dir}old.png", "{dir}s.aseprite"},
                   LimitNone,
                   "will not replace {dir}old.png: it is a PNG picture, not raw pixels"},
        OutputCase{"RawOverNotes",
                   {"--frame", "0", "--raw", "{dir}notes.txt", "{dir}s.aseprite"},
                   LimitNone,
                   "will not replace {dir}notes.txt: it is a text file, not raw pixels"},
        OutputCase{"RawOverAFileOfAnotherKind",
                   {"--frame", "0", "--raw", "{dir}layers.psd", "{dir}s.aseprite"},
                   LimitNone,
                   "will not replace {dir}layers.psd: it is 12 bytes, not the 40000 bytes of a "
                   "raw frame of this sprite"},
        OutputCase{"RawOverAFileOfAnotherSize",
                   {"--frame", "0", "--raw", "{dir}short.rgba", "{dir}s.aseprite"},
                   LimitNone,
                   "will not replace {dir}short.rgba: it is 8 bytes, not the 40000 bytes of a "
                   "raw frame of this sprite"},
        OutputCase{"PictureOverNotes",
                   {"--frame", "0", "--png", "{dir}notes.txt", "{dir}s.aseprite"},
                   LimitNone,
                   "will not replace {dir}notes.txt: it is a text file, not a PNG picture"},
        OutputCase{"SheetOverAFolder",
                   {"--sheet", "{dir}locked", "{dir}s.aseprite"},
                   LimitNone,
                   "will not replace {dir}locked: it is a folder"},
        OutputCase{"UnwritableFolder",
                   {"--sheet", "{dir}locked/old.png", "{dir}s.aseprite"},
                   LimitLockedFolder,
                   "cannot write {dir}locked/old.png: Permission denied"},
        OutputCase{"NewFileInAnUnwritableFolder",
                   {"--frame", "0", "--raw", "{dir}locked/new.rgba", "{dir}s.aseprite"},
                   LimitLockedFolder,
                   "cannot write {dir}locked/new.rgba: Permission denied"},
        OutputCase{"WriteCutShort",
                   {"--sheet", "{dir}old.png", "{dir}s.aseprite"},
                   LimitFileSize,
                   "cannot write {dir}old.png: File too large"},
        OutputCase{"AnEarlierSheetIsReplaced",
                   {"--sheet", "{dir}old.png", "{dir}s.aseprite"},
                   LimitNone,
                   "",
                   "old.png"},
        OutputCase{"AnEarlierRawDumpIsReplaced",
                   {"--frame", "3", "--raw", "{dir}old.rgba", "{dir}s.aseprite"},
                   LimitNone,
                   "",
                   "old.rgba"},
        OutputCase{"AnEmptyFileIsFilled",
                   {"--frame", "0", "--png", "{dir}empty.png", "{dir}s.aseprite"},
                   LimitNone,
                   "",
                   "empty.png"}),
    [](const testing::TestParamInfo<OutputCase>& info) { return info.param.name; });

// The picture is written under a temporary name first; it must still end up readable by others,
// as any file the artist makes, not private to its owner as temporary files are made.
TEST_F(SpriteInfo, NewPictureIsWholeWithTheUsualPermissions) {
    const std::string sprite = Path("s.aseprite");
    fs::copy_file(fs::path(QUELL_SOURCE_DIR) / "assets" / "Orc.aseprite", sprite);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const Outcome result = Run({"--sheet", Path("sheet.png"), sprite});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(testpng::ReadPng(Path("sheet.png")));
    EXPECT_EQ(static_cast<mode_t>(fs::status(Path("sheet.png")).permissions()), 0666 & ~mask);
}

}  // namespace
