// The asset file opener against what a path can name: each kind of file is either opened, with
// its size and bytes, or refused at once with the line its loaders show. A refusal that blocked
// (a FIFO) would hang the test rather than fail it; ctest's timeout is the guard.
#include "common/asset_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr quell::FileCap testCap{16, "a test file"};

class AssetFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quell-asset-file-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string fileOf(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }

  private:
    fs::path dir_;
};

size_t openDescriptors() {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

TEST_F(AssetFileTest, OpensRegularFilesAndRefusesEverythingElseWithItsLine) {
    const std::string atCap = fileOf("at-cap", std::string(16, 'x'));
    const std::string small = fileOf("small", "quell");
    fs::create_symlink(small, path("link-to-small"));
    fs::create_directory(path("folder"));
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", path("link-to-zero"));
    fs::create_symlink(path("folder"), path("link-to-folder"));
    std::ofstream(path("sparse")).close();
    fs::resize_file(path("sparse"), uint64_t{1} << 40);  // a terabyte that takes no disk
    std::ofstream(path("over-cap")) << std::string(17, 'x');

    struct Case {
        std::string path;
        std::optional<std::string> bytes;  // what the file reads as, when it opens
        std::string text;                  // the refusal's line otherwise
        std::string_view kind;
    };
    const auto notRegular = [&](const std::string& name) {
        return Case{path(name), std::nullopt, "read " + path(name) + ": not a regular file",
                    quell::ErrorNotRegularFile};
    };
    const std::vector<Case> cases = {
        {small, "quell", "", {}},
        {path("link-to-small"), "quell", "", {}},
        {atCap, std::string(16, 'x'), "", {}},
        {path("missing"), std::nullopt, "open " + path("missing") + ": No such file or directory",
         {}},
        {path("folder"), std::nullopt, "read " + path("folder") + ": Is a directory", {}},
        {path("link-to-folder"), std::nullopt, "read " + path("link-to-folder") + ": Is a directory",
         {}},
        notRegular("fifo"),
        notRegular("link-to-zero"),
        {"/dev/null", std::nullopt, "read /dev/null: not a regular file",
         quell::ErrorNotRegularFile},
        {path("sparse"), std::nullopt,
         "read " + path("sparse") + ": 1099511627776 bytes is more than the 16 a test file may have",
         quell::ErrorFileTooLarge},
        {path("over-cap"), std::nullopt,
         "read " + path("over-cap") + ": 17 bytes is more than the 16 a test file may have",
         quell::ErrorFileTooLarge},
    };
    const size_t descriptorsBefore = openDescriptors();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto file = quell::OpenAssetFile(c.path, testCap);
        if (!c.bytes) {
            ASSERT_FALSE(file);
            EXPECT_EQ(file.error().Text(), c.text);
            EXPECT_EQ(file.error().Kind(), c.kind);
            continue;
        }
        ASSERT_TRUE(file) << file.error().Text();
        EXPECT_EQ(file->Size(), c.bytes->size());
        std::array<uint8_t, 32> buffer{};
        auto got = file->Read(buffer);
        ASSERT_TRUE(got) << got.error().Text();
        EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + *got), *c.bytes);
    }
    EXPECT_EQ(openDescriptors(), descriptorsBefore) << "a descriptor was left open";
}

// The loaders that read through stdio take the descriptor over: the stream reads the file, and
// closing the stream is all it takes.
TEST_F(AssetFileTest, AStreamTakesTheDescriptorOver) {
    const std::string small = fileOf("small", "quell");
    const size_t descriptorsBefore = openDescriptors();
    {
        auto file = quell::OpenAssetFile(small, testCap);
        ASSERT_TRUE(file) << file.error().Text();
        auto stream = std::move(*file).IntoStream();
        ASSERT_TRUE(stream) << stream.error().Text();
        std::array<char, 8> buffer{};
        EXPECT_EQ(std::fread(buffer.data(), 1, buffer.size(), *stream), 5U);
        EXPECT_EQ(std::string(buffer.data(), 5), "quell");
        EXPECT_EQ(std::fclose(*stream), 0);
    }
    EXPECT_EQ(openDescriptors(), descriptorsBefore);
}

}  // namespace
