// The game's sound set-up on fixture sounds (made with sox and lame in a temporary assets folder):
// every failure line in its order, the players it leaves behind, the cue rule, the closing of the
// files, and the levels the game asks for, measured on SDL's disk driver.
#include "game/sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../engine/sound_media.h"
#include "game/game.h"
#include "game/sound_files.h"

namespace {

namespace fs = std::filesystem;

// A tone for each sound of the game's table, each its own frequency, so a capture tells them apart.
struct SoundAsset {
    std::string file;
    int frequency;
};

const std::vector<SoundAsset> assets = [] {
    const int frequencies[] = {441, 1000, 1500, 2000};
    static_assert(std::size(frequencies) == game::soundFiles.size());
    std::vector<SoundAsset> tones;
    for (size_t i = 0; i < game::soundFiles.size(); ++i) {
        tones.push_back({std::string(game::soundFiles[i].file), frequencies[i]});
    }
    return tones;
}();

int openFileCount() {
    return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
}

void sleepSeconds(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!quell_test::SoundMedia::Available()) {
            GTEST_SKIP() << "sox and lame make the test sounds; install them";
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const SoundAsset& asset : assets) {
            media.Tone("assets/" + asset.file, 1.0, asset.frequency);
        }
        previous = fs::current_path();
        fs::current_path(media.Dir());
    }
    void TearDown() override {
        if (!previous.empty()) {
            fs::current_path(previous);
        }
    }

    std::string asset(const SoundAsset& a) const {
        return (media.Dir() / "assets" / a.file).string();
    }

    quell_test::SoundMedia media;
    fs::path previous;
};

TEST_F(SoundTest, SetUpLeavesTheMusicPlayingAndTheEffectsReady) {
    game::Game game;
    ASSERT_TRUE(game::SetUpSound(game));
    ASSERT_TRUE(game.audioContext && game.musicPlayer && game.attackPlayer && game.orcHitPlayer &&
                game.orcDiePlayer);
    EXPECT_TRUE(game.musicPlayer->IsPlaying());
    EXPECT_FALSE(game.attackPlayer->IsPlaying());
    EXPECT_FALSE(game.orcHitPlayer->IsPlaying());
    EXPECT_FALSE(game.orcDiePlayer->IsPlaying());

    const int filesOpen = openFileCount();
    game::CloseSoundFiles(game);
    EXPECT_EQ(openFileCount(), filesOpen - 4);
    EXPECT_FALSE(game.musicPlayer->IsPlaying());
}

// Each file missing, then each not decodable: the line of its step, with the cause beneath it;
// the players before it exist (the music already plays) and none after it.
TEST_F(SoundTest, EachFailureGivesItsLine) {
    const std::vector<uint8_t> notMp3 = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'm', 'p', '3'};
    for (size_t failing = 0; failing < assets.size(); ++failing) {
        for (const bool missing : {true, false}) {
            const SoundAsset& a = assets[failing];
            const std::string saved = asset(a) + ".saved";
            fs::rename(asset(a), saved);
            if (!missing) {
                media.Write("assets/" + a.file, notMp3);
            }
            game::Game game;
            const auto result = game::SetUpSound(game);
            fs::remove(asset(a));
            fs::rename(saved, asset(a));

            SCOPED_TRACE(a.file + (missing ? " missing" : " not decodable"));
            ASSERT_FALSE(result);
            const std::string expected =
                missing ? "Failed to load " + a.file + ": open assets/" + a.file +
                              ": No such file or directory"
                        : "Failed to decode " + a.file +
                              ": mp3: not MPEG audio: no frame header at byte 0";
            EXPECT_EQ(result.error().Text(), expected);
            ASSERT_NE(result.error().Cause(), nullptr);

            const std::unique_ptr<engine::SoundPlayer>* players[] = {
                &game.musicPlayer, &game.attackPlayer, &game.orcHitPlayer, &game.orcDiePlayer};
            for (size_t i = 0; i < std::size(players); ++i) {
                EXPECT_EQ(*players[i] != nullptr, i < failing) << "player " << i;
            }
            if (failing > 0) {
                EXPECT_TRUE(game.musicPlayer->IsPlaying()) << "the music started before";
            }
        }
    }
}

TEST_F(SoundTest, ACueRestartsItsEffect) {
    game::PlayCue(nullptr);  // a missing player: nothing happens

    game::Game game;
    ASSERT_TRUE(game::SetUpSound(game));
    engine::SoundPlayer& attack = *game.attackPlayer;
    game::PlayCue(&attack);
    EXPECT_TRUE(attack.IsPlaying());
    EXPECT_EQ(attack.Starts(), 1);
    sleepSeconds(0.3);
    game::PlayCue(&attack);  // still sounding: from the start again
    EXPECT_TRUE(attack.IsPlaying());
    EXPECT_EQ(attack.Starts(), 2);
    sleepSeconds(1.2);  // past the end of the restarted sound
    EXPECT_FALSE(attack.IsPlaying());
    game::PlayCue(&attack);  // finished: plays again in full
    EXPECT_TRUE(attack.IsPlaying());
    EXPECT_EQ(attack.Starts(), 3);
}

// The volumes the game sets, measured on the output: music 0.3, attack 0.5, orc hit and orc
// death 0.4, each relative to the file's own level (half of full scale here).
TEST_F(SoundTest, EachSoundPlaysAtItsVolume) {
    const std::string capture = (media.Dir() / "capture.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    std::vector<int64_t> cueFrames;
    {
        game::Game game;
        ASSERT_TRUE(game::SetUpSound(game));
        sleepSeconds(0.3);
        for (engine::SoundPlayer* effect :
             {game.attackPlayer.get(), game.orcHitPlayer.get(), game.orcDiePlayer.get()}) {
            cueFrames.push_back(game.audioContext->FramesMixed());
            game::PlayCue(effect);
            sleepSeconds(0.15);
        }
        sleepSeconds(0.4);
        game::CloseSoundFiles(game);
    }
    const auto sound = quell_test::Capture::Load(capture);
    constexpr double fileLevel = 0.5 * 32767;
    const double volumes[] = {0.3, 0.5, 0.4, 0.4};
    // A 100 ms stretch after the last cue, when all four sound together.
    const size_t from = static_cast<size_t>(cueFrames.back()) + 4096;
    ASSERT_LT(from + 4410, sound.Size());
    for (size_t i = 0; i < assets.size(); ++i) {
        EXPECT_NEAR(sound.ToneLevel(from, 4410, assets[i].frequency) / fileLevel, volumes[i], 0.03)
            << assets[i].file;
    }
}

// The sound table is the one list of the game's sounds: the scripts' list of the assets the game
// reads, the man page and the copyright file name exactly its files, and each is in assets/.
TEST(SoundTable, TheScriptsAndTheDocumentsNameExactlyItsFiles) {
    std::set<std::string> table;
    for (const game::SoundAsset& sound : game::soundFiles) {
        table.emplace(sound.file);
        EXPECT_TRUE(fs::is_regular_file(fs::path(QUELL_SOURCE_DIR) / "assets" / sound.file))
            << sound.file;
    }
    for (const char* reader :
         {"scripts/lib/game.sh", "packaging/linux/quellbrook.6", "packaging/linux/copyright"}) {
        std::ifstream in(fs::path(QUELL_SOURCE_DIR) / reader);
        ASSERT_TRUE(in) << reader;
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        static const std::regex mp3(R"([A-Za-z0-9_]+\.mp3)");
        std::set<std::string> named;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), mp3);
             it != std::sregex_iterator(); ++it) {
            named.insert(it->str());
        }
        EXPECT_EQ(named, table) << reader;
    }
}

}  // namespace
