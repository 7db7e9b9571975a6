// Runs each test in a fresh temporary working directory, headless, where the game reads its
// "assets/..." files, and removes it afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/game_loop.h"

namespace gametest {

class InWorkingDir : public ::testing::Test {
  protected:
    void SetUp() override {
        previousDir_ = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quell-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(previousDir_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

  private:
    std::filesystem::path previousDir_;
    std::filesystem::path dir_;
};

}  // namespace gametest
