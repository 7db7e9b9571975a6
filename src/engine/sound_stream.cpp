// Sound files and their decoding: the file stays open and SDL_mixer's MP3 decoder (libmpg123)
// reads it through an SDL_RWops while the music plays. The frame structure is checked first, so a
// file that is not MP3, damaged or cut short fails at set-up instead of playing badly.
#include <vector>

#include "common/asset_file.h"
#include "common/format.h"
#include "engine/audio.h"
#include "engine/audio_internal.h"
#include "engine/mp3_frames.h"

namespace engine {
namespace {

constexpr quell::FileCap soundFileCap{MaxSoundFileBytes, "a sound file"};

// The whole file, for the structure check; sound files are small enough to read at once.
quell::Result<std::vector<uint8_t>> readWhole(SDL_RWops* rwops) {
    const Sint64 size = SDL_RWsize(rwops);
    if (size < 0 || SDL_RWseek(rwops, 0, RW_SEEK_SET) < 0) {
        return quell::Fail(quell::Format("mp3: cannot read the file: %s", SDL_GetError()));
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && SDL_RWread(rwops, bytes.data(), 1, bytes.size()) != bytes.size()) {
        return quell::Fail(quell::Format("mp3: cannot read the file: %s", SDL_GetError()));
    }
    return bytes;
}

}  // namespace

SoundFile::SoundFile(std::string path, std::unique_ptr<Impl> impl)
    : path_(std::move(path)), impl_(std::move(impl)) {}

quell::Result<std::unique_ptr<SoundFile>> SoundFile::Open(const std::string& path) {
    auto opened = quell::OpenAssetFile(path, soundFileCap);
    if (!opened) {
        return quell::Fail(opened.error());
    }
    auto stream = std::move(*opened).IntoStream();
    if (!stream) {
        return quell::Fail(stream.error());
    }
    auto impl = std::make_unique<Impl>();
    impl->file = *stream;
    impl->rwops = SDL_RWFromFP(impl->file, SDL_FALSE);
    if (impl->rwops == nullptr) {
        std::fclose(impl->file);
        return quell::Fail(quell::Format("open %s: %s", path.c_str(), SDL_GetError()));
    }
    return std::make_unique<SoundFile>(path, std::move(impl));
}

SoundFile::~SoundFile() {
    Close();
}

bool SoundFile::IsOpen() const {
    return impl_->file != nullptr;
}

void SoundFile::Close() {
    if (impl_->rwops != nullptr) {
        SDL_RWclose(impl_->rwops);
        impl_->rwops = nullptr;
    }
    if (impl_->file != nullptr) {
        std::fclose(impl_->file);
        impl_->file = nullptr;
    }
}

SoundStream::SoundStream(std::unique_ptr<SoundFile> file) : file_(std::move(file)) {}

SoundStream::~SoundStream() = default;

quell::Result<std::unique_ptr<SoundStream>> SoundStream::DecodeMp3(
    std::unique_ptr<SoundFile> file) {
    if (!file || !file->IsOpen()) {
        return quell::Fail("mp3: the file is not open");
    }
    SDL_RWops* rwops = file->impl().rwops;
    auto bytes = readWhole(rwops);
    if (!bytes) {
        return quell::Fail(bytes.error());
    }
    if (auto frames = CheckMpegStream(*bytes); !frames) {
        return quell::Fail(frames.error());
    }
    return std::make_unique<SoundStream>(std::move(file));
}

std::unique_ptr<SoundStream> SoundStream::Loop(std::unique_ptr<SoundStream> stream) {
    if (stream) {
        stream->loop_ = true;
    }
    return stream;
}

}  // namespace engine
