// The safe writer against what can go wrong beneath it: the old contents survive every failure
// whole, the failure names its step and file, and no temporary file is left behind.
#include "common/write_file_atomically.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

class WriteFileAtomicallyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quell-atomic-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(dir_, fs::perms::owner_all, ignored);
        fs::remove_all(dir_, ignored);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string contentsOf(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Every name in the folder, so that a stray temporary file shows.
    std::string names() const {
        std::string all;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            all += entry.path().filename().string() + " ";
        }
        return all;
    }

    fs::path dir_;
};

TEST_F(WriteFileAtomicallyTest, CreatesThenReplacesTheWholeFile) {
    const std::string file = path("settings.ini");
    ASSERT_TRUE(quell::WriteFileAtomically(file, "best=3\nmuted=1\n"));
    EXPECT_EQ(contentsOf(file), "best=3\nmuted=1\n");
    // A shorter text leaves nothing of the longer one behind it.
    ASSERT_TRUE(quell::WriteFileAtomically(file, "best=12\n"));
    EXPECT_EQ(contentsOf(file), "best=12\n");
    EXPECT_EQ(names(), "settings.ini ");
}

TEST_F(WriteFileAtomicallyTest, FailuresNameTheStepAndLeaveTheOldFileAlone) {
    const std::string inMissingFolder = path("missing/settings.ini");
    auto written = quell::WriteFileAtomically(inMissingFolder, "best=1\n");
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().Text().find("create " + inMissingFolder), std::string::npos)
        << written.error().Text();

    // A folder where the file should be stays a folder.
    fs::create_directory(path("settings.ini"));
    written = quell::WriteFileAtomically(path("settings.ini"), "best=1\n");
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().Text().find("replace " + path("settings.ini")), std::string::npos)
        << written.error().Text();
    EXPECT_TRUE(fs::is_directory(path("settings.ini")));
    EXPECT_EQ(names(), "settings.ini ");
}

// A file size limit (or a disk full) cuts the write short: the best already saved is all there.
TEST_F(WriteFileAtomicallyTest, AWriteCutShortKeepsTheOldContents) {
    const std::string file = path("settings.ini");
    ASSERT_TRUE(quell::WriteFileAtomically(file, "best=41\n"));

    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    rlimit small = oldLimit;
    small.rlim_cur = 4;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto written = quell::WriteFileAtomically(file, "best=42\nmuted=0\nfullscreen=0\n");
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_FALSE(written);
    EXPECT_NE(written.error().Text().find("write "), std::string::npos) << written.error().Text();
    EXPECT_EQ(contentsOf(file), "best=41\n");
    EXPECT_EQ(names(), "settings.ini ");
}

}  // namespace
