// How fast the sprite reader parses a sprite file and composes every frame of it, against the
// floor of inflating the same cel streams alone. Three sprites: the game's soldier and orc (100 x
// 100, 35 frames of one small cel each) and a large one made here with the sprite writer (512 x
// 512, 6 frames of one full-canvas cel). The floor is libdeflate inflating each cel stream into a
// buffer of the cel's size with one decompressor; zlib doing the same is shown beside it. Frames
// are composed either as new pictures (GetFrameImage) or into one kept picture (ComposeFrame, the
// "Kept" cases). The end of the run prints every case as a multiple of its sprite's floor.
//
// `reader_bench --load-and-compose PATH` instead loads PATH, composes each frame once and exits:
// a run small enough for a heap profiler to show the peak of one load and compose.
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "aseprite/aseprite.h"
#include "bench_arguments.h"
#include "sprite_writer.h"

namespace sw = spritewriter;

namespace {

constexpr uint16_t largeSide = 512;
constexpr int largeFrames = 6;

// One compressed cel stream of a sprite and the number of bytes it inflates to.
struct CelStream {
    std::vector<uint8_t> stream;
    size_t pixelBytes = 0;
};

// A sprite file in memory and on disk, and the cel streams it holds.
struct Sprite {
    sw::Bytes bytes;
    std::filesystem::path path;
    std::vector<CelStream> cels;
    size_t largestCel = 0;

    ~Sprite() {
        if (!path.empty()) {
            std::filesystem::remove(path);
        }
    }
};

uint16_t u16At(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The compressed cels of every frame, found with the reader's own container parse.
std::vector<CelStream> celStreams(const aseprite::File& file) {
    std::vector<CelStream> cels;
    for (const aseprite::Frame& frame : file.Frames) {
        for (const aseprite::Chunk& chunk : frame.Chunks) {
            const std::span<const uint8_t> body(chunk.Data.data(), chunk.Data.size());
            if (chunk.Type != aseprite::ChunkTypeCel || body.size() < 20 ||
                u16At(body, 7) != aseprite::CelTypeCompressedImage) {
                continue;
            }
            const size_t pixelBytes = size_t{u16At(body, 16)} * u16At(body, 18) * 4;
            cels.push_back({{body.begin() + 20, body.end()}, pixelBytes});
        }
    }
    return cels;
}

std::unique_ptr<Sprite> spriteFrom(sw::Bytes bytes, const std::string& name) {
    auto sprite = std::make_unique<Sprite>();
    sprite->bytes = std::move(bytes);
    auto file = aseprite::ParseFile(sprite->bytes);
    if (!file) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), file.error().Text().c_str());
        std::exit(1);
    }
    sprite->cels = celStreams(*file);
    for (const CelStream& cel : sprite->cels) {
        sprite->largestCel = std::max(sprite->largestCel, cel.pixelBytes);
    }
    sprite->path = std::filesystem::temp_directory_path() /
                   ("reader-bench-" + std::to_string(::getpid()) + "-" + name + ".aseprite");
    std::ofstream(sprite->path, std::ios::binary)
        .write(reinterpret_cast<const char*>(sprite->bytes.data()),
               static_cast<std::streamsize>(sprite->bytes.size()));
    return sprite;
}

sw::Bytes readAsset(const std::string& name) {
    std::ifstream in(std::string(QUELL_ASSETS_DIR) + "/" + name, std::ios::binary);
    sw::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        std::fprintf(stderr, "cannot read %s/%s\n", QUELL_ASSETS_DIR, name.c_str());
        std::exit(1);
    }
    return bytes;
}

// A painted-looking 512 x 512 picture: soft gradients, a few discs that move with the frame and a
// little grain, so that the stream compresses like drawn art (about 3:1), not like flat colour.
sw::Bytes largePicture(int frame) {
    sw::Bytes rgba(size_t{largeSide} * largeSide * 4);
    uint32_t grain = 12345u + static_cast<uint32_t>(frame);
    for (int y = 0; y < largeSide; ++y) {
        for (int x = 0; x < largeSide; ++x) {
            grain = grain * 1103515245u + 12345u;
            const int noise = static_cast<int>(grain >> 29);
            const double cx = x - 256.0 - 20.0 * frame, cy = y - 300.0;
            const bool body = cx * cx + cy * cy < 150.0 * 150.0;
            const bool head = (x - 256.0) * (x - 256.0) + (y - 110.0) * (y - 110.0) < 70.0 * 70.0;
            uint8_t* p = &rgba[(size_t{static_cast<size_t>(y)} * largeSide + x) * 4];
            if (head || body) {
                p[0] = static_cast<uint8_t>((head ? 210 : 60) + noise);
                p[1] = static_cast<uint8_t>((head ? 170 : 90) + (y >> 4) + noise);
                p[2] = static_cast<uint8_t>((head ? 140 : 150) - (x >> 4));
                p[3] = 255;
            } else if (y > 440) {
                p[0] = static_cast<uint8_t>(90 + (x >> 5) + noise);
                p[1] = static_cast<uint8_t>(70 + noise);
                p[2] = 40;
                p[3] = 255;
            }
        }
    }
    return rgba;
}

sw::Bytes largeSprite() {
    sw::SpriteSpec spec{.width = largeSide, .height = largeSide};
    for (int frame = 0; frame < largeFrames; ++frame) {
        spec.frames.push_back(
            {.chunks = {sw::LayerChunk("Painting"),
                        sw::CompressedCelChunk(
                            {.width = largeSide, .height = largeSide, .pixels = largePicture(frame)})}});
    }
    return sw::WriteSprite(spec);
}

const Sprite& sprite(const std::string& name) {
    static std::map<std::string, std::unique_ptr<Sprite>> sprites;
    auto& slot = sprites[name];
    if (!slot) {
        slot = spriteFrom(name == "Large" ? largeSprite() : readAsset(name + ".aseprite"), name);
    }
    return *slot;
}

void libdeflateFloor(benchmark::State& state, const std::string& name) {
    const Sprite& s = sprite(name);
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> decompressor(
        libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
    std::vector<uint8_t> pixels(s.largestCel);
    for (auto _ : state) {
        for (const CelStream& cel : s.cels) {
            if (libdeflate_zlib_decompress(decompressor.get(), cel.stream.data(), cel.stream.size(),
                                           pixels.data(), cel.pixelBytes,
                                           nullptr) != LIBDEFLATE_SUCCESS) {
                state.SkipWithError("libdeflate failed");
            }
            benchmark::DoNotOptimize(pixels.data());
        }
    }
}

void zlibFloor(benchmark::State& state, const std::string& name) {
    const Sprite& s = sprite(name);
    std::vector<uint8_t> pixels(s.largestCel);
    for (auto _ : state) {
        for (const CelStream& cel : s.cels) {
            uLongf length = cel.pixelBytes;
            if (uncompress(pixels.data(), &length, cel.stream.data(), cel.stream.size()) != Z_OK) {
                state.SkipWithError("zlib failed");
            }
            benchmark::DoNotOptimize(pixels.data());
        }
    }
}

void composeEveryFrame(const aseprite::File& file) {
    for (size_t frame = 0; frame < file.Frames.size(); ++frame) {
        auto picture = file.GetFrameImage(static_cast<int64_t>(frame));
        benchmark::DoNotOptimize(picture);
    }
}

// Composes every frame into `canvas`, which holds what the last call drew in `drawn`.
void composeEveryFrameKept(const aseprite::File& file, std::vector<uint8_t>& canvas,
                           aseprite::DrawnArea& drawn) {
    for (size_t frame = 0; frame < file.Frames.size(); ++frame) {
        drawn = file.ComposeFrame(static_cast<int64_t>(frame), canvas, drawn)
                    .value_or(aseprite::DrawnArea{});
        benchmark::DoNotOptimize(canvas.data());
    }
}

quell::Result<aseprite::File> parse(const Sprite& s) {
    return aseprite::ParseFile(s.bytes);
}

quell::Result<aseprite::File> load(const Sprite& s) {
    return aseprite::LoadFile(s.path.string());
}

// Loads the sprite anew each time, then composes every frame: as new pictures, or into one kept
// picture that starts transparent, as a character's frame advances do.
void loadThenCompose(benchmark::State& state, const std::string& name,
                     quell::Result<aseprite::File> (*loadSprite)(const Sprite&), bool kept) {
    const Sprite& s = sprite(name);
    std::vector<uint8_t> canvas;
    for (auto _ : state) {
        auto file = loadSprite(s);
        if (!file) {
            state.SkipWithError(file.error().Text().c_str());
            break;
        }
        if (kept) {
            canvas.assign(size_t{file->Header.Width} * file->Header.Height * 4, 0);
            aseprite::DrawnArea drawn;
            composeEveryFrameKept(*file, canvas, drawn);
        } else {
            composeEveryFrame(*file);
        }
    }
}

void parseAndCompose(benchmark::State& state, const std::string& name) {
    loadThenCompose(state, name, parse, false);
}

void parseAndComposeKept(benchmark::State& state, const std::string& name) {
    loadThenCompose(state, name, parse, true);
}

void loadAndCompose(benchmark::State& state, const std::string& name) {
    loadThenCompose(state, name, load, false);
}

void composeOnly(benchmark::State& state, const std::string& name) {
    auto file = parse(sprite(name));
    for (auto _ : state) {
        composeEveryFrame(*file);
    }
}

void composeKeptOnly(benchmark::State& state, const std::string& name) {
    auto file = parse(sprite(name));
    std::vector<uint8_t> canvas(size_t{file->Header.Width} * file->Header.Height * 4, 0);
    aseprite::DrawnArea drawn;
    for (auto _ : state) {
        composeEveryFrameKept(*file, canvas, drawn);
    }
}

void registerCases() {
    using Case = void (*)(benchmark::State&, const std::string&);
    const std::pair<const char*, Case> cases[] = {
        {"LibdeflateFloor", libdeflateFloor}, {"ZlibFloor", zlibFloor},
        {"ParseAndCompose", parseAndCompose}, {"LoadAndCompose", loadAndCompose},
        {"ComposeOnly", composeOnly}, {"ParseAndComposeKept", parseAndComposeKept},
        {"ComposeKeptOnly", composeKeptOnly},
    };
    for (const char* name : {"Soldier", "Orc", "Large"}) {
        for (const auto& [caseName, run] : cases) {
            benchmark::RegisterBenchmark((std::string(caseName) + "/" + name).c_str(), run,
                                         std::string(name))
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

// Prints the usual table, then each case as a multiple of its sprite's libdeflate floor, in CPU
// time (steadier than wall time on a shared machine), from the medians when the run repeats.
// Colour only on a terminal: a pipe or a file gets plain text.
benchmark::ConsoleReporter::OutputOptions plainUnlessTerminal() {
    return ::isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                   : benchmark::ConsoleReporter::OO_Tabular;
}

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(plainUnlessTerminal()) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Iteration && !medians_.count(name)) {
                cpuMicroseconds_[name] = run.GetAdjustedCPUTime();
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians_.insert(name);
                cpuMicroseconds_[name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const {
        std::printf("\nCPU time against the libdeflate floor of the same sprite:\n");
        for (const auto& [name, us] : cpuMicroseconds_) {
            const std::string spriteName = name.substr(name.find('/') + 1);
            const auto floor = cpuMicroseconds_.find("LibdeflateFloor/" + spriteName);
            if (floor != cpuMicroseconds_.end() && floor->second > 0) {
                std::printf("  %-28s %10.1f us  %5.2fx\n", name.c_str(), us, us / floor->second);
            }
        }
    }

  private:
    std::map<std::string, double> cpuMicroseconds_;
    std::set<std::string> medians_;
};

// Loads `path` and composes each of its frames once, for a heap profiler.
int loadAndComposeOnce(const char* path) {
    auto file = aseprite::LoadFile(path);
    if (!file) {
        std::fprintf(stderr, "%s\n", file.error().Text().c_str());
        return 1;
    }
    composeEveryFrame(*file);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* heapProfileUsage = "       reader_bench --load-and-compose FILE\n";
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        // Its own form first; the library then lists its --benchmark_* options and exits.
        std::printf("usage: reader_bench [--benchmark_...]\n%s"
                    "  --load-and-compose FILE  load FILE, compose each frame once and exit (for a\n"
                    "                           heap profiler)\n\n",
                    heapProfileUsage);
        std::fflush(stdout);
        static char help[] = "--help";
        argv[1] = help;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--load-and-compose") == 0) {
        if (argc != 3) {
            std::fprintf(stderr,
                         "reader_bench: --load-and-compose needs one FILE\n"
                         "usage: reader_bench --load-and-compose FILE\n");
            return 2;
        }
        return loadAndComposeOnce(argv[2]);
    }
    benchmark::Initialize(&argc, argv);
    if (bench::RefuseLeftOver(argc, argv, heapProfileUsage)) {
        return 2;
    }
    registerCases();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
