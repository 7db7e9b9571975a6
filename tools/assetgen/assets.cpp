/*
 * Generates the game's assets into a directory. It writes sprite files for two characters and an
 * indexed background PNG, then renders four sounds, sets their levels and encodes them to MP3. It
 * also makes a preview picture and contact sheets for people working on the art. Each writer stops
 * at the first failing write and returns that Status, leaving any files already written in place.
 * WriteAllAssets writes the images before the sounds.
 */
#include "assets.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "audio_file.h"
#include "background.h"
#include "common/format.h"
#include "contact_sheet.h"
#include "effects.h"
#include "file_output.h"
#include "music.h"
#include "orc.h"
#include "png_writer.h"
#include "preview.h"
#include "soldier.h"
#include "sprite_file.h"

namespace assetgen {

quell::Status WriteImageAssets(const std::string& directory) {
    if (auto soldier =
            WriteFileBytes(SpriteFileBytes(SoldierAnimations()), directory + "/Soldier.aseprite");
        !soldier) {
        return soldier;
    }
    if (auto orc = WriteFileBytes(SpriteFileBytes(OrcAnimations()), directory + "/Orc.aseprite");
        !orc) {
        return orc;
    }
    return WriteIndexedPng(Background(), directory + "/background.png");
}

SoundAssets RenderSoundAssets() {
    SoundAssets sounds{.music = RenderMusic(),
                       .attack = RenderSwordSwish(),
                       .orcHit = RenderOrcHit(),
                       .orcDie = RenderOrcDeath()};
    // Levels are set after rendering, so that every file written below receives the final sound,
    // with the music held lower than the effects.
    Normalise(sounds.music, MusicPeak);
    for (Stereo* effect : {&sounds.attack, &sounds.orcHit, &sounds.orcDie}) {
        Normalise(*effect, EffectPeak);
    }
    return sounds;
}

quell::Status WriteSoundAssets(const std::string& directory) {
    const SoundAssets sounds = RenderSoundAssets();
    // Pairs each rendered sound with its output name and constant bitrate: 192 kbps for the music
    // and 160 kbps for each effect.
    const struct {
        const Stereo* sound;
        const char* name;
        int kilobitsPerSecond;
    } files[] = {{&sounds.music, "soundtrack.mp3", 192},
                 {&sounds.attack, "attack.mp3", 160},
                 {&sounds.orcHit, "orc_hit.mp3", 160},
                 {&sounds.orcDie, "orc_die.mp3", 160}};
    for (const auto& file : files) {
        if (auto written =
                WriteMp3(*file.sound, directory + "/" + file.name, file.kilobitsPerSecond);
            !written) {
            return written;
        }
    }
    return {};
}

quell::Status WriteAllAssets(const std::string& directory) {
    if (auto images = WriteImageAssets(directory); !images) {
        return images;
    }
    return WriteSoundAssets(directory);
}

quell::Status WritePreview(const std::string& path) {
    const Canvas soldier = SoldierAnimations().front().frames.front();
    // Index 1 needs OrcAnimations to return at least two animations; the preview takes the first
    // frame of that second one.
    const Canvas orc = OrcAnimations()[1].frames.front();
    return WriteRgbaPng(Preview(Background(), soldier, orc), path);
}

quell::Status WriteContactSheets(const std::string& directory) {
    if (auto soldier =
            WriteRgbaPng(ContactSheet(SoldierAnimations()), directory + "/soldier_sheet.png");
        !soldier) {
        return soldier;
    }
    return WriteRgbaPng(ContactSheet(OrcAnimations()), directory + "/orc_sheet.png");
}

}  // namespace assetgen
