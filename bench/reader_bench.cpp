// How fast the sprite reader loads and composes a character sprite like the game's: a 100 x 100
// canvas at 32 bits, 40 frames, each one compressed cel of a 24 x 26 figure with transparent
// pixels around it. The floor is zlib alone inflating the same cel streams into buffers of the
// known size; the end of the run prints how many times the floor loading and composing take.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "aseprite/aseprite.h"
#include "sprite_writer.h"

namespace sw = spritewriter;

namespace {

constexpr int canvasSize = 100;
constexpr int frameCount = 40;
constexpr int figureWidth = 24;
constexpr int figureHeight = 26;

// A figure with a head, a tunic and legs that swing with the frame, shaded a little so that the
// stream compresses like drawn art rather than flat colour.
sw::Bytes figurePixels(int frame) {
    sw::Bytes rgba;
    const int swing = frame % 8 < 4 ? frame % 4 : 4 - frame % 4;
    for (int y = 0; y < figureHeight; ++y) {
        for (int x = 0; x < figureWidth; ++x) {
            const double dx = x - 12.0, dy = y - 5.0;
            const bool head = dx * dx + dy * dy <= 20.0;
            const bool body = x >= 7 && x <= 16 && y >= 10 && y <= 19;
            const bool leftLeg = y >= 20 && x >= 8 - swing && x <= 10 - swing;
            const bool rightLeg = y >= 20 && x >= 13 + swing && x <= 15 + swing;
            const int shade = (x * 7 + y * 3 + frame) % 5 * 6;
            if (head) {
                rgba.insert(rgba.end(), {uint8_t(220 - shade), uint8_t(175 - shade), 140, 255});
            } else if (body) {
                rgba.insert(rgba.end(), {40, uint8_t(90 + shade), uint8_t(160 - shade), 255});
            } else if (leftLeg || rightLeg) {
                rgba.insert(rgba.end(),
                            {70, 50, uint8_t(30 + shade), y == 25 ? uint8_t(128) : uint8_t(255)});
            } else {
                rgba.insert(rgba.end(), {0, 0, 0, 0});
            }
        }
    }
    return rgba;
}

// The sprite, written once to a temporary file, and the cel streams it holds.
struct Character {
    std::vector<sw::Bytes> streams;
    sw::Bytes bytes;
    std::filesystem::path path;

    Character() {
        sw::SpriteSpec spec{.width = canvasSize, .height = canvasSize};
        for (int frame = 0; frame < frameCount; ++frame) {
            streams.push_back(sw::Deflate(figurePixels(frame)));
            spec.frames.push_back({.chunks = {sw::LayerChunk("Figure"),
                                              sw::CompressedCelChunk({.x = int16_t(38 + frame % 3),
                                                                      .y = 70,
                                                                      .width = figureWidth,
                                                                      .height = figureHeight,
                                                                      .stream = streams.back()})}});
        }
        bytes = sw::WriteSprite(spec);
        path = std::filesystem::temp_directory_path() /
               ("reader-bench-" + std::to_string(::getpid()) + ".aseprite");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
    ~Character() { std::filesystem::remove(path); }
};

const Character& character() {
    static const Character instance;
    return instance;
}

void BM_InflateFloor(benchmark::State& state) {
    const Character& c = character();
    std::vector<uint8_t> pixels(figureWidth * figureHeight * 4);
    for (auto _ : state) {
        for (const sw::Bytes& stream : c.streams) {
            uLongf length = pixels.size();
            if (uncompress(pixels.data(), &length, stream.data(), stream.size()) != Z_OK) {
                state.SkipWithError("zlib failed");
            }
            benchmark::DoNotOptimize(pixels.data());
        }
    }
}
BENCHMARK(BM_InflateFloor)->Unit(benchmark::kMicrosecond);

void BM_LoadFile(benchmark::State& state) {
    const Character& c = character();
    for (auto _ : state) {
        auto file = aseprite::LoadFile(c.path.string());
        if (!file) {
            state.SkipWithError(file.error().Text().c_str());
        }
        benchmark::DoNotOptimize(file);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.bytes.size()));
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMicrosecond);

void BM_ComposeEveryFrame(benchmark::State& state) {
    auto file = aseprite::ParseFile(character().bytes);
    for (auto _ : state) {
        for (int frame = 0; frame < frameCount; ++frame) {
            auto picture = file->GetFrameImage(frame);
            benchmark::DoNotOptimize(picture);
        }
    }
}
BENCHMARK(BM_ComposeEveryFrame)->Unit(benchmark::kMicrosecond);

void BM_LoadFileAndComposeEveryFrame(benchmark::State& state) {
    const Character& c = character();
    for (auto _ : state) {
        auto file = aseprite::LoadFile(c.path.string());
        if (!file) {
            state.SkipWithError(file.error().Text().c_str());
            break;
        }
        for (int frame = 0; frame < frameCount; ++frame) {
            auto picture = file->GetFrameImage(frame);
            benchmark::DoNotOptimize(picture);
        }
    }
}
BENCHMARK(BM_LoadFileAndComposeEveryFrame)->Unit(benchmark::kMicrosecond);

// Prints the usual table, then each reader benchmark as a multiple of the inflate floor, in CPU
// time (steadier than wall time on a shared machine), from the medians when the run repeats.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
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
        const auto floor = cpuMicroseconds_.find("BM_InflateFloor");
        if (floor == cpuMicroseconds_.end() || floor->second <= 0) {
            return;
        }
        std::printf("\nCPU time against the inflate floor (%.1f us for %d cels):\n", floor->second,
                    frameCount);
        for (const auto& [name, us] : cpuMicroseconds_) {
            if (name != floor->first) {
                std::printf("  %-34s %9.1f us  %5.2fx\n", name.c_str(), us, us / floor->second);
            }
        }
    }

  private:
    std::map<std::string, double> cpuMicroseconds_;
    std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
