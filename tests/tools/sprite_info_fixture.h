// Runs sprite-info as an artist would, in a folder of its own per test, capturing both output
// streams and the exit status.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sprite_writer.h"

namespace spriteinfotest {

namespace fs = std::filesystem;
namespace sw = spritewriter;

class SpriteInfo : public testing::Test {
  protected:
    void SetUp() override {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("sprite-info-" + std::to_string(::getpid()) + "-" + test->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    std::string Write(const std::string& name, const sw::Bytes& bytes) const {
        std::ofstream(Path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
        return Path(name);
    }

    struct Outcome {
        int status = -1;
        std::string out;
        std::string err;
    };

    // Runs the program with these arguments, capturing both output streams; `shellPrefix` goes
    // before the program on the shell's command line (limits, a wrapper).
    Outcome Run(const std::vector<std::string>& args, const std::string& shellPrefix = "") const {
        std::string command = shellPrefix + quote(SPRITE_INFO_PROGRAM);
        for (const std::string& arg : args) {
            command += " " + quote(arg);
        }
        command += " >" + quote(Path("stdout")) + " 2>" + quote(Path("stderr"));
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(Path("stdout")),
                Slurp(Path("stderr"))};
    }

    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    static std::string quote(const std::string& text) {
        std::string quoted = "'";
        for (char ch : text) {
            quoted += ch == '\'' ? "'\\''" : std::string(1, ch);
        }
        return quoted + "'";
    }

    fs::path dir_;
};

}  // namespace spriteinfotest
